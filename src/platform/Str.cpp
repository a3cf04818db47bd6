// UTF conversions, trimming, ASCII case helpers and number parsing over UTF-16 text.
#include "platform/Str.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include <locale.h>

namespace plat {

namespace {

// Stands in for malformed input in both directions, UTF-8 to UTF-16 and back.
constexpr char16_t kReplacement = 0xFFFD;

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Above U+FFFF the value is split into two 10-bit halves. U+1F600 less 0x10000 is 0xF600, giving
// 0xD83D and 0xDE00.
void appendCodePoint(WString& out, uint32_t cp) {
    if (cp < 0x10000) {
        out.push_back(char16_t(cp));
    } else {
        cp -= 0x10000;
        out.push_back(char16_t(0xD800 + (cp >> 10)));
        out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    }
}

// The lead byte marks the length and each following byte carries six bits: U+20AC becomes E2 82
// AC. Surrogates are not checked here; toUtf8 replaces lone ones first.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

bool isTrimmed(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}
// Wider than isTrimmed: the range also takes vertical tab and form feed. The number parsers use
// this one, the trim functions the other.
bool isCrtSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

}  // namespace

// Reads the lead byte, then up to three continuation bytes. The index moves at least one byte on
// every call, so a caller looping over malformed text still reaches the end.
uint32_t decodeUtf8(std::string_view s, size_t& i) {
    const uint8_t c = uint8_t(s[i++]);
    if (c < 0x80) return c;
    int need = 0;
    uint32_t cp = 0;
    // These bounds apply to the next continuation byte. Some lead bytes narrow them for the first
    // one, which rejects overlong forms, surrogates and values above U+10FFFF without a check at
    // the end.
    uint8_t lo = 0x80, hi = 0xBF;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF) {
        need = 1, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 2, cp = c & 0x0F;
        if (c == 0xE0) lo = 0xA0;  // overlong
        if (c == 0xED) hi = 0x9F;  // encoded surrogate
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 3, cp = c & 0x07;
        if (c == 0xF0) lo = 0x90;  // overlong
        if (c == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
        return kReplacement;
    }
    for (int k = 0; k < need; ++k) {
        if (i >= s.size()) return kReplacement;
        const uint8_t b = uint8_t(s[i]);
        // The offending byte is not consumed, so it is read again as a possible lead byte: E2 82
        // 41 gives one U+FFFD and then "A".
        if (b < lo || b > hi) return kReplacement;
        lo = 0x80, hi = 0xBF;
        cp = (cp << 6) | (b & 0x3F);
        ++i;
    }
    return cp;
}

WString fromUtf8(std::string_view utf8) {
    WString out;
    // Enough for any input, since no sequence yields more UTF-16 units than it has bytes; four
    // bytes give two units.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) appendCodePoint(out, decodeUtf8(utf8, i));
    return out;
}

std::string toUtf8(WStringView text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // The reverse of appendCodePoint: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200,
            // which is 0x1F600. The extra step of i then skips the low half.
            appendUtf8(out, 0x10000 + ((uint32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

WString fromLatin1(std::string_view bytes) {
    WString out(bytes.size(), u'\0');
    // Without the unsigned cast, a signed char would turn byte 0xE9 into 0xFFE9.
    for (size_t i = 0; i < bytes.size(); ++i) out[i] = char16_t(uint8_t(bytes[i]));
    return out;
}

std::string toLatin1(WStringView text) {
    std::string out(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) out[i] = char(text[i] & 0xFF);
    return out;
}

WString trimLeft(WStringView s) {
    size_t b = 0;
    while (b < s.size() && isTrimmed(s[b])) ++b;
    return WString(s.substr(b));
}

WString trimRight(WStringView s) {
    size_t e = s.size();
    while (e > 0 && isTrimmed(s[e - 1])) --e;
    return WString(s.substr(0, e));
}

// The second loop stops at b, so text made up only of blanks gives an empty view. The result
// points into the caller's characters and must not outlive them.
WStringView trimView(WStringView s) {
    size_t b = 0, e = s.size();
    while (b < e && isTrimmed(s[b])) ++b;
    while (e > b && isTrimmed(s[e - 1])) --e;
    return s.substr(b, e - b);
}

WString trim(WStringView s) {
    return WString(trimView(s));
}

char16_t toUpperAscii(char16_t c) {
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}
char16_t toLowerAscii(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

WString toUpperAscii(WStringView s) {
    WString out(s);
    for (auto& c : out) c = toUpperAscii(c);
    return out;
}

WString toLowerAscii(WStringView s) {
    WString out(s);
    for (auto& c : out) c = toLowerAscii(c);
    return out;
}

bool equalsNoCase(WStringView a, WStringView b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (toLowerAscii(a[i]) != toLowerAscii(b[i])) return false;
    return true;
}

size_t findNoCase(WStringView haystack, WStringView needle, size_t from) {
    // The order matters: testing from first keeps the unsigned subtraction from wrapping. An empty
    // needle passes and matches at from, even at the very end.
    if (from > haystack.size() || needle.size() > haystack.size() - from) return WString::npos;
    const size_t last = haystack.size() - needle.size();
    for (size_t i = from; i <= last; ++i)
        if (equalsNoCase(haystack.substr(i, needle.size()), needle)) return i;
    return WString::npos;
}

int replaceAll(WString& s, WStringView from, WStringView to) {
    // An empty pattern would match without advancing, and the loop below would never finish.
    if (from.empty()) return 0;
    int count = 0;
    size_t pos = s.find(from);
    if (pos == WString::npos) return 0;
    WString out;
    out.reserve(s.size());
    size_t start = 0;
    // The search continues in the old text after each match, so inserted text is not searched
    // again and matches do not overlap: replacing "aa" by "b" in "aaa" gives "ba" and a count of
    // 1. Since s changes only at the end, from and to may be views into it.
    for (; pos != WString::npos; pos = s.find(from, start), ++count) {
        out.append(s, start, pos - start);
        out.append(to);
        start = pos + from.size();
    }
    out.append(s, start, WString::npos);
    s = std::move(out);
    return count;
}

int toInt(WStringView s) {
    size_t i = 0;
    while (i < s.size() && isCrtSpace(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    long long v = 0;
    // One more than the largest int, which is also the magnitude of the smallest. Clamping after
    // each digit keeps v * 10 from overflowing however long the number is; "2147483648" gives the
    // largest int and "-2147483648" the smallest.
    constexpr long long kLimit = 1LL + std::numeric_limits<int>::max();
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
        v = v * 10 + (s[i] - u'0');
        if (v > kLimit) v = kLimit;
    }
    if (negative) return v >= kLimit ? std::numeric_limits<int>::min() : int(-v);
    return v >= kLimit ? std::numeric_limits<int>::max() : int(v);
}

double toDouble(WStringView s) {
    // Only the decimal forms are taken (no "inf", "nan" or hexadecimal), like the old
    // device run-time; the scanned ASCII part is converted in the "C" locale.
    size_t i = 0;
    while (i < s.size() && isCrtSpace(s[i])) ++i;
    std::string ascii;
    // Copies a run of digits to ascii, moves the index past it and returns its length, which tells
    // the caller whether there were any.
    auto digits = [&](size_t& j) {
        size_t n = 0;
        for (; j < s.size() && s[j] >= u'0' && s[j] <= u'9'; ++j, ++n) ascii.push_back(char(s[j]));
        return n;
    };
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ascii.push_back(char(s[i++]));
    size_t mantissa = digits(i);
    if (i < s.size() && s[i] == u'.') {
        ascii.push_back('.');
        ++i;
        mantissa += digits(i);
    }
    // Digits on either side of the point count, so "5." and ".5" are numbers while "." and "-"
    // give 0.0.
    if (mantissa == 0) return 0.0;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        // The exponent is scanned with its own index and undone if no digit follows: "2e+" is cut
        // back to "2" and gives 2.0.
        size_t j = i + 1;
        const size_t keep = ascii.size();
        ascii.push_back('e');
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) ascii.push_back(char(s[j++]));
        if (digits(j) == 0) ascii.resize(keep);
    }
    // Created once and kept for the life of the process. It fixes the decimal point as "."
    // whatever locale the program has set.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(ascii.c_str(), nullptr, cLocale);
}

long long FormatArg::asInt() const {
    switch (kind_) {
        case Kind::Int:
            return i_;
        case Kind::UInt:
        case Kind::Char:
            return static_cast<long long>(u_);
        case Kind::Str:
            // Text goes through toInt, so it saturates at the range of int, not of long long.
            return toInt(s_);
        case Kind::Double:
            // Converting NaN or an out-of-range double to an integer is undefined, so these cases
            // are settled before the cast. The bound is 2 to the power 63, one more than the
            // largest long long, hence the >= test.
            if (std::isnan(d_)) return 0;
            if (d_ >= 9.2233720368547758e18) return std::numeric_limits<long long>::max();
            if (d_ <= -9.2233720368547758e18) return std::numeric_limits<long long>::min();
            return static_cast<long long>(d_);
    }
    return 0;
}

unsigned long long FormatArg::asUInt() const {
    // Unsigned values are returned directly. Others pass through asInt, and a negative one wraps:
    // -1 becomes 18446744073709551615.
    if (kind_ == Kind::UInt || kind_ == Kind::Char) return u_;
    return static_cast<unsigned long long>(asInt());
}

double FormatArg::asDouble() const {
    switch (kind_) {
        case Kind::Int:
            return double(i_);
        case Kind::UInt:
        case Kind::Char:
            return double(u_);
        case Kind::Double:
            return d_;
        case Kind::Str:
            // Text keeps its fraction here: "2.5" gives 2.5, where asInt gives 2.
            return toDouble(s_);
    }
    return 0.0;
}

}  // namespace plat
