/*
 * Checks the small text helpers: three ways of splitting, character class tests, comparisons that
 * ignore case, word and key names, and code page conversion. Nearly all of it is table driven,
 * with inputs printed as UTF-8 when a case fails. The tests share only the table type for
 * splitting and the printing helper, and no state passes between them.
 */
#include "util/TextUtils.h"

#include <gtest/gtest.h>

#include "platform/CodePage.h"

using plat::WString;

namespace {

struct SplitCase {
    const char16_t* text;
    // An empty list and a list holding one empty string are different results: no pieces at all,
    // or one piece without text.
    WStringList pieces;
};

std::string show(plat::WStringView s) {
    return plat::toUtf8(s);
}

// The number of pieces is the number of separators plus one, so "a||b" gives three and even empty
// text gives one empty piece.
TEST(SplitAtChar, KeepsEmptyPiecesAndUntrimmedText) {
    const SplitCase cases[] = {
        {u"", {u""}},
        {u"abc", {u"abc"}},
        {u"a|b", {u"a", u"b"}},
        {u"a||b", {u"a", u"", u"b"}},
        {u"a|", {u"a", u""}},
        {u"|", {u"", u""}},
        {u" 上证 | 深证 ", {u" 上证 ", u" 深证 "}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitAtChar(c.text, u'|'), c.pieces) << show(c.text);
}

// Trimming comes after splitting. Blank text therefore still gives one piece, trimmed to nothing,
// while only truly empty text gives no pieces.
TEST(SplitString, TrimsPiecesAndGivesNothingForEmptyText) {
    const SplitCase cases[] = {
        {u"a, b,|c", {u"a", u"b", u"|c"}},
        {u"", {}},
        {u"a,", {u"a", u""}},
        {u"  ", {u""}},
        {u",", {u"", u""}},
        {u" 600000 ,\t000001\n", {u"600000", u"000001"}},
        {u"中国,银行", {u"中国", u"银行"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitString(u",", c.text), c.pieces) << show(c.text);
        // The overload that takes a single character must agree with the one that takes a string.
        EXPECT_EQ(splitString(u',', c.text), c.pieces) << show(c.text);
    }
    // The search resumes one unit after a match's start: the delimiter's tail stays.
    EXPECT_EQ(splitString(u"ab", u"1ab2"), (WStringList{u"1", u"b2"}));
    // An empty delimiter splits nowhere; the whole text comes back as one trimmed piece.
    EXPECT_EQ(splitString(u"", u" x "), (WStringList{u"x"}));
}

// A delimiter counts only at depth 0. In "f(g(a,b),c),d," the commas at depths 2 and 1 are passed
// over, and the last two split, the final one leaving an empty piece. In "a),b,c" the depth is -1
// after the bracket and never returns to 0. Pieces keep their blanks.
TEST(SplitTopLevel, SplitsOutsideParenthesesOnly) {
    const SplitCase cases[] = {
        {u"f(a,b),g", {u"f(a,b)", u"g"}},
        {u"", {}},
        {u" a , b ", {u" a ", u" b "}},
        {u"f(g(a,b),c),d,", {u"f(g(a,b),c)", u"d", u""}},
        // An unmatched ")" leaves the depth below 0: no later split.
        {u"a),b,c", {u"a),b,c"}},
        {u"(a,b", {u"(a,b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitTopLevel(u',', c.text), c.pieces) << show(c.text);
    EXPECT_EQ(splitTopLevel(u".", u"138.139(x.y)"), (WStringList{u"138", u"139(x.y)"}));
    // The depth counts the unit at the match position first: "(" never splits.
    EXPECT_EQ(splitTopLevel(u'(', u"a(b"), (WStringList{u"a(b"}));
}

// Empty text fails all three tests. A phone number may have a plus only in front, so "1+3" fails,
// and nothing has to follow it, so "+" alone passes.
TEST(CharacterTests, DigitsHexAndPhoneNumbers) {
    struct Case {
        const char16_t* text;
        bool digits, hex, phone;
    } cases[] = {
        {u"", false, false, false},
        {u"0123456789", true, true, true},
        {u"abcdefABCDEF", false, true, false},
        {u"12g", false, false, false},
        {u"+8613800138000", false, false, true},
        {u"+", false, false, true},
        {u"138-0013", false, false, false},
        {u"1+3", false, false, false},
        {u"１２３", false, false, false},  // full-width digits are not digits
        {u" 12", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isDigits(c.text), c.digits) << show(c.text);
        EXPECT_EQ(isHexString(c.text), c.hex) << show(c.text);
        EXPECT_EQ(isPhoneNumber(c.text), c.phone) << show(c.text);
    }
}

TEST(StartsWithNoCase, AsciiLettersIgnoreCaseOtherUnitsMatchExactly) {
    EXPECT_TRUE(startsWithNoCase(u"QDML://host/p", u"qdml://"));
    EXPECT_TRUE(startsWithNoCase(u"#System.imei", u"#system."));
    EXPECT_TRUE(startsWithNoCase(u"tel://", u"tel://"));
    EXPECT_TRUE(startsWithNoCase(u"abc", u""));
    EXPECT_FALSE(startsWithNoCase(u"tel:", u"tel://"));
    EXPECT_FALSE(startsWithNoCase(u"sms://", u"tel://"));
    // U+0151 and U+0154 share their low byte with "Q" and "T": they must not match.
    EXPECT_FALSE(startsWithNoCase(u"\u0151dml://", u"qdml://"));
    EXPECT_FALSE(startsWithNoCase(u"\u0154el://", u"tel://"));
    EXPECT_FALSE(startsWithNoCase(u"中", u"-"));  // 0x4E2D has the low byte of "-"
}

TEST(Names, NameOrAliasFirstWordAndKeyNames) {
    EXPECT_TRUE(equalsNameOrAlias(u"VISIBLE", u"visible", u"vb"));
    EXPECT_TRUE(equalsNameOrAlias(u"Vb", u"visible", u"vb"));
    // The whole name or the whole alias must match; "vis" is just the start of a name.
    EXPECT_FALSE(equalsNameOrAlias(u"vis", u"visible", u"vb"));

    const std::pair<const char16_t*, const char16_t*> words[] = {
        {u"forward(qdml://a/b)", u"forward"},
        {u"  back()", u"back"},
        {u"(sms2)x", u"sms2"},
        {u"涨跌 rank", u"rank"},
        {u"()", u""},
        {u"", u""},
    };
    // Leading units other than ASCII letters and digits are skipped, and the word ends at the next
    // such unit. So "(sms2)x" gives "sms2", and the Chinese characters before "rank" do not count
    // as a word.
    for (const auto& [in, out] : words) EXPECT_EQ(extractFirstWord(in), out) << show(in);

    const std::pair<int, const char16_t*> keys[] = {
        {37, u"left"}, {38, u"up"}, {39, u"right"}, {40, u"down"},   {13, u"up"},
        {8, u""},      {65, u"A"},  {u'5', u"5"},   {0x4E2D, u"中"}, {0, u""},
    };
    // Codes 13 and 38 share the name "up", so a name does not lead back to one code. The codes 8
    // and 0 have no name, and the other codes outside the arrows give their own character.
    for (const auto& [code, name] : keys) EXPECT_EQ(keyName(code), name) << code;
}

TEST(ConvertCodePage, Utf8ToGbkAndBack) {
    const std::string utf8 = "上证指数 A股";
    const auto gbk = convertCodePage(utf8, plat::CP_UTF8, plat::CP_GBK);
    ASSERT_TRUE(gbk.has_value());
    EXPECT_EQ(*gbk, "\xC9\xCF\xD6\xA4\xD6\xB8\xCA\xFD A\xB9\xC9");
    EXPECT_EQ(convertCodePage(*gbk, plat::CP_GBK, plat::CP_UTF8), utf8);
    // Empty input is a success with empty output, unlike an unsupported code page on either side,
    // which gives no value.
    EXPECT_EQ(convertCodePage("", plat::CP_UTF8, plat::CP_GBK), std::string());
    EXPECT_EQ(convertCodePage("abc", 1252, plat::CP_GBK), std::nullopt);
    EXPECT_EQ(convertCodePage("abc", plat::CP_UTF8, 1252), std::nullopt);
    // Bad input never stops the conversion.
    const auto bad = convertCodePage(
        "a\xFF"
        "b",
        plat::CP_UTF8, plat::CP_GBK);
    ASSERT_TRUE(bad.has_value());
    // What replaces the bad byte is left open; only its two neighbours must survive.
    EXPECT_EQ(bad->front(), 'a');
    EXPECT_EQ(bad->back(), 'b');
}

}  // namespace
