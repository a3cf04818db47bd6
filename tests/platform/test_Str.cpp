/*
 * Checks the UTF-16 string helpers: printf-like formatting, conversion to and from UTF-8 and
 * Latin-1, trimming, case handling, replacing and number parsing. Most tests walk a table of
 * inputs and expected results and name the failing input in the message. The formatting tables
 * call formatArgs with a ready list of arguments, while other tests go through the variadic
 * format. A recurring rule is that odd input gives a defined result, such as zero, a clamped
 * number or a replacement character, and not an error.
 */
#include "platform/Str.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

using plat::WString;

namespace {

struct FormatCase {
    const char16_t* fmt;
    std::vector<plat::FormatArg> args;
    const char16_t* expected;
};

// Failure messages print as readable UTF-8 this way, not as lists of UTF-16 units.
std::string show(const WString& s) {
    return plat::toUtf8(s);
}

TEST(StrFormat, FlagsWidthPrecisionAndConversions) {
    const WString name = u"cli-font";
    // A %u takes -1 as 32 bits, giving 4294967295, while %llx keeps all 64. Width and precision
    // count characters, not bytes. Ties follow the stored double: 2.5 is exact and goes to the
    // even 2, 0.005 lies just above the half and gives 0.01, 1.005 just below and gives 1.00. A
    // negative * width aligns left. Unknown conversions are copied and use no argument, so "%n%d"
    // with 9 gives "%n9".
    const FormatCase cases[] = {
        {u"%d", {42}, u"42"},
        {u"%d", {-7}, u"-7"},
        {u"%5d|%-5d|%05d", {12, 12, 12}, u"   12|12   |00012"},
        {u"%+d % d", {3, 3}, u"+3  3"},
        {u"%.3d", {7}, u"007"},
        {u"%03u", {5u}, u"005"},
        {u"%03u", {1234u}, u"1234"},
        {u"%u", {-1}, u"4294967295"},
        {u"%x %X %#x %o", {255, 255, 255, 8}, u"ff FF 0xff 10"},
        {u"%llx", {-1LL}, u"ffffffffffffffff"},
        {u"%I64d %ld %hd", {10000000000LL, 5L, 6}, u"10000000000 5 6"},
        {u"%.2f万", {12345.678}, u"12345.68万"},
        {u"%.2fK", {0.005}, u"0.01K"},
        {u"%8.3f|%-8.1f|", {3.14159, 2.0}, u"   3.142|2.0     |"},
        {u"%e %g %G", {1234.5, 0.0001, 1e20}, u"1.234500e+03 0.0001 1E+20"},
        {u"%.0f %.1f", {2.5, -0.05}, u"2 -0.1"},
        {u"%s = %s", {name, u"宋体"}, u"cli-font = 宋体"},
        {u"[%6s][%-6s][%.2s]", {u"涨跌", u"ab", u"中文字"}, u"[    涨跌][ab    ][中文]"},
        {u"%c%c", {char16_t(u'股'), 65}, u"股A"},
        {u"%S", {u"wide"}, u"wide"},
        {u"%*d|%-*d|%.*f", {4, 1, 3, 2, 2, 1.005}, u"   1|2  |1.00"},
        {u"%*d", {-4, 1}, u"1   "},
        {u"100%%", {}, u"100%"},
        {u"[%[ %]", {}, u"[%[ %]"},
        {u"end %", {}, u"end %"},
        {u"%n%d", {9}, u"%n9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(plat::formatArgs(c.fmt, c.args)), show(c.expected)) << show(c.fmt);
}

TEST(StrFormat, MissingAndMismatchedArgumentsNeverFail) {
    // A missing argument counts as zero or empty text. A value of another kind is converted:
    // doubles lose their fraction towards zero, NaN becomes 0, 1e300 stops at the largest 64-bit
    // number, and text is read up to the first character that does not fit, so "  -12abc" gives
    // -12.
    const FormatCase cases[] = {
        {u"%d|%s|%5.1f|%c", {}, u"0||  0.0|"},
        {u"%d", {3.99}, u"3"},
        {u"%d", {-3.99}, u"-3"},
        {u"%d", {std::nan("")}, u"0"},
        {u"%d", {1e300}, u"9223372036854775807"},
        {u"%f", {2}, u"2.000000"},
        {u"%s", {17}, u"17"},
        {u"%s", {17u}, u"17"},
        {u"%s", {1.5}, u"1.5"},
        {u"%d", {u"  -12abc"}, u"-12"},
        {u"%.1f", {u"3.25"}, u"3.2"},
        {u"%c", {u"xyz"}, u"x"},
        {u"%d %d", {1}, u"1 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(plat::formatArgs(c.fmt, c.args)), show(c.expected)) << show(c.fmt);
}

// Plain "%d" and "%.Nf" take a faster path than the C library; they must agree with it.
TEST(StrFormat, FastPathsAgreeWithPrintf) {
    // Picked for rounding and size: decimals such as 2.675 that no double holds exactly, negative
    // zero, and magnitudes beyond any integer type.
    const double values[] = {0.0,
                             -0.0,
                             0.005,
                             0.015,
                             2.675,
                             1.005,
                             12345.678,
                             -99.995,
                             1e-7,
                             123456789.125,
                             1e22,
                             1e300,
                             -1.7976931348623157e308};
    for (double v : values) {
        for (int p = 0; p <= 8; ++p) {
            // Large enough for the longest case: a sign, 309 digits, the point and 8 decimals make
            // 319 characters.
            char expected[512];
            std::snprintf(expected, sizeof expected, "%.*f", p, v);
            // The inner call builds the format itself: with p = 2, "%%.%df" becomes "%.2f".
            EXPECT_EQ(plat::toUtf8(plat::format(plat::format(u"%%.%df", p), v)), expected);
        }
        char expected[512];
        std::snprintf(expected, sizeof expected, "%f", v);
        EXPECT_EQ(plat::toUtf8(plat::format(u"%f", v)), expected);
    }
    // The smallest long long has no positive counterpart, so code that simply negates the value
    // would overflow on it.
    for (long long v : {0LL, -1LL, 42LL, std::numeric_limits<long long>::min()})
        EXPECT_EQ(plat::toUtf8(plat::format(u"%d", v)), std::to_string(v));
}

TEST(StrFormat, HugeWidthIsClampedAndLongOutputIsComplete) {
    const WString w = plat::format(u"%999999999d", 1);
    // The limit keeps a hostile or mistyped width from using up memory, yet the digit must still
    // stand at the end of the padding.
    EXPECT_LE(w.size(), 5000u);
    EXPECT_EQ(w.back(), u'1');
    const WString big = plat::format(u"%.3f", 1e300);
    // 1e300 has 301 digits before the point, and ".000" adds 4, so a fixed short buffer would cut
    // the result.
    EXPECT_EQ(big.size(), 301u + 4u);
    EXPECT_EQ(big.substr(big.size() - 4), u".000");
}

TEST(StrFormat, VariadicFrontEndTakesTheSystemTypes) {
    size_t count = 3;
    short small = -2;
    // The short must keep its sign, size_t must fit %u, and true prints as 1.
    EXPECT_EQ(plat::format(u"%d-%u-%d-%s", small, count, true, WString(u"x")), u"-2-3-1-x");
    EXPECT_EQ(plat::format(u"plain"), u"plain");
}

TEST(StrUtf8, RoundTripsChineseAndSupplementaryText) {
    const WString text = u"上证指数 +1.5% \U0001F600";
    const std::string utf8 = plat::toUtf8(text);
    // The last character is a surrogate pair in UTF-16 and must become one four-byte sequence, not
    // two of three bytes.
    EXPECT_EQ(utf8, "上证指数 +1.5% \xF0\x9F\x98\x80");
    EXPECT_EQ(plat::fromUtf8(utf8), text);
}

TEST(StrUtf8, MalformedInputGivesOneReplacementPerBadSequence) {
    // A good start that breaks off counts once: E4 B8 gives one replacement. Bytes that can never
    // form a valid character count one by one, so ED A0 80 gives three. Decoding resumes at the
    // next byte, which is why the z survives. The row with a zero byte passes its length, as a
    // plain literal would end there.
    struct Case {
        std::string in;
        WString out;
    } cases[] = {
        {"a\x80z", u"a\uFFFDz"},                            // stray continuation byte
        {"\xE4\xB8", u"\uFFFD"},                            // truncated at the end
        {"\xE4\xB8z", u"\uFFFDz"},                          // truncated before ASCII
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong lead bytes are never valid
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},            // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xFF", u"\uFFFD"},
        {std::string("a\0b", 3), WString(u"a\0b", 3)},
        {"", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::fromUtf8(c.in), c.out) << c.in;
}

TEST(StrUtf8, LoneSurrogatesBecomeReplacement) {
    EXPECT_EQ(plat::toUtf8(WString(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    // The expected text is split because "\xBDa" would be read as one longer hex escape.
    EXPECT_EQ(plat::toUtf8(WString{char16_t(0xDC00), u'a'}),
              "\xEF\xBF\xBD"
              "a");
    // The first high surrogate has no partner and is replaced; the second still has to pair with
    // the low one after it.
    EXPECT_EQ(plat::toUtf8(WString{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)}),
              "\xEF\xBF\xBD\xF0\x9F\x98\x80");
}

TEST(StrLatin1, MapsBytesOneToOne) {
    EXPECT_EQ(plat::fromLatin1("A\xE9\xFF"), (WString{u'A', char16_t(0xE9), char16_t(0xFF)}));
    // Only the low byte survives the way back: U+4E2D becomes 2D, a hyphen.
    EXPECT_EQ(plat::toLatin1(u"A\u4E2D"), std::string("A\x2D"));
}

TEST(StrTrim, RemovesBlanksTabsAndLineEndsOnly) {
    EXPECT_EQ(plat::trim(u" \t\r\n 中 文 \n"), u"中 文");
    EXPECT_EQ(plat::trimLeft(u"  a  "), u"a  ");
    EXPECT_EQ(plat::trimRight(u"  a  "), u"  a");
    EXPECT_EQ(plat::trim(u"   "), u"");
    // U+3000, the wide Chinese space, is content here and stays.
    EXPECT_EQ(plat::trim(u"\u3000x\u3000"), u"\u3000x\u3000");
}

TEST(StrCase, AsciiLettersOnly) {
    EXPECT_EQ(plat::toUpperAscii(u"qdml://Ab中é"), u"QDML://AB中é");
    EXPECT_EQ(plat::toLowerAscii(u"SYS-CurHost"), u"sys-curhost");
    EXPECT_TRUE(plat::equalsNoCase(u"Forward", u"FORWARD"));
    EXPECT_FALSE(plat::equalsNoCase(u"a", u"ab"));
    // 0x0141 and 0x0041 share their low byte; they must stay different.
    EXPECT_FALSE(plat::equalsNoCase(u"\u0141", u"A"));
    EXPECT_EQ(plat::findNoCase(u"abc#SYSTEM.x", u"#system."), 3u);
    // The third argument is where the search starts. At 3, the end of "abc", only empty text is
    // found; past the end, nothing is.
    EXPECT_EQ(plat::findNoCase(u"abc", u"C", 3), WString::npos);
    EXPECT_EQ(plat::findNoCase(u"abc", u"", 3), 3u);
    EXPECT_EQ(plat::findNoCase(u"abc", u"x", 99), WString::npos);
}

TEST(StrReplace, ReplacesEveryOccurrence) {
    WString s = u"a%3Db%3D%3D";
    EXPECT_EQ(plat::replaceAll(s, u"%3D", u"="), 3);
    EXPECT_EQ(s, u"a=b==");
    // Empty search text matches nothing. Treating it as a match at every position would never
    // finish.
    EXPECT_EQ(plat::replaceAll(s, u"", u"x"), 0);
    EXPECT_EQ(plat::replaceAll(s, u"zz", u"x"), 0);
    WString t = u"aaa";
    // Inserted text is not searched again, otherwise replacing "a" by "aa" would go on for ever.
    EXPECT_EQ(plat::replaceAll(t, u"a", u"aa"), 3);
    EXPECT_EQ(t, u"aaaaaa");
}

TEST(StrNumbers, ToIntLikeTheRuntime) {
    // Values out of range stop at the nearest int limit instead of wrapping. A sign must touch its
    // digits, so "- 1" gives 0, and full-width digits do not count as digits.
    struct Case {
        const char16_t* in;
        int out;
    } cases[] = {
        {u"42", 42},
        {u"  -17x", -17},
        {u"+8", 8},
        {u"", 0},
        {u"abc", 0},
        {u"- 1", 0},
        {u"99999999999", std::numeric_limits<int>::max()},
        {u"-2147483648", std::numeric_limits<int>::min()},
        {u"-99999999999999999999", std::numeric_limits<int>::min()},
        {u"\t\n12", 12},
        {u"１２", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::toInt(c.in), c.out) << show(c.in);
}

TEST(StrNumbers, ToDoubleReadsTheLeadingDecimal) {
    // An exponent without digits is ignored, so "1e" is 1. The words inf and nan and hex notation,
    // which strtod would accept, are not numbers here: "0x10" gives just its leading 0.
    struct Case {
        const char16_t* in;
        double out;
    } cases[] = {
        {u"3.25", 3.25}, {u"  -0.5元", -0.5}, {u".5", 0.5},  {u"5.", 5.0},   {u"1e3", 1000.0},
        {u"1e", 1.0},    {u"2E-2x", 0.02},    {u"+7", 7.0},  {u"", 0.0},     {u".", 0.0},
        {u"-", 0.0},     {u"inf", 0.0},       {u"nan", 0.0}, {u"0x10", 0.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(plat::toDouble(c.in), c.out) << show(c.in);
    // Unlike toInt, overflow is not clamped to the largest finite value.
    EXPECT_TRUE(std::isinf(plat::toDouble(u"1e999")));
}

}  // namespace
