// Pixel-level helpers shared by the Dc implementation files: clipped fills and blending.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/Gdi.h"

namespace plat::raster {

// dst over which src is laid with coverage alpha (0..255); the result is opaque.
inline uint32_t blend(uint32_t dst, uint32_t src, unsigned alpha) {
    const unsigned a = alpha + (alpha >> 7);  // 0..256, so 255 gives src exactly
    const uint32_t rb = ((src & 0xff00ffu) * a + (dst & 0xff00ffu) * (256 - a)) >> 8;
    const uint32_t g = ((src & 0x00ff00u) * a + (dst & 0x00ff00u) * (256 - a)) >> 8;
    return 0xff000000u | (rb & 0xff00ffu) | (g & 0x00ff00u);
}

// Fills [x0, x1) of row y, clipped.
inline void fillSpan(Bitmap& b, const Rect& clip, int y, int x0, int x1, uint32_t px) {
    if (y < clip.top || y >= clip.bottom) return;
    if (x0 < clip.left) x0 = clip.left;
    if (x1 > clip.right) x1 = clip.right;
    if (x0 >= x1) return;
    uint32_t* row = b.row(y);
    std::fill(row + x0, row + x1, px);
}

// Fills the box, clipped: its first row, and the others as block copies of it (a fill of a
// whole screen is then a few hundred copies, also where loops are instrumented).
inline void fillBox(Bitmap& b, const Rect& clip, const Rect& box, uint32_t px) {
    const Rect r = box.intersect(clip);
    if (r.left >= r.right || r.top >= r.bottom) return;
    const size_t width = size_t(r.right - r.left);
    uint32_t* first = b.row(r.top) + r.left;
    std::fill(first, first + width, px);
    for (int y = r.top + 1; y < r.bottom; ++y)
        std::memcpy(b.row(y) + r.left, first, width * sizeof(uint32_t));
}

inline void plot(Bitmap& b, const Rect& clip, int x, int y, uint32_t px) {
    if (clip.contains(x, y)) b.row(y)[x] = px;
}

// Coordinates are clamped to +-2^24 on entry, far beyond any screen, so that sizes taken
// from a page or a server cannot make the arithmetic of a primitive overflow.
constexpr int kCoordLimit = 1 << 24;
inline int clampCoord(int v) {
    return std::clamp(v, -kCoordLimit, kCoordLimit);
}
inline Point clampPoint(Point p) {
    return Point{clampCoord(p.x), clampCoord(p.y)};
}
inline Rect clampRect(const Rect& r) {
    return Rect{clampCoord(r.left), clampCoord(r.top), clampCoord(r.right), clampCoord(r.bottom)};
}

// A rectangle with its corners in any order, made right/bottom exclusive, clamped.
inline Rect normalized(int left, int top, int right, int bottom) {
    left = clampCoord(left), top = clampCoord(top), right = clampCoord(right);
    bottom = clampCoord(bottom);
    return Rect{std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
}

}  // namespace plat::raster
