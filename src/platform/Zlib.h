// zlib streams, for the frames whose payload the server compressed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// Inflates a whole zlib stream into dst: the decoded length, or 0 on any failure, also when
// the output would not fit in `capacity` bytes.
size_t inflateZlib(const uint8_t* src, size_t length, uint8_t* dst, size_t capacity);

}  // namespace plat
