// JPEG decoding with libjpeg-turbo. Errors longjmp back into the function that set the
// jump; those functions hold no C++ objects. Data that ends early is refused.
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "platform/ImageDecoders.h"

namespace plat {

namespace {

constexpr long kMaxJpegMemory = 160L << 20;
constexpr int kMaxScans = 1000;  // a progressive file with endless scans is refused

struct JpegState {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX + 8] = {};
};

[[noreturn]] void fail(j_common_ptr c) {
    auto* s = reinterpret_cast<JpegState*>(c);  // cinfo is the first member
    std::longjmp(s->jump, 1);
}

void onErrorExit(j_common_ptr c) {
    auto* s = reinterpret_cast<JpegState*>(c);
    char text[JMSG_LENGTH_MAX];
    c->err->format_message(c, text);
    std::snprintf(s->message, sizeof s->message, "JPEG: %s", text);
    fail(c);
}

void onMessage(j_common_ptr c, int level) {
    if (level < 0 && c->err->msg_code == JWRN_JPEG_EOF) {
        auto* s = reinterpret_cast<JpegState*>(c);
        std::snprintf(s->message, sizeof s->message, "JPEG: data truncated");
        fail(c);
    }
}

void onProgress(j_common_ptr c) {
    auto* d = reinterpret_cast<j_decompress_ptr>(c);
    if (d->input_scan_number > kMaxScans) {
        auto* s = reinterpret_cast<JpegState*>(c);
        std::snprintf(s->message, sizeof s->message, "JPEG: too many scans");
        fail(c);
    }
}

bool readHeader(JpegState& s, const uint8_t* data, size_t size) {
    if (setjmp(s.jump)) return false;
    jpeg_create_decompress(&s.cinfo);
    s.cinfo.mem->max_memory_to_use = kMaxJpegMemory;
    s.cinfo.progress = &s.progress;
    jpeg_mem_src(&s.cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&s.cinfo, TRUE);
    const bool cmyk = s.cinfo.jpeg_color_space == JCS_CMYK || s.cinfo.jpeg_color_space == JCS_YCCK;
    s.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_calc_output_dimensions(&s.cinfo);
    return true;
}

// Decodes into `pixels` (output width x height 32-bit pixels, bytes B, G, R, A).
bool readRows(JpegState& s, uint32_t* pixels) {
    if (setjmp(s.jump)) return false;
    jpeg_start_decompress(&s.cinfo);
    const JDIMENSION w = s.cinfo.output_width;
    while (s.cinfo.output_scanline < s.cinfo.output_height) {
        uint32_t* row = pixels + size_t(s.cinfo.output_scanline) * w;
        JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(row)};
        if (jpeg_read_scanlines(&s.cinfo, rows, 1) != 1) return false;
        if (s.cinfo.out_color_space == JCS_CMYK) {
            // Adobe writes CMYK inverted: each byte is 255 - ink.
            const uint8_t* b = reinterpret_cast<const uint8_t*>(row);
            for (JDIMENSION x = 0; x < w; ++x, b += 4) {
                const unsigned k = b[3];
                row[x] = 0xff000000u | ((b[0] * k / 255) << 16) | ((b[1] * k / 255) << 8) |
                         (b[2] * k / 255);
            }
        }
    }
    jpeg_finish_decompress(&s.cinfo);
    return true;
}

}  // namespace

std::string decode::jpeg(const uint8_t* data, size_t size, Bitmap& out) {
    JpegState s;
    s.cinfo.err = jpeg_std_error(&s.err);
    s.err.error_exit = onErrorExit;
    s.err.emit_message = onMessage;
    s.progress.progress_monitor = onProgress;
    std::string why;
    if (!readHeader(s, data, size)) {
        why = s.message[0] ? s.message : "JPEG: bad header";
    } else if (why = checkSize(s.cinfo.output_width, s.cinfo.output_height); why.empty()) {
        Bitmap bitmap{int(s.cinfo.output_width), int(s.cinfo.output_height)};
        if (readRows(s, bitmap.data()))
            out = std::move(bitmap);
        else
            why = s.message[0] ? s.message : "JPEG: data truncated";
    }
    jpeg_destroy_decompress(&s.cinfo);
    return why;
}

}  // namespace plat
