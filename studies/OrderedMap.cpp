// Thread counts, chunk sizes and failure texts of the ordered parallel map.
#include "OrderedMap.h"

#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>
#include <stdexcept>

#include <oneapi/tbb/info.h>

namespace studies {

int AvailableThreads() { return std::max(1, oneapi::tbb::info::default_concurrency()); }

int ResolveThreads(int requested) {
    if (requested <= 0) return ThreadsTheSystemGives(AvailableThreads());
    return ThreadsTheSystemGives(std::min(requested, kMaxThreads));
}

// The thread library ends the process when the system refuses it a worker (a user's process
// limit, or no memory left for a stack), so the workers are asked of the system first: as many
// threads are started as the map would add, all at once, and let go again.
int ThreadsTheSystemGives(int wanted) {
    if (wanted <= 1) return 1;
    std::mutex mutex;
    std::condition_variable release;
    bool done = false;
    std::vector<std::thread> probes;
    probes.reserve(static_cast<std::size_t>(wanted - 1));
    for (int i = 1; i < wanted; ++i) {
        try {
            probes.emplace_back([&] {
                std::unique_lock lock(mutex);
                release.wait(lock, [&] { return done; });
            });
        } catch (...) {
            // No thread, or no memory for one: the map runs on those already started.
            break;
        }
    }
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    release.notify_all();
    for (std::thread &t : probes) t.join();
    return 1 + static_cast<int>(probes.size());
}

std::string ErrorText(const std::exception_ptr &error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc &) {
        return "недостаточно памяти";
    } catch (const std::exception &e) {
        return std::string("непредвиденная ошибка: ") + e.what();
    } catch (...) {
        return "непредвиденная ошибка";
    }
}

namespace detail {

std::size_t ChunkSize(std::size_t count, int threads, std::size_t requested) {
    if (requested > 0) return requested;
    // At least eight chunks per thread when the run is short.
    const std::size_t share = count / (static_cast<std::size_t>(threads) * 8);
    return std::clamp<std::size_t>(share, 1, kLargestChunk);
}

}  // namespace detail
}  // namespace studies
