/*
 * Unpacks LZSS data: flag bits, lowest first, choose between a literal byte and a match copied
 * from a ring of recent output. unpackLzss checks and strips the magic, then runs a fresh decoder.
 * Input that ends early yields the bytes decoded so far, whereas output that would exceed the
 * capacity is a failure.
 */
#include "shell/LzssDecoder.h"

#include <cstring>

std::optional<size_t> LzssDecoder::decode(const uint8_t* src, size_t length, uint8_t* dst,
                                          size_t capacity) {
    constexpr unsigned kMask = kRingSize - 1;
    // Matches may point at slots not written yet; those read as zero.
    ring_.fill(0);
    unsigned r = kRingStart;
    size_t in = 0, out = 0;
    while (in < length) {
        unsigned flags = src[in++];
        for (int bit = 0; bit < 8; ++bit, flags >>= 1) {
            if (flags & 1) {
                if (in >= length) return out;
                if (out >= capacity) return std::nullopt;
                uint8_t c = src[in++];
                dst[out++] = c;
                ring_[r] = c;
                r = (r + 1) & kMask;
                continue;
            }
            if (length - in < 2) return out;  // a match needs both its bytes
            unsigned b0 = src[in], b1 = src[in + 1];
            in += 2;
            // The position is an absolute ring index, not a distance back. Bytes 0x12 0x34 give
            // position 0x312 and length 4 + 3 = 7; lengths run from 3 to 18.
            unsigned pos = b0 | (b1 & 0xF0u) << 4;
            unsigned n = (b1 & 0x0Fu) + 3;
            if (capacity - out < n) return std::nullopt;
            // Copies byte by byte through the ring, so a match may overlap its own output: one
            // starting at the last byte written repeats that byte.
            for (unsigned k = 0; k < n; ++k) {
                uint8_t c = ring_[(pos + k) & kMask];
                dst[out++] = c;
                ring_[r] = c;
                r = (r + 1) & kMask;
            }
        }
    }
    return out;
}

// Returns 0 for a wrong magic, for too small a buffer and for an empty stream alike; after a
// failure dst may hold partial output.
size_t unpackLzss(const uint8_t* src, size_t length, uint8_t* dst, size_t capacity) {
    if (!src || !dst || length < sizeof kSlhMagic) return 0;
    if (std::memcmp(src, kSlhMagic, sizeof kSlhMagic) != 0) return 0;
    LzssDecoder decoder;
    return decoder.decode(src + sizeof kSlhMagic, length - sizeof kSlhMagic, dst, capacity)
        .value_or(0);
}
