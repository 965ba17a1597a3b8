// Tells ThreadSanitizer where oneTBB hands data from one thread to another (no-ops otherwise).
#pragma once

// Debian's oneTBB is not built with ThreadSanitizer, so the synchronisation inside it is invisible
// to the sanitizer: without these marks every item the pipeline passes between its stages would
// read as a race. A thread that takes over what another handed over sees all it wrote before.
#if defined(__SANITIZE_THREAD__)
#define TERVIN_TSAN_HANDOVER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TERVIN_TSAN_HANDOVER 1
#endif
#endif

#ifdef TERVIN_TSAN_HANDOVER
#include <sanitizer/tsan_interface.h>
#endif

namespace studies::detail {

// The mark of a pipeline's start: a fixed address, so that a stage takes over the caller's set-up
// before it reads anything of its own (its captures were written by the caller too).
inline constexpr char kPipelineStart = 0;

inline void HandOver([[maybe_unused]] const void *what) {
#ifdef TERVIN_TSAN_HANDOVER
    __tsan_release(const_cast<void *>(what));
#endif
}

inline void TakeOver([[maybe_unused]] const void *what) {
#ifdef TERVIN_TSAN_HANDOVER
    __tsan_acquire(const_cast<void *>(what));
#endif
}

// Hands `what` over when the scope ends, also on an exception's way out: the caller takes back
// what a stage wrote before it threw.
class HandOverAtExit {
public:
    explicit HandOverAtExit(const void *what) : what_(what) {}
    ~HandOverAtExit() { HandOver(what_); }
    HandOverAtExit(const HandOverAtExit &) = delete;
    HandOverAtExit &operator=(const HandOverAtExit &) = delete;

private:
    const void *what_;
};

}  // namespace studies::detail
