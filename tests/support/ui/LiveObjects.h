// What a long session must not grow: the styles, items and commands alive and the bytes the
// code holds on the heap. Taken once the session has reached its steady state (caches and
// tables full) and again after more of the same; the two must be equal.
#pragma once

#include <cstddef>
#include <ostream>

namespace testsupport {

struct LiveObjects {
    size_t styles = 0;
    size_t items = 0;
    size_t commands = 0;
    size_t heapBytes = 0;

    static LiveObjects now();
    friend bool operator==(const LiveObjects&, const LiveObjects&) = default;
};

void PrintTo(const LiveObjects& live, std::ostream* out);

}  // namespace testsupport
