// The one reader of quote packets: little-endian fields at any alignment, every read checked
// against the bytes that are left. A read past the end fails the reader for good and gives
// 0 (or an empty text), so a decoder reads a record's fields and checks ok() once. Sizes are
// computed in 64 bits, so a count taken from a packet can never wrap a length check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/CodePage.h"
#include "platform/Str.h"

class PacketReader {
  public:
    PacketReader(const uint8_t* data, std::size_t length) : data_(data), size_(data ? length : 0) {}

    bool ok() const { return ok_; }
    std::size_t size() const { return size_; }
    std::size_t offset() const { return pos_; }
    std::size_t remaining() const { return size_ - pos_; }

    // Moves to an absolute offset or past n bytes; false (and failed) beyond the end.
    bool seek(std::size_t offset);
    bool skip(std::size_t n) { return take(n) != nullptr; }
    // The next n bytes in place; null (and failed) when fewer are left.
    const uint8_t* bytes(std::size_t n) { return take(n); }

    uint8_t u8();
    int16_t i16();
    uint16_t u16();
    int32_t i32();
    uint32_t u32();
    float f32();

    // A record count: a negative one fails the reader and gives 0.
    int32_t count();
    // Whether `count` records of `recordSize` bytes fit in what is left.
    bool fits(int64_t count, int64_t recordSize) const;

    // A zero-padded narrow text of a fixed width: the bytes before the first zero within
    // the width (all of them when none is zero). Fails like any read past the end.
    std::string_view fixedText(std::size_t width);
    // The same text in wide characters, through the device's code page (ASCII is copied).
    plat::WString fixedWide(std::size_t width, unsigned codePage = plat::CP_GBK);

  private:
    const uint8_t* take(std::size_t n);

    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// Whether a packet of `length` bytes is exactly `head` bytes plus `count` records of
// `recordSize` bytes, with count >= 0 (64-bit arithmetic).
bool isExactLength(std::size_t length, int64_t head, int64_t count, int64_t recordSize);

// A narrow text in wide characters: ASCII copied, anything else through the code page.
plat::WString narrowToWide(std::string_view text, unsigned codePage = plat::CP_GBK);
