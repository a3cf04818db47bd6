// Block copies: plain, stretched (nearest neighbour, as GDI's COLORONCOLOR), 8-bit
// palettised DIBs and alpha blending.
#include <cstring>
#include <vector>

#include "platform/Dc.h"
#include "platform/DcRaster.h"

namespace plat {

namespace {

// Source coordinate of destination step i when n source pixels map onto d destination
// pixels: the source pixel under the centre of the destination pixel.
inline int sourceIndex(int i, int n, int d) {
    return int((2LL * i + 1) * n / (2LL * d));
}

// Shared loop of the stretched copies. `put(dstRow, x, srcY, srcX)` writes one pixel; only
// destination pixels inside the clip whose source lies inside the source are visited.
template <typename Put>
void stretchLoop(Bitmap& target, const Rect& clip, int dx, int dy, int dw, int dh, int srcW,
                 int srcH, int sx, int sy, int sw, int sh, Put put) {
    using raster::clampCoord;
    dx = clampCoord(dx), dy = clampCoord(dy), dw = clampCoord(dw), dh = clampCoord(dh);
    sx = clampCoord(sx), sy = clampCoord(sy), sw = clampCoord(sw), sh = clampCoord(sh);
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || srcW <= 0 || srcH <= 0) return;
    const Rect dst = Rect{dx, dy, dx + dw, dy + dh}.intersect(clip);
    if (dst.isEmpty()) return;
    std::vector<int> cols;
    cols.reserve(size_t(dst.width()));
    for (int x = dst.left; x < dst.right; ++x) cols.push_back(sx + sourceIndex(x - dx, sw, dw));
    for (int y = dst.top; y < dst.bottom; ++y) {
        const int srcY = sy + sourceIndex(y - dy, sh, dh);
        if (srcY < 0 || srcY >= srcH) continue;
        uint32_t* row = target.row(y);
        for (int x = dst.left; x < dst.right; ++x) {
            const int srcX = cols[size_t(x - dst.left)];
            if (srcX >= 0 && srcX < srcW) put(row, x, srcY, srcX);
        }
    }
}

}  // namespace

void Dc::bitBlt(int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy) {
    if (!target_ || w <= 0 || h <= 0) return;
    using raster::clampCoord;
    dx = clampCoord(dx), dy = clampCoord(dy), w = clampCoord(w), h = clampCoord(h);
    sx = clampCoord(sx), sy = clampCoord(sy);
    // Cut the source rectangle to the source, then the destination to the clip.
    Rect s = Rect{sx, sy, sx + w, sy + h}.intersect(Rect{0, 0, src.width(), src.height()});
    if (s.isEmpty()) return;
    Rect d{dx + (s.left - sx), dy + (s.top - sy), 0, 0};
    d.right = d.left + s.width(), d.bottom = d.top + s.height();
    const Rect c = d.intersect(clip_);
    if (c.isEmpty()) return;
    addTouched(c);
    const int offX = s.left - d.left, offY = s.top - d.top;
    const size_t bytes = size_t(c.width()) * sizeof(uint32_t);
    // Copying within one bitmap (scrolling) must not read rows it has already written.
    const bool reverse = &src == target_ && offY < 0;
    for (int i = 0; i < c.height(); ++i) {
        const int y = reverse ? c.bottom - 1 - i : c.top + i;
        std::memmove(target_->row(y) + c.left, src.row(y + offY) + c.left + offX, bytes);
    }
}

void Dc::stretchBlt(int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy, int sw,
                    int sh) {
    if (!target_) return;
    if (dw == sw && dh == sh) return bitBlt(dx, dy, dw, dh, src, sx, sy);
    touchCopy(dx, dy, dw, dh);
    const Bitmap copy = &src == target_ ? src : Bitmap();
    const Bitmap& from = &src == target_ ? copy : src;
    stretchLoop(*target_, clip_, dx, dy, dw, dh, from.width(), from.height(), sx, sy, sw, sh,
                [&](uint32_t* row, int x, int srcY, int srcX) { row[x] = from.row(srcY)[srcX]; });
}

void Dc::stretchDib8(int dx, int dy, int dw, int dh, const uint8_t* pixels, int srcWidth,
                     int srcHeight, bool bottomUp, const PaletteEntry* palette, int paletteSize,
                     int sx, int sy, int sw, int sh) {
    if (!target_ || !pixels || srcWidth <= 0 || srcHeight <= 0) return;
    uint32_t lut[256];
    for (int i = 0; i < 256; ++i) {
        const bool known = palette && i < paletteSize;
        lut[i] = known ? 0xff000000u | (uint32_t(palette[i].red) << 16) |
                             (uint32_t(palette[i].green) << 8) | palette[i].blue
                       : 0xff000000u;
    }
    touchCopy(dx, dy, dw, dh);
    const size_t stride = (size_t(srcWidth) + 3) & ~size_t(3);
    stretchLoop(*target_, clip_, dx, dy, dw, dh, srcWidth, srcHeight, sx, sy, sw, sh,
                [&](uint32_t* row, int x, int srcY, int srcX) {
                    const int line = bottomUp ? srcHeight - 1 - srcY : srcY;
                    row[x] = lut[pixels[size_t(line) * stride + size_t(srcX)]];
                });
}

void Dc::alphaBlend(int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy, int sw,
                    int sh) {
    if (!target_ || &src == target_) return;
    touchCopy(dx, dy, dw, dh);
    stretchLoop(*target_, clip_, dx, dy, dw, dh, src.width(), src.height(), sx, sy, sw, sh,
                [&](uint32_t* row, int x, int srcY, int srcX) {
                    const uint32_t p = src.row(srcY)[srcX];
                    raster::blendPixel(row[x], p, p >> 24);
                });
}

}  // namespace plat
