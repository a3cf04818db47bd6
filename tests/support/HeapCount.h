// The bytes the code under test holds on the heap, counted as requested rather than as the
// allocator rounds, caches or maps them, so that a figure taken before and after a long
// session tells whether anything was left behind in every build: under a sanitizer its own
// count of live blocks, otherwise the count of the global operator new and delete that
// HeapCount.cpp replaces in every test binary.
#pragma once

#include <cstddef>

namespace testsupport {

size_t heapBytesRequested();

}  // namespace testsupport
