#include "engine/LzssDecoder.h"

#include <cstddef>
#include <cstring>

// The output itself serves as the ring: ring position p holds the output byte at index j
// with (4078 + j) mod 4096 = p, the latest such j before the write position, or zero while
// that slot was never written. A match thus copies from `distance` bytes back, where the
// distance is the ring's way from its position to the write position (4096 for 0), and
// reads zeros before the start of the output.
std::optional<size_t> LzssDecoder::decode(const uint8_t* src, size_t length, uint8_t* dst,
                                          size_t capacity) {
    constexpr size_t kMask = kRingSize - 1;
    size_t in = 0, out = 0;
    while (in < length) {
        unsigned flags = src[in++];
        for (int bit = 0; bit < 8; ++bit, flags >>= 1) {
            if (flags & 1) {
                if (in >= length) return out;
                if (out >= capacity) return std::nullopt;
                dst[out++] = src[in++];
                continue;
            }
            if (length - in < 2) return out;  // a match needs both its bytes
            size_t pos = src[in] | (src[in + 1] & 0xF0u) << 4;
            size_t n = (src[in + 1] & 0x0Fu) + 3;
            in += 2;
            if (capacity - out < n) return std::nullopt;
            size_t distance = ((kRingStart + out) - pos) & kMask;
            if (distance == 0) distance = kRingSize;
            uint8_t* to = dst + out;
            if (distance <= out) {
                const uint8_t* from = to - distance;
                if (distance >= n)
                    std::memcpy(to, from, n);
                else
                    for (size_t k = 0; k < n; ++k) to[k] = from[k];  // a run over itself
            } else {
                // The match starts before the output: slots never written read as zero.
                for (size_t k = 0; k < n; ++k) {
                    auto from = static_cast<std::ptrdiff_t>(out + k) -
                                static_cast<std::ptrdiff_t>(distance);
                    to[k] = from < 0 ? 0 : dst[from];
                }
            }
            out += n;
        }
    }
    return out;
}

size_t unpackLzss(const uint8_t* src, size_t length, uint8_t* dst, size_t capacity) {
    if (!src || !dst || length < sizeof kSlhMagic) return 0;
    if (std::memcmp(src, kSlhMagic, sizeof kSlhMagic) != 0) return 0;
    LzssDecoder decoder;
    return decoder.decode(src + sizeof kSlhMagic, length - sizeof kSlhMagic, dst, capacity)
        .value_or(0);
}
