// Thread counts, chunk sizes and failure texts of the ordered parallel map.
#include "OrderedMap.h"

#include <new>
#include <stdexcept>

#include <oneapi/tbb/info.h>

namespace studies {

int AvailableThreads() { return std::max(1, oneapi::tbb::info::default_concurrency()); }

int ResolveThreads(int requested) {
    if (requested <= 0) return AvailableThreads();
    return std::min(requested, kMaxThreads);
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
