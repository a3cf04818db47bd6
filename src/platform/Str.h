// CString-like helpers over UTF-16 text. The system's wide text is std::u16string; lengths
// and indices count UTF-16 code units, as the original's wide strings did.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace plat {

using WString = std::u16string;
using WStringView = std::u16string_view;

// Conversions between UTF-8 / ASCII byte text and UTF-16. Malformed UTF-8 gives U+FFFD
// for each bad sequence; lone surrogates in UTF-16 become U+FFFD in UTF-8.
WString fromUtf8(std::string_view utf8);
// The code point of the UTF-8 sequence at s[i] (i < size); i moves past the longest valid
// prefix, so that a bad sequence yields exactly one U+FFFD (the "maximal subpart" rule).
uint32_t decodeUtf8(std::string_view s, size_t& i);
std::string toUtf8(WStringView text);
// Each byte taken as one character (Latin-1); for literals and protocol text.
WString fromLatin1(std::string_view bytes);
// Low 8 bits of each unit; for protocol text known to be ASCII.
std::string toLatin1(WStringView text);

// Trimming of blanks, tabs, CR and LF (CString::Trim without arguments).
WString trim(WStringView s);
// The same trim as a view into `s`, for callers that only read the result.
WStringView trimView(WStringView s);
WString trimLeft(WStringView s);
WString trimRight(WStringView s);

// ASCII-only case mapping, as the system compares its keywords.
char16_t toUpperAscii(char16_t c);
char16_t toLowerAscii(char16_t c);
WString toUpperAscii(WStringView s);
WString toLowerAscii(WStringView s);
bool equalsNoCase(WStringView a, WStringView b);
// npos when absent. Case-insensitive for ASCII letters only.
size_t findNoCase(WStringView haystack, WStringView needle, size_t from = 0);

// Replaces every occurrence of `from` (non-empty) by `to`; returns the count.
int replaceAll(WString& s, WStringView from, WStringView to);

// _wtoi-like: optional blanks, optional sign, leading decimal digits; 0 when none.
// Saturates instead of overflowing.
int toInt(WStringView s);
// wcstod-like on the leading part; 0.0 when none.
double toDouble(WStringView s);

// One argument of format(); built implicitly from the types the system formats.
class FormatArg {
  public:
    enum class Kind { Int, UInt, Double, Str, Char };
    FormatArg(int v) : kind_(Kind::Int), i_(v) {}
    FormatArg(long v) : kind_(Kind::Int), i_(v) {}
    FormatArg(long long v) : kind_(Kind::Int), i_(v) {}
    FormatArg(unsigned v) : kind_(Kind::UInt), u_(v) {}
    FormatArg(unsigned long v) : kind_(Kind::UInt), u_(v) {}
    FormatArg(unsigned long long v) : kind_(Kind::UInt), u_(v) {}
    FormatArg(double v) : kind_(Kind::Double), d_(v) {}
    FormatArg(float v) : kind_(Kind::Double), d_(v) {}
    FormatArg(char16_t c) : kind_(Kind::Char), u_(c) {}
    FormatArg(const WString& s) : kind_(Kind::Str), s_(s) {}
    FormatArg(WStringView s) : kind_(Kind::Str), s_(s) {}
    FormatArg(const char16_t* s) : kind_(Kind::Str), s_(s ? WStringView(s) : WStringView()) {}

    Kind kind() const { return kind_; }
    long long asInt() const;
    unsigned long long asUInt() const;
    double asDouble() const;
    WStringView asStr() const { return s_; }

  private:
    Kind kind_;
    long long i_ = 0;
    unsigned long long u_ = 0;
    double d_ = 0;
    WStringView s_;
};

// printf-style formatting into UTF-16: flags "-+ 0#", width, precision (also "*" taken
// from the next argument), length modifiers ignored, conversions d i u x X o c s S f e E g G %.
// A missing argument formats as empty/0 and a mismatched kind is converted, never UB.
WString formatArgs(WStringView fmt, const std::vector<FormatArg>& args);

template <typename... Args>
WString format(WStringView fmt, const Args&... args) {
    return formatArgs(fmt, std::vector<FormatArg>{FormatArg(args)...});
}

}  // namespace plat
