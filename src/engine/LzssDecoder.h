// The decoder of "slh!" blocks: LZSS over a 4096-byte ring that starts as zeros with its
// first write at 4078. Groups of a flag byte (bits used from the lowest up) and up to eight
// items: a set bit is one literal byte, a clear bit a match of two bytes b0 b1 at ring
// position b0 | (b1 & 0xF0) << 4, (b1 & 0x0F) + 3 bytes long, copied one byte at a time so
// that a match may overlap what it produces. The stream ends where the input ends. The
// decoder keeps no state between calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

class LzssDecoder {
  public:
    static constexpr unsigned kRingSize = 4096;
    static constexpr unsigned kRingStart = 4078;

    // Decodes the stream into dst; the bytes produced, or nothing when the output would
    // pass `capacity` (dst is never written beyond it).
    std::optional<size_t> decode(const uint8_t* src, size_t length, uint8_t* dst, size_t capacity);
};

// The four bytes that open an LZSS block.
inline constexpr uint8_t kSlhMagic[4] = {'s', 'l', 'h', '!'};

// Decodes an "slh!" block into dst: the decoded length, 0 when the source is missing or
// does not start with "slh!", or when the output would not fit `capacity`.
size_t unpackLzss(const uint8_t* src, size_t length, uint8_t* dst, size_t capacity);
