// The bytes the program holds on the heap, for the tests and benchmarks that check that a
// long session does not grow.
#pragma once

#include <cstddef>

namespace plat {

// Bytes of live heap blocks, as the allocator in use counts them (the sanitizer's own
// allocator in sanitizer builds, else the C library's). Two readings taken around work
// that frees all it allocates are equal.
size_t heapBytesInUse();

}  // namespace plat
