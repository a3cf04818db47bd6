#include "util/TextWrap.h"

#include <gtest/gtest.h>

#include "support/FixedFont.h"

using plat::WString;

namespace {

std::string show(plat::WStringView s) {
    return plat::toUtf8(s);
}

TEST(IndentText, IndentsEveryLineAndIsIdempotent) {
    struct Case {
        const char16_t* in;
        int indent;
        const char16_t* out;
    } cases[] = {
        {u"abc", 1, u"  abc"},
        {u"   abc", 2, u"    abc"},
        {u"a\tb\r\nc", 0, u"ab\nc"},
        {u"a\n   b", 1, u"  a\n  b"},
        {u"a\n\nb", 0, u"a\nb"},
        {u"a\n\nb", 1, u"  a\n  \n  b"},
        {u"\t a\n\t b", 1, u"  a\n  b"},
        {u"涨幅\n 跌幅", 1, u"  涨幅\n  跌幅"},
        {u"", 1, u"  "},
        {u"x", -3, u"x"},
    };
    for (const auto& c : cases) {
        WString text = c.in;
        indentText(text, c.indent);
        EXPECT_EQ(show(text), show(c.out)) << show(c.in);
        indentText(text, c.indent);
        EXPECT_EQ(show(text), show(c.out)) << "twice: " << show(c.in);
    }
}

struct WrapCase {
    const char16_t* text;
    int first, width, indent;
    WStringList lines;
    const char16_t* rewritten;  // the text after the call
};

// Latin units are 6 px wide, CJK units 12 px.
TEST(WrapText, BreaksBeforeTheCharacterThatReachesTheLimit) {
    const WrapCase cases[] = {
        {u"", 30, 30, 0, {}, u""},
        {u"  ab", 0, 0, 3, {u"  ab"}, u"  ab"},               // no widths: untouched
        {u"ab\ncd", 60, 60, 0, {u"ab\ncd"}, u"ab\ncd"},       // fits: one line, line feed kept
        {u"abcdef", 30, 30, 0, {u"abcd", u"ef"}, u"abcdef"},  // the 5th unit reaches 30
        {u"abcde", 30, 30, 0, {u"abcde"}, u"abcde"},          // exactly 30 still fits
        {u"abcdefghij", 18, 30, 0, {u"ab", u"cdef", u"ghij"}, u"abcdefghij"},
        {u"中文字符串", 24, 36, 0, {u"中", u"文字", u"符串"}, u"中文字符串"},
        {u"ab  \ncd", 30, 30, 0, {u"ab", u"cd"}, u"ab  \ncd"},
        // A line wrapped at a blank does not start with it (nor with the blanks after it).
        {u"abc def", 24, 24, 0, {u"abc", u"def"}, u"abc def"},
        {u"ab   cdefg", 24, 24, 0, {u"ab ", u"cde", u"fg"}, u"ab   cdefg"},
        {u"abc   ", 24, 24, 0, {u"abc"}, u"abc   "},  // no empty line of blanks
        {u"x\ny", 24, 100, 1, {u"  x", u"  y"}, u"  x\n  y"},
    };
    const FixedFont font;
    for (const auto& c : cases) {
        WString text = c.text;
        EXPECT_EQ(wrapText(text, font, c.first, c.width, c.indent), c.lines) << show(c.text);
        EXPECT_EQ(show(text), show(c.rewritten)) << show(c.text);
    }
}

TEST(WrapText, CharacterAsWideAsTheLineStandsAlone) {
    const FixedFont font;
    WString text = u"中a中";
    EXPECT_EQ(wrapText(text, font, 12, 12, 0), (WStringList{u"中", u"a", u"中"}));
    WString latin = u"abc";
    EXPECT_EQ(wrapText(latin, font, 6, 6, 0), (WStringList{u"a", u"b", u"c"}));
}

TEST(WrapText, TooWideCharacterEndsWrappingWithTheRestAsLastLine) {
    const FixedFont font;
    // The CJK unit (12 px) is wider than the 10 px lines: the rest is one line.
    WString text = u"abc中de  ";
    EXPECT_EQ(wrapText(text, font, 10, 10, 0), (WStringList{u"a", u"b", u"c中de"}));
    // A first line too narrow for the first character moves to the line width.
    WString narrow = u"中中中";
    EXPECT_EQ(wrapText(narrow, font, 5, 30, 0), (WStringList{u"中中", u"中"}));
    // A non-positive line width after the first line ends wrapping there.
    WString rest = u"abcdef";
    EXPECT_EQ(wrapText(rest, font, 12, 0, 0), (WStringList{u"a", u"bcdef"}));
}

TEST(WrapText, ZeroWidthCharactersTerminate) {
    const FixedFont font(0, 0);
    WString text = u"abc";
    EXPECT_EQ(wrapText(text, font, 0, 1, 0), (WStringList{u"abc"}));
    WString more = u"abc";
    EXPECT_EQ(wrapText(more, font, -1, 1, 0), (WStringList{u"abc"}));
}

}  // namespace
