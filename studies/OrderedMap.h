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

#include "HandOver.h"

namespace studies {

// More threads than this are not started, whatever is asked for.
inline constexpr int kMaxThreads = 256;

// The threads a map runs on: `requested` when it is 1 to kMaxThreads, kMaxThreads above that,
// and every core of the machine for 0 or less; fewer when the system will not start that many.
int ResolveThreads(int requested);

// Of `wanted` threads (the caller's included), as many as the system starts now.
int ThreadsTheSystemGives(int wanted);

// The cores of the machine as the thread library sees them (at least 1).
int AvailableThreads();

struct MapOptions {
    int threads = 0;        // 0: every core
    std::size_t chunk = 0;  // items a thread takes at a time; 0 chooses
};

// One computed item of OrderedMap: its index and either its value or the exception its
// computation threw.
template <class R>
struct MapItem {
    std::size_t index = 0;
    std::optional<R> value;
    std::exception_ptr error;
};

// One item of OrderedStream: its index, the data as the work left it, and the exception the work
// threw, if it did.
template <class T>
struct StreamItem {
    std::size_t index = 0;
    T data{};
    std::exception_ptr error;
};

// The text of a captured exception, for counting and showing failures.
std::string ErrorText(const std::exception_ptr &error);

namespace detail {

// How many items a thread takes at a time when the count is known: enough to make the hand-over
// cheap beside the work, few enough that every thread gets several chunks of a short run.
std::size_t ChunkSize(std::size_t count, int threads, std::size_t requested);

// The largest chunk, and the one a stream of unknown length grows to: 1, 2, 4, … items, so that a
// short stream of slow items is shared among the threads too.
inline constexpr std::size_t kLargestChunk = 256;

// Chunks in flight at once, per thread: the memory bound, and the slack that lets fast chunks run
// ahead of a slow one that the output is waiting for.
inline constexpr std::size_t kChunksPerThread = 4;

template <class Item, class Work>
void WorkOn(Item &item, Work &work) {
    item.error = nullptr;
    try {
        work(item);
    } catch (...) {
        item.error = std::current_exception();
    }
}

// The engine of both maps. fill(item, index) readies the next item, false when there is none;
// work(item) runs on any thread, its exception captured in item.error; drain(item) hears items in
// order, false to stop. fill and drain are each called one at a time, in index order. Chunks of
// `chunk` items, or growing to kLargestChunk when `grow`.
template <class Item, class Fill, class Work, class Drain>
bool RunChunked(int threads, std::size_t chunk, bool grow, Fill &fill, Work &work, Drain &drain) {
    if (threads == 1) {
        Item item;
        for (std::size_t index = 0; fill(item, index); ++index) {
            WorkOn(item, work);
            if (!drain(item)) return false;
        }
        return true;
    }
    const std::size_t tokens = static_cast<std::size_t>(threads) * kChunksPerThread;
    // A chunk in flight never shares its slot: chunks leave the output stage in order, and at most
    // `tokens` of them are in flight, so chunk k's slot k % tokens was freed by chunk k − tokens.
    struct Chunk {
        std::size_t size = 0;
        std::vector<Item> items;
    };
    std::vector<Chunk> slots(tokens);
    std::size_t chunks = 0, next = 0, size = grow ? 1 : chunk;
    bool ended = false;
    std::atomic<bool> stopped = false;  // set by the output stage, read by the input stage
    std::optional<oneapi::tbb::global_control> moreThreads;
    if (threads > AvailableThreads())
        moreThreads.emplace(oneapi::tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(threads));
    using oneapi::tbb::filter_mode;
    using oneapi::tbb::make_filter;
    // The marks for ThreadSanitizer: the caller's set-up to every stage, each serial stage's state
    // from one call to the next, a chunk from stage to stage and from the output back to the input.
    const void *const inputState = &chunks, *const outputState = &stopped;
    auto input = [&](oneapi::tbb::flow_control &fc) -> Chunk * {
        TakeOver(&kPipelineStart);
        TakeOver(inputState);
        const HandOverAtExit stateBack(inputState);
        Chunk &c = slots[chunks % tokens];
        TakeOver(&c);
        const HandOverAtExit chunkBack(&c);  // also when fill throws
        c.size = 0;
        if (c.items.size() < size) c.items.resize(size);
        while (!ended && !stopped && c.size < size) {
            if (fill(c.items[c.size], next))
                ++c.size, ++next;
            else
                ended = true;
        }
        if (c.size == 0) {
            fc.stop();
            return nullptr;
        }
        ++chunks;
        if (grow) size = std::min(size * 2, chunk);
        return &c;
    };
    auto parallel = [&](Chunk *c) {
        TakeOver(&kPipelineStart);
        TakeOver(c);
        for (std::size_t k = 0; k < c->size; ++k) WorkOn(c->items[k], work);
        HandOver(c);
        return c;
    };
    auto output = [&](Chunk *c) {
        TakeOver(&kPipelineStart);
        TakeOver(outputState);
        const HandOverAtExit stateBack(outputState);
        TakeOver(c);
        const HandOverAtExit chunkBack(c);  // also when drain throws
        for (std::size_t k = 0; k < c->size && !stopped; ++k)
            if (!drain(c->items[k])) stopped = true;
    };
    oneapi::tbb::task_arena arena(threads);
    const auto stages = make_filter<void, Chunk *>(filter_mode::serial_in_order, input) &
                        make_filter<Chunk *, Chunk *>(filter_mode::parallel, parallel) &
                        make_filter<Chunk *, void>(filter_mode::serial_in_order, output);
    // What the stages wrote, the consumer's work included, is the caller's again, also when an
    // exception ends the pipeline.
    auto takeBack = [&] {
        TakeOver(inputState);
        TakeOver(outputState);
        for (const Chunk &c : slots) TakeOver(&c);
    };
    HandOver(&kPipelineStart);
    try {
        arena.execute([&] { oneapi::tbb::parallel_pipeline(tokens, stages); });
    } catch (...) {
        takeBack();
        throw;
    }
    takeBack();
    return !stopped;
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
    auto fill = [&](MapItem<R> &item, std::size_t index) {
        if (index >= count) return false;
        item.index = index;
        item.value.reset();
        return true;
    };
    auto work = [&](MapItem<R> &item) { item.value.emplace(compute(item.index)); };
    auto drain = [&](MapItem<R> &item) -> bool { return consume(item); };
    return detail::RunChunked<MapItem<R>>(threads, detail::ChunkSize(count, threads, options.chunk), false, fill, work,
                                          drain);
}

// The same for inputs that come one at a time, such as the rows of a file being read: while
// produce(data) fills `data` with the next input (a slot reused from an earlier item: assign
// every field) and returns true, work(data) changes it in place on any thread, and consume hears
// every StreamItem in order. produce is called one at a time, in order, never ahead of the
// chunks in flight; an exception it throws ends the stream and reaches the caller, as one that
// consume throws does. Everything else is as for OrderedMap.
template <class T, class Produce, class Work, class Consume>
bool OrderedStream(Produce &&produce, Work &&work, Consume &&consume, const MapOptions &options = {}) {
    const int threads = ResolveThreads(options.threads);
    auto fill = [&](StreamItem<T> &item, std::size_t index) {
        item.index = index;
        return static_cast<bool>(produce(item.data));
    };
    auto workOn = [&](StreamItem<T> &item) { work(item.data); };
    auto drain = [&](StreamItem<T> &item) -> bool { return consume(item); };
    const std::size_t chunk = options.chunk > 0 ? options.chunk : detail::kLargestChunk;
    return detail::RunChunked<StreamItem<T>>(threads, chunk, options.chunk == 0, fill, workOn, drain);
}

}  // namespace studies
