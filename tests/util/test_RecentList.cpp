#include "util/RecentList.h"

#include <gtest/gtest.h>

#include "util/QuickPaths.h"

namespace {

using plat::WString;

RecentEntry entry(const char16_t* key, const char16_t* value) {
    return RecentEntry{key, value};
}

TEST(RecentList, NewestFirstAtMostTwentyAndOneEntryPerCode) {
    RecentList list;
    for (int i = 0; i < 21; ++i)
        list.add(entry(plat::format(u"%06d", i).c_str(), plat::format(u"股票%d", i).c_str()));
    ASSERT_EQ(list.entries().size(), 20u);
    EXPECT_EQ(list.entries().front().key, u"000020");
    EXPECT_EQ(list.entries().back().key, u"000001");  // the first one added is gone

    list.add(entry(u"000005", u"新名"));
    EXPECT_EQ(list.entries().size(), 20u);  // a known code moves, nothing is dropped
    EXPECT_EQ(list.entries().front().value, u"新名");
    EXPECT_EQ(list.entries().back().key, u"000001");

    RecentList letters;
    letters.add(entry(u"ab", u"x"));
    letters.add(entry(u"AB", u"y"));
    ASSERT_EQ(letters.entries().size(), 1u);
    EXPECT_EQ(letters.entries()[0].key, u"AB");
}

TEST(RecentList, TextFormRoundTrip) {
    RecentList list;
    list.add(entry(u"000001", u"平安银行"));
    list.add(entry(u"600036", u"招商银行"));
    list.add(entry(u"600000", u"浦发银行"));
    const WString text = list.toText();
    EXPECT_EQ(text, u"<600000:浦发银行>,<600036:招商银行>,<000001:平安银行>");
    EXPECT_EQ(list.keysText(), u"600000,600036,000001");

    RecentList back;
    EXPECT_TRUE(back.parse(text));
    EXPECT_EQ(back.toText(), text);
    EXPECT_EQ(back.keysText(), u"600000,600036,000001");
}

// Damaged text gives entries of no code and no name, and the reader says it did not read
// whole; a piece whose brackets are other characters still parses, but not whole.
TEST(RecentList, DamagedTextGivesEmptyEntries) {
    const struct {
        const char16_t* text;
        const char16_t* back;  // the list written again
        bool whole;
    } cases[] = {
        {u"", u"", true},
        {u"<600000:浦发银行>,<nocolon>", u"<600000:浦发银行>,<:>", false},
        {u"<a:b:c>", u"<:>", false},
        {u" < 600000 : 浦发 > ", u"<600000:浦发>", true},  // pieces trimmed
        {u"<x:1>,garbage,<>", u"<x:1>,<:>", false},        // empty keys replace each other
        {u",,,", u"<:>", false},
        {u"<600000:浦发银行>,<600036:招商", u"<600000:浦发银行>,<600036:招>", false},  // cut
        {u"(600000:浦发银行)", u"<600000:浦发银行>", false},
    };
    for (const auto& c : cases) {
        RecentList list;
        EXPECT_EQ(list.parse(c.text), c.whole) << plat::toUtf8(c.text);
        EXPECT_EQ(list.toText(), c.back) << plat::toUtf8(c.text);
    }
}

TEST(QuickPaths, LinesOfNameEqualsValue) {
    QuickPathMap map;
    parseQuickPaths(
        "stock = \"forward(/q.qdml)\"\n"
        "fund\t=\tforward(/f.qdml)\r\n"
        "no equals sign\n"
        "a=b\n"
        "c= d\n"
        "e =f\n"
        "\xd6\xd0 = \xce\xc4\n"  // 中 = 文 in code page 936
        "stock = later\n"
        "   \n",
        map);
    const QuickPathMap expected = {
        {u"stock", u"later"}, {u"fund", u"forward(/f.qdml)"},
        {u"a=b", u""},        {u"c=", u""},
        {u"e", u"f"},         {u"中", u"文"},
    };
    EXPECT_EQ(map, expected);

    QuickPathMap quoted;
    parseQuickPaths("k = \"v\"\nhalf = \"open\nlong = " + std::string(1200, 'x') + "\n", quoted);
    EXPECT_EQ(quoted[u"k"], u"v");
    EXPECT_EQ(quoted[u"half"], u"\"open");
    EXPECT_EQ(quoted[u"long"].size(), 999u - 7u);  // a line is read in pieces of 999 bytes
}

}  // namespace
