// The bytes the program holds on the heap, for the benchmark that measures a long session's
// growth (the tests count requested bytes instead: tests/support/HeapCount.h).
#pragma once

#include <cstddef>

namespace plat {

// Bytes of live heap blocks, as the allocator in use counts them: the sanitizer's own
// allocator in sanitizer builds (exact), else the C library's mallinfo2, which counts
// blocks in its per-thread caches as in use (GLIBC_TUNABLES=glibc.malloc.tcache_count=0
// turns them off for a reading).
size_t heapBytesInUse();

}  // namespace plat
