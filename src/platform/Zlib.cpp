/*
 * Unpacks a zlib stream with a single call to the library.
 */
#include "platform/Zlib.h"

#include <zlib.h>

#include <limits>

namespace plat {

size_t inflateZlib(const uint8_t* src, size_t length, uint8_t* dst, size_t capacity) {
    // uLong has only 32 bits on some platforms, where the casts below would cut a larger size_t.
    constexpr size_t kMax = std::numeric_limits<uLong>::max();
    if (!src || !dst || length == 0 || length > kMax || capacity > kMax) return 0;
    uLongf decoded = static_cast<uLongf>(capacity);
    if (uncompress(dst, &decoded, src, static_cast<uLong>(length)) != Z_OK) return 0;
    return decoded;
}

}  // namespace plat
