// Searches over UTF-16 text that look at 16 units at a time (SSE2, which every x86-64 has;
// elsewhere one unit at a time). The page parser and the markup repair spend most of their
// time finding the next "<", ">" or quote in long runs of text.
#pragma once

#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace unitscan {

#if defined(__SSE2__)
namespace detail {

inline __m128i load(const char16_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline int units(int byteMask) {
    return __builtin_ctz(unsigned(byteMask)) >> 1;
}

// The first of the next 8 units that `hit` marks, or -1.
template <typename Hit>
inline int firstHit(const char16_t* p, Hit hit) {
    const int mask = _mm_movemask_epi8(hit(load(p)));
    return mask ? units(mask) : -1;
}

template <typename Hit, typename Scalar>
inline const char16_t* find(const char16_t* p, const char16_t* end, Hit hit, Scalar scalar) {
    while (end - p >= 16) {
        const __m128i a = hit(load(p)), b = hit(load(p + 8));
        const int mask = _mm_movemask_epi8(_mm_or_si128(a, b));
        if (mask) {
            const int first = _mm_movemask_epi8(a);
            return first ? p + units(first) : p + 8 + units(_mm_movemask_epi8(b));
        }
        p += 16;
    }
    if (end - p >= 8) {
        if (const int at = firstHit(p, hit); at >= 0) return p + at;
        p += 8;
    }
    while (p < end && !scalar(*p)) ++p;
    return p;
}

}  // namespace detail
#endif

// The first unit equal to a in [p, end), else end.
inline const char16_t* find(const char16_t* p, const char16_t* end, char16_t a) {
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi16(short(a));
    return detail::find(
        p, end, [va](__m128i v) { return _mm_cmpeq_epi16(v, va); },
        [a](char16_t c) { return c == a; });
#else
    while (p < end && *p != a) ++p;
    return p;
#endif
}

// The first unit equal to a or b in [p, end), else end.
inline const char16_t* findEither(const char16_t* p, const char16_t* end, char16_t a, char16_t b) {
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi16(short(a)), vb = _mm_set1_epi16(short(b));
    return detail::find(
        p, end,
        [va, vb](__m128i v) {
            return _mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb));
        },
        [a, b](char16_t c) { return c == a || c == b; });
#else
    while (p < end && *p != a && *p != b) ++p;
    return p;
#endif
}

// The first unit in [p, end) for which isStop holds, where isStop holds only for units
// below 0x40 and for "\\" (the XML delimiters): 8 units are passed at a time when none of
// them is such a unit.
template <typename IsStop>
inline const char16_t* findLowStop(const char16_t* p, const char16_t* end, IsStop isStop) {
#if defined(__SSE2__)
    const __m128i below = _mm_set1_epi16(0x3F), backslash = _mm_set1_epi16(u'\\');
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 8) {
        const __m128i v = detail::load(p);
        const __m128i low = _mm_cmpeq_epi16(_mm_subs_epu16(v, below), zero);
        int mask = _mm_movemask_epi8(_mm_or_si128(low, _mm_cmpeq_epi16(v, backslash)));
        while (mask) {
            const int i = detail::units(mask);
            if (isStop(p[i])) return p + i;
            mask &= ~(3 << (2 * i));
        }
        p += 8;
    }
#endif
    while (p < end && !isStop(*p)) ++p;
    return p;
}

// The first place of `what` (not empty) in [p, end), else end.
inline const char16_t* findText(const char16_t* p, const char16_t* end, const char16_t* what,
                                size_t n) {
    while (size_t(end - p) >= n) {
        p = find(p, end - (n - 1), what[0]);
        if (size_t(end - p) < n) break;
        if (std::memcmp(p, what, n * sizeof(char16_t)) == 0) return p;
        ++p;
    }
    return end;
}

// Copies [src, src + n) to dst up to the first NUL unit; returns the units copied.
inline size_t copyUntilNul(const char16_t* src, size_t n, char16_t* dst) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; n - i >= 16; i += 16) {
        const __m128i a = detail::load(src + i), b = detail::load(src + i + 8);
        const __m128i nul = _mm_or_si128(_mm_cmpeq_epi16(a, zero), _mm_cmpeq_epi16(b, zero));
        if (_mm_movemask_epi8(nul)) break;  // the block of 8 below finds it
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 8), b);
    }
    for (; n - i >= 8; i += 8) {
        const __m128i v = detail::load(src + i);
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(v, zero));
        if (mask) {
            const size_t stop = i + size_t(detail::units(mask));
            std::memcpy(dst + i, src + i, (stop - i) * sizeof(char16_t));
            return stop;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
    }
#endif
    for (; i < n && src[i] != 0; ++i) dst[i] = src[i];
    return i;
}

}  // namespace unitscan
