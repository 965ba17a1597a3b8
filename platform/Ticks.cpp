// Monotonic tick counter, sleep, and a whole-second pause that survives counter wrap-around.
#include "Ticks.h"

#include <chrono>
#include <thread>

namespace ticks {

std::uint32_t TickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SleepMs(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void PauseWholeSeconds(unsigned seconds, const std::function<std::uint32_t()> &tick,
                       const std::function<void()> &sleep) {
    const std::uint32_t first = tick();
    const std::uint64_t s0 = first / 1000;
    std::uint64_t elapsedMs = 0;  // widened, so the 32-bit counter may wrap in between
    std::uint32_t last = first;
    for (;;) {
        const std::uint32_t now = tick();
        elapsedMs += static_cast<std::uint32_t>(now - last);
        last = now;
        const std::uint64_t s = (first + elapsedMs) / 1000;
        if (s >= s0 + seconds) return;
        sleep();
    }
}

}  // namespace ticks
