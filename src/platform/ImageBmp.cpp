// Windows BMP: 1, 4, 8, 24 and 32 bits per pixel, uncompressed, bottom-up or top-down.
#include <cstring>

#include "platform/ImageDecoders.h"

namespace plat {

namespace {

// Little-endian whatever the host: bytes 36 00 00 00 (hex) give 54. The top byte is widened to
// unsigned first, because shifting 0x80 or more by 24 would not fit an int.
uint32_t u32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t u16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

}  // namespace

std::string decode::bmp(const uint8_t* data, size_t size, Bitmap& out) {
    // The 14-byte file header and a 40-byte info header must be there, which covers every fixed
    // field read below and keeps size - 14 from wrapping.
    if (size < 14 + 40) return "BMP: data truncated";
    const uint32_t pixelOffset = u32(data + 10);
    const uint32_t headerSize = u32(data + 14);
    if (headerSize < 40 || headerSize > size - 14) return "BMP: unsupported header";
    const long long width = int32_t(u32(data + 18));
    const long long rawHeight = int32_t(u32(data + 22));
    const int bpp = u16(data + 28);
    const uint32_t compression = u32(data + 30);
    uint32_t colours = u32(data + 46);
    if (compression != 0) return "BMP: compressed pictures are not supported";
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        return "BMP: unsupported bit depth " + std::to_string(bpp);
    const bool topDown = rawHeight < 0;
    // Negated as a long long, so even the lowest 32-bit height has a positive counterpart.
    const long long height = topDown ? -rawHeight : rawHeight;
    if (std::string why = checkSize(width, height); !why.empty()) return why;

    uint32_t palette[256] = {};
    if (bpp <= 8) {
        const uint32_t maxColours = 1u << bpp;
        // A count of 0 means the full table for the depth, such as 16 entries at 4 bits. Larger
        // counts are cut to that, which keeps the fill loop inside palette.
        if (colours == 0 || colours > maxColours) colours = maxColours;
        const size_t table = 14 + size_t(headerSize);
        if (table + size_t(colours) * 4 > size) return "BMP: data truncated";
        for (uint32_t i = 0; i < colours; ++i)
            palette[i] = 0xff000000u | (u32(data + table + 4 * i) & 0xffffffu);
        // Pixel indices past the stored table come out as opaque black.
        for (uint32_t i = colours; i < 256; ++i) palette[i] = 0xff000000u;
    }
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, so 16 bytes.
    const size_t stride = ((size_t(width) * size_t(bpp) + 31) / 32) * 4;
    if (pixelOffset > size || size_t(height) * stride > size - pixelOffset)
        return "BMP: data truncated";

    Bitmap bitmap{int(width), int(height)};
    for (int y = 0; y < int(height); ++y) {
        const uint8_t* src =
            data + pixelOffset + size_t(topDown ? y : int(height) - 1 - y) * stride;
        uint32_t* row = bitmap.row(y);
        for (int x = 0; x < int(width); ++x) {
            switch (bpp) {
                case 1:
                    // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by
                    // 5.
                    row[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
                    break;
                case 4:
                    // An even x takes the high half of the byte, an odd x the low half.
                    row[x] = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
                    break;
                case 8:
                    row[x] = palette[src[x]];
                    break;
                case 24:
                    row[x] =
                        0xff000000u | (src[3 * x + 2] << 16) | (src[3 * x + 1] << 8) | src[3 * x];
                    break;
                default:  // 32: the fourth byte is unused in uncompressed BMPs
                    row[x] = 0xff000000u | (u32(src + 4 * x) & 0xffffffu);
                    break;
            }
        }
    }
    out = std::move(bitmap);
    return {};
}

}  // namespace plat
