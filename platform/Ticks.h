// The millisecond tick counter and a short sleep, for the start-up pause.
#pragma once

#include <cstdint>
#include <functional>

namespace ticks {

// Milliseconds of a monotonic clock, truncated to 32 bits: it wraps after about 49.7 days, and
// callers compare differences of it, which stay right across the wrap.
std::uint32_t TickCount();
void SleepMs(unsigned ms);

// Waits until the whole-second count of `tick` has advanced by `seconds`. The seconds are
// counted in 64 bits from the first reading, so a wrap of the 32-bit counter cannot stall it.
void PauseWholeSeconds(
    unsigned seconds, const std::function<std::uint32_t()> &tick = TickCount,
    const std::function<void()> &sleep = [] { SleepMs(1); });

}  // namespace ticks
