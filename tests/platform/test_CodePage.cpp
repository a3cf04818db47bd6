#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

using plat::CP_ACP;
using plat::CP_BIG5;
using plat::CP_GBK;
using plat::CP_UTF8;
using plat::WString;

TEST(CodePage, KnownTextInEachPage) {
    struct Case {
        unsigned page;
        const char16_t* text;
        std::string bytes;
    };
    const Case cases[] = {
        {CP_GBK, u"中国", "\xD6\xD0\xB9\xFA"},
        {CP_ACP, u"中国", "\xD6\xD0\xB9\xFA"},
        {CP_GBK, u"上证A股 涨幅%",
         "\xC9\xCF\xD6\xA4"
         "A\xB9\xC9 \xD5\xC7\xB7\xF9%"},
        {CP_GBK, u"\u20AC", "\x80"},  // the euro sign has a single byte in 936
        {CP_BIG5, u"中國", "\xA4\xA4\xB0\xEA"},
        {CP_UTF8, u"中", "\xE4\xB8\xAD"},
        {CP_GBK, u"plain ascii <qd>", "plain ascii <qd>"},
        {CP_GBK, u"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        bool ok = false;
        EXPECT_EQ(plat::wideToMultiByte(c.page, c.text, &ok), c.bytes);
        EXPECT_TRUE(ok);
        ok = false;
        EXPECT_EQ(plat::multiByteToWide(c.page, c.bytes, &ok), c.text);
        EXPECT_TRUE(ok);
    }
}

TEST(CodePage, LongGbTextRoundTrips) {
    WString text;
    for (int i = 0; i < 2000; ++i) text += u"深证成指 10234.56 涨跌 +1.23% 成交量 ";
    std::string gb = plat::wideToMultiByte(CP_GBK, text);
    EXPECT_EQ(plat::multiByteToWide(CP_GBK, gb), text);
}

TEST(CodePage, UndecodableDbcsBytesBecomeQuestionMarks) {
    struct Case {
        unsigned page;
        std::string bytes;
        const char16_t* text;
    };
    const Case cases[] = {
        {CP_GBK, "\xD6", u"?"},  // lead byte cut off by the end
        {CP_GBK, "ab\xD6", u"ab?"},
        {CP_GBK, "\xD6\xD0\xB9", u"中?"},
        {CP_GBK, "\xD6\x30", u"?0"},  // trail out of range: the ASCII byte stays
        {CP_GBK, "\xD6<qd>", u"?<qd>"},
        {CP_GBK, "\xFF", u"?"},
        {CP_GBK, "\xA1\x41", u"?"},             // a pair in range that maps to nothing
        {CP_GBK, "\x81\x30\x81\x30", u"?0?0"},  // four-byte GB18030 forms are not 936
        {CP_BIG5, "\xA4", u"?"},
        {CP_BIG5, "\xA4\x30", u"?0"},
        {CP_BIG5, "\xA4\x80", u"?\u0080"},  // 0x80 is no Big5 trail byte
        {CP_BIG5, "\xFF\xA4\xA4", u"?中"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        bool ok = false;
        EXPECT_EQ(plat::multiByteToWide(c.page, c.bytes, &ok), c.text);
        EXPECT_TRUE(ok);
    }
}

TEST(CodePage, BadUtf8GivesReplacementCharacters) {
    EXPECT_EQ(plat::multiByteToWide(CP_UTF8, "a\xE4\xB8"), u"a\uFFFD");
    EXPECT_EQ(plat::multiByteToWide(CP_UTF8,
                                    "\xFF"
                                    "b"),
              u"\uFFFD"
              "b");
}

TEST(CodePage, UnencodableTextBecomesQuestionMarks) {
    struct Case {
        unsigned page;
        WString text;
        std::string bytes;
    };
    const Case cases[] = {
        {CP_GBK, WString(u"a") + char16_t(0xD800) + u"b", "a?b"},  // lone high surrogate
        {CP_GBK, WString(u"a") + char16_t(0xDC00), "a?"},          // lone low surrogate
        {CP_GBK, WString(u"中") + char16_t(0xD83D), "\xD6\xD0?"},  // high surrogate at the end
        {CP_GBK, u"x\U0001F600y", "x?y"},   // one "?" for a pair the page cannot hold
        {CP_BIG5, u"x\U000E0041y", "x?y"},  // a tag character too (iconv drops those)
        {CP_GBK, u"\u0E01", "?"},           // Thai is not in 936
        {CP_BIG5, u"中国", "\xA4\xA4?"},    // simplified 国 is not in Big5
        {CP_UTF8, WString(1, char16_t(0xD800)), "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(plat::wideToMultiByte(c.page, c.text), c.bytes);
    }
}

// The one-pass round trip of UTF-8 text through a DBCS page is the two conversions, for
// every character of the BMP (each in text, so block edges and ASCII runs are crossed), for
// characters beyond it and for bad UTF-8.
TEST(CodePage, Utf8ThroughAPageEqualsBothConversions) {
    const auto twoConversions = [](std::string_view utf8, unsigned page) {
        return plat::multiByteToWide(page, plat::wideToMultiByte(page, plat::fromUtf8(utf8)));
    };
    for (unsigned page : {CP_GBK, CP_BIG5}) {
        std::string all;
        for (uint32_t c = 1; c < 0x10000; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) continue;
            all += plat::toUtf8(WString(1, char16_t(c)));
            if (c % 7 == 0) all += "<a x='1'>";
        }
        const WString ours = plat::utf8ThroughCodePage(all, page);
        const WString theirs = twoConversions(all, page);
        const auto [a, b] = std::mismatch(ours.begin(), ours.end(), theirs.begin(), theirs.end());
        EXPECT_TRUE(a == ours.end() && b == theirs.end())
            << "page " << page << " at unit " << (a - ours.begin()) << ": "
            << (a == ours.end() ? -1 : int(*a)) << " for " << (b == theirs.end() ? -1 : int(*b));
        for (std::string_view odd : {"x\xF0\x9F\x98\x80y", "a\xE4\xB8",
                                     "\xFF\xC0\x80"
                                     "b",
                                     "\xED\xA0\x80", "\xE4\xB8\xADz\xE4", ""}) {
            SCOPED_TRACE(std::string(odd));
            EXPECT_EQ(plat::utf8ThroughCodePage(odd, page), twoConversions(odd, page));
        }
    }
    EXPECT_EQ(plat::utf8ThroughCodePage("\xE4\xB8\xAD", CP_UTF8), u"中");
    EXPECT_EQ(plat::utf8ThroughCodePage("abc", 1252), u"");
}

TEST(CodePage, UnsupportedPageGivesNothing) {
    bool ok = true;
    EXPECT_EQ(plat::multiByteToWide(1252, "abc", &ok), u"");
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(plat::wideToMultiByte(1252, u"abc", &ok), "");
    EXPECT_FALSE(ok);
}

TEST(CodePage, ConcurrentConversionsAgree) {
    const WString text = u"上证指数 招商银行 中國 ";
    const std::string gb = plat::wideToMultiByte(CP_GBK, text);
    const std::string big5 = plat::wideToMultiByte(CP_BIG5, u"中國");
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                if (plat::multiByteToWide(CP_GBK, gb) != text) ++failures[t];
                if (plat::wideToMultiByte(CP_GBK, text) != gb) ++failures[t];
                if (plat::multiByteToWide(CP_BIG5, big5 + "\xA4") != u"中國?") ++failures[t];
            }
        });
    for (auto& th : threads) th.join();
    for (int f : failures) EXPECT_EQ(f, 0);
}

}  // namespace
