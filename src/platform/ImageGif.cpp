// First frame of a GIF with giflib, on a canvas of the logical screen size; pixels outside
// the frame and transparent pixels have alpha 0.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/ImageDecoders.h"

namespace plat {

namespace {

// Read cursor over the caller's buffer, which it does not own. pos never passes size, so size -
// pos cannot wrap.
struct GifSource {
    const uint8_t* data;
    size_t size, pos;
};

// Near the end of the data this returns fewer bytes than asked, down to 0; giflib takes the short
// count as a failed read.
int readGif(GifFileType* gif, GifByteType* out, int n) {
    auto* src = static_cast<GifSource*>(gif->UserData);
    if (n <= 0) return 0;
    const size_t take = std::min(size_t(n), src->size - src->pos);
    std::memcpy(out, src->data + src->pos, take);
    src->pos += take;
    return int(take);
}

struct FirstFrame {
    int transparent = -1;  // colour index shown as transparent, -1 none
};

// Reads records up to the first image descriptor; false at the end of data or on error.
bool seekFirstImage(GifFileType* gif, FirstFrame& frame) {
    GifRecordType type;
    do {
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return false;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) return false;
            // ext[0] is the block's length and its data start at ext[1], the flags. Bit 0 there
            // says that ext[4] holds a transparent index, so at least 4 data bytes are required
            // before it is read.
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4 && (ext[1] & 1))
                frame.transparent = ext[4];
            // The remaining sub-blocks have to be consumed, or the next record type would be read
            // from the middle of this extension.
            while (ext) {
                if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) return false;
            }
        } else if (type == TERMINATE_RECORD_TYPE) {
            return false;
        }
    } while (type != IMAGE_DESC_RECORD_TYPE);
    return DGifGetImageDesc(gif) != GIF_ERROR;
}

std::string decodeFrame(GifFileType* gif, const FirstFrame& frame, Bitmap& out) {
    const GifImageDesc& d = gif->Image;
    // The frame's own colour table wins over the one shared by the whole file.
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    if (!map || !map->Colors) return "GIF: no colour table";
    std::string why = decode::checkSize(d.Width, d.Height);
    if (!why.empty()) return why;
    // Without a logical screen size the canvas just reaches the frame's far edge: Left 10 and
    // Width 20 give 30.
    const int cw = gif->SWidth > 0 ? gif->SWidth : d.Left + d.Width;
    const int ch = gif->SHeight > 0 ? gif->SHeight : d.Top + d.Height;
    if (why = decode::checkSize(cw, ch); !why.empty()) return why;
    // One entry for every possible byte value, so no pixel index can read past the table. Indices
    // beyond the colour table become transparent, like the marked one.
    uint32_t lut[256];
    for (int i = 0; i < 256; ++i) {
        if (i == frame.transparent || i >= map->ColorCount) {
            lut[i] = 0;
        } else {
            const GifColorType& c = map->Colors[i];
            lut[i] = 0xff000000u | (uint32_t(c.Red) << 16) | (uint32_t(c.Green) << 8) | c.Blue;
        }
    }
    Bitmap canvas(cw, ch, 0);
    std::vector<GifPixelType> line(size_t(d.Width));
    // Interlaced rows arrive in four passes: every 8th from 0, every 8th from 4, every 4th
    // from 2, every 2nd from 1.
    static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    // With 10 interlaced rows the passes deliver 0 8, then 4, then 2 6, then 1 3 5 7 9.
    const int passes = d.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int step = d.Interlace ? kStep[pass] : 1;
        for (int r = d.Interlace ? kStart[pass] : 0; r < d.Height; r += step) {
            // Each row is decoded even when it falls outside the canvas, because the compressed
            // stream can only be read in order; skipping comes afterwards.
            if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR) return "GIF: data truncated";
            const int y = d.Top + r;
            if (y < 0 || y >= ch) continue;
            uint32_t* row = canvas.row(y);
            for (int x = 0; x < d.Width; ++x) {
                const int cx = d.Left + x;
                if (cx >= 0 && cx < cw) row[cx] = lut[line[size_t(x)]];
            }
        }
    }
    out = std::move(canvas);
    return {};
}

}  // namespace

std::string decode::gif(const uint8_t* data, size_t size, Bitmap& out) {
    // giflib keeps a pointer to this local through UserData, so gif must be closed before the
    // function returns. Both outcomes below pass through that close.
    GifSource src{data, size, 0};
    int err = 0;
    GifFileType* gif = DGifOpen(&src, readGif, &err);
    if (!gif) return "GIF: bad header";
    FirstFrame frame;
    std::string why = seekFirstImage(gif, frame) ? decodeFrame(gif, frame, out) : "GIF: no picture";
    DGifCloseFile(gif, &err);
    return why;
}

}  // namespace plat
