/*
 * Reads the fields of a packet through one position and one failure flag. Field reads go through
 * take, which checks the bytes left before it moves the position; once it has failed, nothing
 * moves the position again.
 */
#include "quotes/PacketReader.h"

#include <cstring>

namespace {

// Counts and record sizes above this are refused; the product of two stays far from 2^63.
constexpr int64_t kMaxPacket = int64_t(1) << 31;

}  // namespace

const uint8_t* PacketReader::take(std::size_t n) {
    // The position never passes the size, so this subtraction cannot wrap, while pos_ + n could.
    if (!ok_ || n > size_ - pos_) {
        ok_ = false;
        return nullptr;
    }
    const uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
}

bool PacketReader::seek(std::size_t offset) {
    // The offset just past the last byte is allowed: an empty record list starts there.
    if (!ok_ || offset > size_) {
        ok_ = false;
        return false;
    }
    pos_ = offset;
    return true;
}

uint8_t PacketReader::u8() {
    const uint8_t* p = take(1);
    return p ? p[0] : 0;
}

uint16_t PacketReader::u16() {
    const uint8_t* p = take(2);
    return p ? uint16_t(p[0] | (p[1] << 8)) : 0;
}

int16_t PacketReader::i16() {
    return static_cast<int16_t>(u16());
}

uint32_t PacketReader::u32() {
    const uint8_t* p = take(4);
    if (!p) return 0;
    // Each byte is widened before its shift, as a high byte shifted by 24 would overflow an int.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

int32_t PacketReader::i32() {
    return static_cast<int32_t>(u32());
}

float PacketReader::f32() {
    uint32_t bits = u32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int32_t PacketReader::count() {
    int32_t n = i32();
    if (n < 0) {
        ok_ = false;
        return 0;
    }
    return n;
}

bool PacketReader::fits(int64_t count, int64_t recordSize) const {
    // With both factors at most 2^31 the product is at most 2^62.
    if (!ok_ || count < 0 || recordSize < 0 || count > kMaxPacket || recordSize > kMaxPacket)
        return false;
    return count * recordSize <= int64_t(size_ - pos_);
}

std::string_view PacketReader::fixedText(std::size_t width) {
    const uint8_t* p = take(width);
    if (!p) return {};
    const void* zero = std::memchr(p, 0, width);
    std::size_t n = zero ? std::size_t(static_cast<const uint8_t*>(zero) - p) : width;
    // The view points into the packet and must not outlive its buffer.
    return std::string_view(reinterpret_cast<const char*>(p), n);
}

plat::WString PacketReader::fixedWide(std::size_t width, unsigned codePage) {
    return narrowToWide(fixedText(width), codePage);
}

bool isExactLength(std::size_t length, int64_t head, int64_t count, int64_t recordSize) {
    if (head < 0 || count < 0 || recordSize < 0 || count > kMaxPacket || recordSize > kMaxPacket)
        return false;
    return uint64_t(head) + uint64_t(count * recordSize) == uint64_t(length);
}

plat::WString narrowToWide(std::string_view text, unsigned codePage) {
    plat::WString out;
    out.reserve(text.size());
    for (char c : text) {
        // One byte outside ASCII sends the whole text through the code page, since a character may
        // span several bytes.
        if (static_cast<unsigned char>(c) >= 0x80) return plat::multiByteToWide(codePage, text);
        out.push_back(char16_t(static_cast<unsigned char>(c)));
    }
    return out;
}
