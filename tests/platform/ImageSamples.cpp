/*
 * Builds small PNG, JPEG, GIF and BMP files in memory, so tests can decode images whose pixels
 * they know. The PNG and JPEG writers take any bitmap, the GIF writer takes palette indices, and
 * the BMP writer always stores picture(). The first three go through the usual codec libraries,
 * while BMP headers and rows are laid out by hand. Pixels are 32-bit values with alpha in the top
 * byte and blue in the lowest, and each writer puts them into the byte order of its format.
 */
#include "platform/ImageSamples.h"

#include <gif_lib.h>
#include <png.h>

#include <cstdio>
#include <cstring>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace samples {

// Pixel i goes to column i % 3 and row i / 3, so i = 4, black, is at (1, 1). The colour list in
// bmpOf() repeats this order and has to change with it.
plat::Bitmap picture() {
    plat::Bitmap b(3, 2);
    const uint32_t px[] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff, 0xff000000, 0xff808080};
    for (int i = 0; i < 6; ++i) b.setPixel(i % 3, i / 3, px[i]);
    return b;
}

Bytes pngOf(const plat::Bitmap& b, bool withAlpha) {
    // The simplified libpng interface expects the structure zeroed before the version is set.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(b.width());
    image.height = png_uint_32(b.height());
    image.format = withAlpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    const size_t channels = withAlpha ? 4 : 3;
    std::vector<uint8_t> pixels;
    // Bytes are taken from the lowest up, which gives blue, green, red and then alpha, as the BGR
    // and BGRA formats expect. Without alpha the top byte is left out.
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            for (size_t c = 0; c < channels; ++c)
                pixels.push_back(uint8_t(b.pixel(x, y) >> (8 * c)));
    png_alloc_size_t size = 0;
    // With no buffer the call only works out the size; the second call writes the file. A row
    // stride of 0 means rows without padding.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    Bytes out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
    out.resize(size);
    return out;
}

// JPEG is lossy, so decoded pixels may differ slightly from the bitmap even at quality 95. For a
// gray file the green byte alone serves as the level: 0xff808080 gives 0x80, but pure red gives 0.
Bytes jpegOf(const plat::Bitmap& b, bool gray) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    // The error handler has to be in place before the compressor is created, since creation can
    // already report errors.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // Starting from null and 0 makes the library allocate the buffer itself; it remains the
    // caller's, hence the free() at the end.
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = JDIMENSION(b.width());
    c.image_height = JDIMENSION(b.height());
    c.input_components = gray ? 1 : 3;
    c.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(size_t(b.width()) * 3);
    // jpeg_write_scanlines() advances next_scanline, which is what ends the loop.
    while (c.next_scanline < c.image_height) {
        const uint32_t* p = b.row(int(c.next_scanline));
        for (int x = 0; x < b.width(); ++x) {
            if (gray) {
                row[size_t(x)] = uint8_t(p[x] >> 8);
            } else {
                row[3 * size_t(x)] = uint8_t(p[x] >> 16);
                row[3 * size_t(x) + 1] = uint8_t(p[x] >> 8);
                row[3 * size_t(x) + 2] = uint8_t(p[x]);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    // mem and size are final only once compression is finished, so the copy is made after this.
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes out(mem, mem + size);
    free(mem);
    return out;
}

namespace {
// The library calls this for each piece of output. UserData is the Bytes given to EGifOpen(), and
// returning n reports that everything was written.
int writeGif(GifFileType* gif, const GifByteType* data, int n) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}
}  // namespace

// indices holds w * h entries row by row from the top, and palette at most 256. A negative
// transparent means no transparent colour.
Bytes gifOf(int screenW, int screenH, int left, int top, int w, int h,
            const std::vector<uint8_t>& indices, const std::vector<plat::COLORREF>& palette,
            int transparent, bool interlace) {
    Bytes out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, writeGif, &err);
    std::vector<GifColorType> colours(256);
    for (size_t i = 0; i < palette.size(); ++i)
        colours[i] = GifColorType{GifByteType(plat::GetRValue(palette[i])),
                                  GifByteType(plat::GetGValue(palette[i])),
                                  GifByteType(plat::GetBValue(palette[i]))};
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    // Selects the 89a format, which the transparency extension below belongs to.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, screenW, screenH, 8, 0, map);
    if (transparent >= 0) {
        // The first byte sets the transparency flag, the next two are a delay of zero, and the
        // last is the transparent index.
        const GifByteType gce[4] = {1, 0, 0, GifByteType(transparent)};
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce);
    }
    EGifPutImageDesc(gif, left, top, w, h, interlace, nullptr);
    // Interlaced rows are stored in four passes. For a height of 5 the order is 0, then 4, then 2,
    // then 1 and 3.
    static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    std::vector<GifPixelType> line(static_cast<size_t>(w));
    for (int pass = 0; pass < (interlace ? 4 : 1); ++pass)
        for (int r = interlace ? kStart[pass] : 0; r < h; r += interlace ? kStep[pass] : 1) {
            std::memcpy(line.data(), indices.data() + size_t(r) * size_t(w), size_t(w));
            EGifPutLine(gif, line.data(), w);
        }
    // Closing writes the end of the file through writeGif(), so out is complete only after this.
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    return out;
}

namespace {
// Writes the lowest byte first, as BMP fields require; b must already reach at least to at + 3.
void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
}  // namespace

Bytes bmpOf(int bpp, bool topDown) {
    const plat::Bitmap pic = picture();
    const int w = pic.width(), h = pic.height();
    // Palette: the six colours of the picture (1-bit: black and white).
    const uint32_t colours[] = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff, 0x000000, 0x808080};
    const int paletteSize = bpp == 1 ? 2 : bpp <= 8 ? 6 : 0;
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits give (72 + 31) / 32 = 3 words,
    // so 12 bytes for 9 bytes of colour.
    const size_t stride = ((size_t(w) * size_t(bpp) + 31) / 32) * 4;
    // File header, info header and 4 bytes per palette entry: 78 for six colours, 54 without a
    // palette.
    const size_t offset = 14 + 40 + 4 * size_t(paletteSize);
    // The zero fill matters: header fields not set below stay 0, and the 1-bit and 4-bit cases
    // merge their pixels in with |=.
    Bytes b(offset + stride * size_t(h), 0);
    b[0] = 'B', b[1] = 'M';
    put32(b, 2, uint32_t(b.size()));
    put32(b, 10, uint32_t(offset));
    put32(b, 14, 40);
    put32(b, 18, uint32_t(w));
    // A negative height marks a file whose first stored row is the top one.
    put32(b, 22, uint32_t(topDown ? -h : h));
    b[26] = 1, b[28] = uint8_t(bpp);
    put32(b, 46, uint32_t(paletteSize));
    if (bpp == 1)
        put32(b, 54, 0x000000), put32(b, 58, 0xffffff);
    else
        for (int i = 0; i < paletteSize; ++i) put32(b, 54 + 4 * size_t(i), colours[i]);
    for (int y = 0; y < h; ++y) {
        // Bottom-up files store the last row first, so y = 0 goes to stored row 1 of 2.
        uint8_t* row = b.data() + offset + size_t(topDown ? y : h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            const int i = y * w + x;
            const uint32_t c = colours[i];
            switch (bpp) {
                case 1:
                    // The leftmost pixel is the highest bit, and only white sets it, so gray
                    // becomes black. Row 1 starts with white and gives 0x80. One byte is enough
                    // for the width of 3.
                    row[0] |= uint8_t((c == 0xffffff ? 1 : 0) << (7 - x));
                    break;
                case 4:
                    // Two pixels share a byte, the left one in the upper half: indices 3, 4, 5
                    // become 0x34 and 0x50.
                    row[x / 2] |= uint8_t(i << (x % 2 ? 0 : 4));
                    break;
                case 8:
                    // The palette lists the colours in pixel order, so a pixel's number is also
                    // its index.
                    row[x] = uint8_t(i);
                    break;
                case 24:
                    row[3 * x] = uint8_t(c), row[3 * x + 1] = uint8_t(c >> 8),
                            row[3 * x + 2] = uint8_t(c >> 16);
                    break;
                default:
                    // Any other depth is written as 32 bits: blue, green, red and a zero byte, as
                    // these colours carry no alpha.
                    put32(b, size_t(row - b.data()) + 4 * size_t(x), c);
                    break;
            }
        }
    }
    return b;
}

}  // namespace samples
