// Many independent computations on several threads, their results handed over in input order.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/task_arena.h>

namespace studies {

// More threads than this are not started, whatever is asked for.
inline constexpr int kMaxThreads = 256;

// The threads a map runs on: `requested` when it is 1 to kMaxThreads, kMaxThreads above that,
// and every core of the machine for 0 or less.
int ResolveThreads(int requested);

// The cores of the machine as the thread library sees them (at least 1).
int AvailableThreads();

struct MapOptions {
    int threads = 0;        // 0: every core
    std::size_t chunk = 0;  // items a thread takes at a time; 0 chooses
};

// One computed item: its index and either its value or the exception its computation threw.
template <class R>
struct MapItem {
    std::size_t index = 0;
    std::optional<R> value;
    std::exception_ptr error;
};

// The text of a captured exception, for counting and showing failures.
std::string ErrorText(const std::exception_ptr &error);

namespace detail {

// How many items a thread takes at a time: enough to make the hand-over cheap beside the work,
// few enough that every thread gets several chunks of a short run.
std::size_t ChunkSize(std::size_t count, int threads, std::size_t requested);

// Chunks in flight at once, per thread: the memory bound, and the slack that lets fast chunks run
// ahead of a slow one that the output is waiting for.
inline constexpr std::size_t kChunksPerThread = 4;

template <class R, class Compute>
void ComputeInto(MapItem<R> &item, std::size_t index, Compute &compute) {
    item.index = index;
    item.value.reset();
    item.error = nullptr;
    try {
        item.value.emplace(compute(index));
    } catch (...) {
        item.error = std::current_exception();
    }
}

}  // namespace detail

// Computes compute(0) … compute(count − 1) and hands every item to consume in index order.
// compute runs on several threads at once and must not share mutable state; an exception it
// throws is captured in its item, never thrown across threads. consume is called one item at a
// time, in order, on one of the threads of the map (not necessarily the caller's); it may move the
// value out; returning false stops the map after that item. At most threads × kChunksPerThread
// chunks of items exist at once, so memory does not grow with count. The items, and so anything
// consume makes of them, are the same for every thread count. An exception thrown by consume
// stops the map and reaches the caller. Returns false when consume stopped it.
template <class R, class Compute, class Consume>
bool OrderedMap(std::size_t count, Compute &&compute, Consume &&consume, const MapOptions &options = {}) {
    const int threads = ResolveThreads(options.threads);
    if (count == 0) return true;
    MapItem<R> single;
    if (threads == 1) {
        for (std::size_t i = 0; i < count; ++i) {
            detail::ComputeInto(single, i, compute);
            if (!consume(single)) return false;
        }
        return true;
    }
    const std::size_t chunk = detail::ChunkSize(count, threads, options.chunk);
    const std::size_t chunks = (count + chunk - 1) / chunk;
    const std::size_t tokens = std::min(chunks, static_cast<std::size_t>(threads) * detail::kChunksPerThread);
    // A chunk in flight never shares its slot: chunks leave the output stage in order, and at most
    // `tokens` of them are in flight, so chunk k's slot k % tokens was freed by chunk k − tokens.
    struct Chunk {
        std::size_t first = 0, size = 0;
        std::vector<MapItem<R>> items;
    };
    std::vector<Chunk> slots(tokens);
    std::size_t next = 0;
    std::atomic<bool> stopped = false;  // set by the output stage, read by the input stage
    std::optional<oneapi::tbb::global_control> moreThreads;
    if (threads > AvailableThreads())
        moreThreads.emplace(oneapi::tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(threads));
    oneapi::tbb::task_arena arena(threads);
    arena.execute([&] {
        oneapi::tbb::parallel_pipeline(
            tokens,
            oneapi::tbb::make_filter<void, Chunk *>(oneapi::tbb::filter_mode::serial_in_order,
                                                    [&](oneapi::tbb::flow_control &fc) -> Chunk * {
                                                        if (next == chunks || stopped) {
                                                            fc.stop();
                                                            return nullptr;
                                                        }
                                                        Chunk &c = slots[next % tokens];
                                                        c.first = next * chunk;
                                                        c.size = std::min(chunk, count - c.first);
                                                        c.items.resize(c.size);
                                                        ++next;
                                                        return &c;
                                                    }) &
                oneapi::tbb::make_filter<Chunk *, Chunk *>(oneapi::tbb::filter_mode::parallel,
                                                           [&](Chunk *c) {
                                                               for (std::size_t k = 0; k < c->size; ++k)
                                                                   detail::ComputeInto(c->items[k], c->first + k, compute);
                                                               return c;
                                                           }) &
                oneapi::tbb::make_filter<Chunk *, void>(oneapi::tbb::filter_mode::serial_in_order, [&](Chunk *c) {
                    for (std::size_t k = 0; k < c->size && !stopped; ++k)
                        if (!consume(c->items[k])) stopped = true;
                }));
    });
    return !stopped;
}

}  // namespace studies
