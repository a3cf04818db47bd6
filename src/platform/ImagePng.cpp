// PNG decoding and writing with libpng. libpng reports errors by longjmp: the functions that
// call setjmp hold no C++ objects, and everything they change lives in the caller's state.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Image.h"
#include "platform/ImageDecoders.h"

namespace plat {

namespace {

// Pixels are handed to libpng as bytes B, G, R, A: the memory order of 0xAARRGGBB on a
// little-endian host.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel byte order assumes little-endian");

// Shared between the callbacks and the functions that start libpng. Reading uses data, size and
// pos, writing uses file; message keeps the error text across the longjmp and stays empty if
// libpng reported none.
struct PngState {
    const uint8_t* data = nullptr;
    size_t size = 0, pos = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    char message[160] = {};
    FILE* file = nullptr;
};

// libpng requires that an error handler does not return, hence the jump to whichever setjmp was
// armed last. Text longer than the buffer is cut.
void onError(png_structp png, png_const_charp msg) {
    auto* s = static_cast<PngState*>(png_get_error_ptr(png));
    std::snprintf(s->message, sizeof s->message, "PNG: %s", msg ? msg : "error");
    png_longjmp(png, 1);
}

// Warnings are dropped, and libpng carries on with the picture.
void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* s = static_cast<PngState*>(png_get_io_ptr(png));
    // png_error does not return, so the copy below runs only when all n bytes are there.
    if (s->size - s->pos < n) png_error(png, "data truncated");
    std::memcpy(out, s->data + s->pos, n);
    s->pos += n;
}

bool readHeader(PngState& s, png_uint_32& width, png_uint_32& height) {
    // Every function that runs libpng code arms the jump anew, since jumping into a function that
    // has already returned is undefined.
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_set_read_fn(s.png, &s, readBytes);
    png_set_user_limits(s.png, Image::kMaxSide, Image::kMaxSide);
    png_set_chunk_malloc_max(s.png, 8u << 20);
#if defined(PNG_IGNORE_ADLER32)
    // Every chunk's CRC already guards the compressed data: its second checksum is not
    // computed again for each picture.
    png_set_option(s.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(s.png, s.info);
    // These transforms bring every colour type to four 8-bit channels: palettes and low-depth
    // greys are expanded, 16-bit samples are cut to 8, and the filler supplies alpha 0xff where
    // the picture has none.
    png_set_expand(s.png);
    png_set_strip_16(s.png);
    png_set_gray_to_rgb(s.png);
    png_set_bgr(s.png);
    png_set_filler(s.png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(s.png);
    // Must follow the transforms: only then does the row size reported below describe the
    // converted pixels.
    png_read_update_info(s.png, s.info);
    width = png_get_image_width(s.png, s.info);
    height = png_get_image_height(s.png, s.info);
    // Rows are written straight into 32-bit bitmap rows, so 100 pixels must take exactly 400
    // bytes; another layout would not fit.
    return png_get_rowbytes(s.png, s.info) == size_t(width) * 4;
}

bool readRows(PngState& s, png_bytepp rows) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_read_image(s.png, rows);
    // Reads on to the end chunk, so a file cut off after its pixels is refused as well.
    png_read_end(s.png, nullptr);
    return true;
}

bool writeAll(PngState& s, const Bitmap& b, png_bytep row) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_init_io(s.png, s.file);
    png_set_IHDR(s.png, s.info, png_uint_32(b.width()), png_uint_32(b.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(s.png, s.info);
    for (int y = 0; y < b.height(); ++y) {
        const uint32_t* p = b.row(y);
        for (int x = 0; x < b.width(); ++x) {
            // A pixel 0xff102030 is stored as the bytes 10 20 30 (hex).
            row[3 * x] = uint8_t(p[x] >> 16);
            row[3 * x + 1] = uint8_t(p[x] >> 8);
            row[3 * x + 2] = uint8_t(p[x]);
        }
        png_write_row(s.png, row);
    }
    png_write_end(s.png, nullptr);
    return true;
}

}  // namespace

std::string decode::png(const uint8_t* data, size_t size, Bitmap& out) {
    PngState s;
    s.data = data, s.size = size;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, onError, onWarning);
    if (!s.png) return "PNG: out of memory";
    s.info = png_create_info_struct(s.png);
    std::string why;
    png_uint_32 w = 0, h = 0;
    if (!s.info) {
        why = "PNG: out of memory";
    } else if (!readHeader(s, w, h)) {
        // The message is empty when libpng raised no error and only the row size check failed.
        why = s.message[0] ? s.message : "PNG: unsupported layout";
    } else if (why = checkSize(w, h); why.empty()) {
        Bitmap bitmap{int(w), int(h)};
        // The row pointers and the bitmap live here rather than in readRows, so a longjmp out of
        // libpng skips no destructors.
        std::vector<png_bytep> rows(h);
        for (png_uint_32 y = 0; y < h; ++y)
            rows[y] = reinterpret_cast<png_bytep>(bitmap.row(int(y)));
        if (readRows(s, rows.data()))
            out = std::move(bitmap);
        else
            why = s.message;
    }
    png_destroy_read_struct(&s.png, s.info ? &s.info : nullptr, nullptr);
    return why;
}

bool writePng(const Bitmap& bitmap, const std::string& hostPath, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (bitmap.isNull()) return fail("empty bitmap");
    PngState s;
    s.file = std::fopen(hostPath.c_str(), "wb");
    if (!s.file) return fail("cannot create " + hostPath);
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s, onError, onWarning);
    s.info = s.png ? png_create_info_struct(s.png) : nullptr;
    std::vector<png_byte> row(size_t(bitmap.width()) * 3);
    const bool ok = s.info && writeAll(s, bitmap, row.data());
    if (s.png) png_destroy_write_struct(&s.png, s.info ? &s.info : nullptr);
    // Buffered data may reach the disk only at closing, so a failure there counts as a failed
    // write.
    const bool closed = std::fclose(s.file) == 0;
    if (!ok || !closed) {
        // No partly written picture is left behind.
        std::remove(hostPath.c_str());
        return fail(std::string("cannot write ") + hostPath + (s.message[0] ? ": " : "") +
                    s.message);
    }
    return true;
}

}  // namespace plat
