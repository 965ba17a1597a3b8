// Heap settings of the C library, where it has them (glibc).
#include "Heap.h"

// Any C library header defines __GLIBC__; without one the test below never holds.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace heap {
namespace {

// Blocks below this size come from the heap, not from a mapping of their own (glibc's largest
// allowed), bytes.
constexpr int kMapThreshold = 32 << 20;
// Free memory at the top of the heap is handed back to the system only beyond this, bytes.
constexpr int kTrimThreshold = 64 << 20;

}  // namespace

void KeepFreedMemory() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kMapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
#endif
}

}  // namespace heap
