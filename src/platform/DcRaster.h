// Pixel-level helpers shared by the Dc implementation files: clipped fills and blending.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Gdi.h"

namespace plat::raster {

// dst over which src is laid with coverage alpha (0..255); the result is opaque.
inline uint32_t blend(uint32_t dst, uint32_t src, unsigned alpha) {
    const unsigned a = alpha + (alpha >> 7);  // 0..256, so 255 gives src exactly
    const uint32_t rb = ((src & 0xff00ffu) * a + (dst & 0xff00ffu) * (256 - a)) >> 8;
    const uint32_t g = ((src & 0x00ff00u) * a + (dst & 0x00ff00u) * (256 - a)) >> 8;
    return 0xff000000u | (rb & 0xff00ffu) | (g & 0x00ff00u);
}

#if defined(__SSE2__)
// Four pixels in 16-bit lanes: c = (s * a + d * (256 - a)) >> 8 per channel, with
// a = coverage + (coverage >> 7), which never leaves 16 bits; pixels without coverage keep
// their value (their alpha included).
inline __m128i blendFour(__m128i dst, uint32_t four, __m128i src) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(256);
    const __m128i cover = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(four)), zero);
    __m128i a = _mm_unpacklo_epi16(cover, cover);  // each coverage twice
    a = _mm_add_epi16(a, _mm_srli_epi16(a, 7));
    const __m128i aLow = _mm_shuffle_epi32(a, _MM_SHUFFLE(1, 1, 0, 0));
    const __m128i aHigh = _mm_shuffle_epi32(a, _MM_SHUFFLE(3, 3, 2, 2));
    const __m128i dLow = _mm_unpacklo_epi8(dst, zero), dHigh = _mm_unpackhi_epi8(dst, zero);
    const __m128i low = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(src, aLow), _mm_mullo_epi16(dLow, _mm_sub_epi16(full, aLow))),
        8);
    const __m128i high =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(src, aHigh),
                                     _mm_mullo_epi16(dHigh, _mm_sub_epi16(full, aHigh))),
                       8);
    const __m128i blended =
        _mm_or_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(int(0xff000000u)));
    const __m128i none = _mm_cmpeq_epi32(_mm_unpacklo_epi16(cover, zero), zero);
    return _mm_or_si128(_mm_and_si128(none, dst), _mm_andnot_si128(none, blended));
}
#endif

// One pixel of a span: coverage 0 leaves it, 255 replaces it, anything between blends.
inline void blendPixel(uint32_t& dst, uint32_t px, unsigned a) {
    if (a == 0xff)
        dst = px;
    else if (a)
        dst = blend(dst, px, a);
}

// Lays `px` (opaque) over n pixels of a row with the coverage of each (a glyph's row): 0
// leaves the pixel, 255 replaces it, anything between blends as `blend` does, to the bit.
inline void blendSpan(uint32_t* row, const uint8_t* coverage, int n, uint32_t px) {
#if defined(__SSE2__)
    const __m128i src = _mm_unpacklo_epi8(_mm_set1_epi32(int(px)), _mm_setzero_si128());
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        uint32_t four;
        std::memcpy(&four, coverage + x, 4);
        if (four == 0) continue;
        __m128i* out = reinterpret_cast<__m128i*>(row + x);
        if (four == 0xffffffffu)
            _mm_storeu_si128(out, _mm_set1_epi32(int(px)));
        else
            _mm_storeu_si128(out, blendFour(_mm_loadu_si128(out), four, src));
    }
    if (x + 2 <= n) {  // two more pixels in the low half
        const uint32_t two = uint32_t(coverage[x]) | uint32_t(coverage[x + 1]) << 8;
        if (two) {
            __m128i* out = reinterpret_cast<__m128i*>(row + x);
            _mm_storel_epi64(out, blendFour(_mm_loadl_epi64(out), two, src));
        }
        x += 2;
    }
    if (x < n) blendPixel(row[x], px, coverage[x]);
#else
    for (int x = 0; x < n; ++x) blendPixel(row[x], px, coverage[x]);
#endif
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
