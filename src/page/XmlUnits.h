// Character classes of the XML reader and the searches of its scan. The document keeps its
// text followed by kSentinels and some room, so every search below stops at the end of the
// text at the latest without a bound; a result at or past the end means "not found".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace xmlunit {

enum : uint8_t {
    kSpace = 1,      // " \t\n\r"
    kDelimiter = 2,  // ends a bare token: the blanks and "<>=\\/?!"
    kQuote = 4,      // '"' and "'"
    kTagEnd = 8,     // "/", ">" and "?" end the attribute tokens of a start tag
    kNul = 16,       // the end of the text
};

inline constexpr std::array<uint8_t, 128> kClasses = [] {
    std::array<uint8_t, 128> table{};
    for (char c : std::string_view(" \t\n\r")) table[size_t(c)] |= kSpace;
    for (char c : std::string_view(" \t\n\r<>=\\/?!")) table[size_t(c)] |= kDelimiter;
    for (char c : std::string_view("/>?")) table[size_t(c)] |= kTagEnd;
    table[size_t('"')] = table[size_t('\'')] = kQuote;
    table[0] = kNul;
    return table;
}();

inline uint8_t classOf(char16_t c) {
    return c < 128 ? kClasses[c] : 0;
}
inline bool isWhitespace(char16_t c) {
    return classOf(c) & kSpace;
}
inline bool isDelimiter(char16_t c) {
    return classOf(c) & kDelimiter;
}
// A unit that begins a bare token of its own (not a delimiter, a quote or the end).
inline bool isNameUnit(char16_t c) {
    return classOf(c) == 0;
}

// What follows the text: the NUL that ends it, then one of each unit a search looks for.
inline constexpr char16_t kSentinels[] = {u'\0', u'<', u'>', u'"', u'\''};
// Units kept after the text: the sentinels and the reach of a block read from the last one.
inline constexpr size_t kPadding = 16;

#if defined(__SSE2__)
inline int firstUnit(int byteMask) {
    return __builtin_ctz(unsigned(byteMask)) >> 1;
}

template <typename Hit>
inline const char16_t* scanBlocks(const char16_t* p, Hit hit) {
    for (;; p += 8) {
        const int mask =
            _mm_movemask_epi8(hit(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
        if (mask) return p + firstUnit(mask);
    }
}
#endif

// The first a from p on.
inline const char16_t* find(const char16_t* p, char16_t a) {
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi16(short(a));
    return scanBlocks(p, [va](__m128i v) { return _mm_cmpeq_epi16(v, va); });
#else
    while (*p != a) ++p;
    return p;
#endif
}

// The first a or b from p on.
inline const char16_t* findEither(const char16_t* p, char16_t a, char16_t b) {
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi16(short(a)), vb = _mm_set1_epi16(short(b));
    return scanBlocks(p, [va, vb](__m128i v) {
        return _mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb));
    });
#else
    while (*p != a && *p != b) ++p;
    return p;
#endif
}

// The end of a bare token that goes on at p: the first delimiter or the NUL. Delimiters
// are below 0x40 but for "\\", so 8 units pass at once when none of them is such a unit.
inline const char16_t* bareEnd(const char16_t* p) {
#if defined(__SSE2__)
    const __m128i top = _mm_set1_epi16(0x3F), backslash = _mm_set1_epi16(u'\\');
    const __m128i zero = _mm_setzero_si128();
    for (;; p += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i low = _mm_cmpeq_epi16(_mm_subs_epu16(v, top), zero);
        int mask = _mm_movemask_epi8(_mm_or_si128(low, _mm_cmpeq_epi16(v, backslash)));
        while (mask) {
            const int i = firstUnit(mask);
            if (classOf(p[i]) & (kDelimiter | kNul)) return p + i;
            mask &= ~(3 << (2 * i));
        }
    }
#else
    while (!(classOf(*p) & (kDelimiter | kNul))) ++p;
    return p;
#endif
}

// n units at a and b are equal; names are short, a call to memcmp costs more.
inline bool sameUnits(const char16_t* a, const char16_t* b, int32_t n) {
    for (; n >= 4; n -= 4, a += 4, b += 4) {
        uint64_t x, y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y) return false;
    }
    for (; n > 0; --n)
        if (*a++ != *b++) return false;
    return true;
}

// The n units of a token at p match `name` when they are its beginning and it goes on with
// nothing, a blank, "=", "/" or "[". Case-sensitive.
inline bool matchesName(const char16_t* p, int32_t n, std::u16string_view name) {
    const int32_t length = int32_t(name.size());
    if (n > length) return false;
    if (n < length) {
        const char16_t following = name[size_t(n)];
        if (following != u'\0' && following != u' ' && following != u'=' && following != u'/' &&
            following != u'[')
            return false;
    }
    return sameUnits(p, name.data(), n);
}

// Whether the n units from p hold a. Reads whole blocks: p + n must lie within the text, whose
// padding covers the rest of the last block.
inline bool contains(const char16_t* p, int32_t n, char16_t a) {
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi16(short(a));
    for (;; p += 8, n -= 8) {
        const unsigned mask = unsigned(_mm_movemask_epi8(
            _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), va)));
        if (n <= 8) return n > 0 && (mask & ((1u << (2 * n)) - 1)) != 0;
        if (mask) return true;
    }
#else
    for (; n > 0; --n)
        if (*p++ == a) return true;
    return false;
#endif
}

}  // namespace xmlunit
