#include "engine/FavouritesFile.h"

#include <gtest/gtest.h>

#include "ShellFixture.h"

namespace {

using shelltest::fromGbk;
using shelltest::gbk;

// The file read and written again, as UTF-8.
std::string readBack(std::string_view utf8File) {
    FavouriteStore store;
    FavouritesFile::parse(gbk(utf8File), store);
    return fromGbk(FavouritesFile::format(store));
}

TEST(FavouritesFile, ReadAndWrittenAgain) {
    const std::string thirtyTwo = "60000012345678901234567890123456";
    const struct {
        const char* what;
        std::string file;
        std::string back;
    } cases[] = {
        {"one user", "<10010002>\n[stock]\n600000\n[fund]\n000001\n",
         "<10010002>\n[stock]\n600000\n[fund]\n000001\n"},
        {"fund before stock keeps its order", "<u>\n[fund]\nf1\n[stock]\ns1\ns2\n",
         "<u>\n[fund]\nf1\n[stock]\ns1\ns2\n"},
        {"Chinese names, in name order", "<张三>\n[stock]\n600000\n<李四>\n[fund]\n基金A\n",
         "<张三>\n[stock]\n600000\n<李四>\n[fund]\n基金A\n"},
        {"the first record of a name wins", "<u>\n[stock]\na\n<u>\n[stock]\nb\n",
         "<u>\n[stock]\na\n"},
        {"a record without codes is dropped", "<empty>\n[stock]\n<u>\n[stock]\na\n",
         "<u>\n[stock]\na\n"},
        {"a later record of a dropped name takes it", "<u>\n<v>\n[stock]\na\n",
         "<v>\n[stock]\na\n"},
        {"a name line without '>' loses its last character", "<abcd\n[stock]\nx\n",
         "<abc>\n[stock]\nx\n"},
        {"a line before the first header renames the record", "<old>\n(new)\n[stock]\nx\n",
         "<new>\n[stock]\nx\n"},
        {"a file not starting with a name line loads nothing", "600000\n<u>\n[stock]\na\n", ""},
        {"empty file", "", ""},
        {"codes trimmed, blank lines skipped, one of each code",
         "<u>\n[stock]\n  600000 \n\n600000\nABC\nabc\n", "<u>\n[stock]\n600000\nABC\n"},
        {"headers are case-sensitive, so '[STOCK]' is a code of the last kind",
         "<u>\n[fund]\nf\n[STOCK]\n", "<u>\n[fund]\nf\n[STOCK]\n"},
        {"lines are read whole, not in pieces of 31",
         "<" + thirtyTwo + thirtyTwo + ">\n[stock]\n" + thirtyTwo + "\n",
         "<" + thirtyTwo + thirtyTwo + ">\n[stock]\n" + thirtyTwo + "\n"},
        {"Windows line ends", "<u>\r\n[stock]\r\n600000\r\n", "<u>\n[stock]\n600000\n"},
        {"no line end after the last code", "<u>\n[stock]\n600000", "<u>\n[stock]\n600000\n"},
        {"a line ends at a NUL", std::string("<u>\n[stock]\n600\0xyz\n", 21),
         "<u>\n[stock]\n600\n"},
        {"the kind carries into the next record", "<a>\n[fund]\n1\n<b>\n2\n", "<a>\n[fund]\n1\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(readBack(c.file), c.back) << c.what;
}

TEST(FavouritesFile, ManyGroupsRoundTrip) {
    FavouriteStore store;
    for (int u = 0; u < 300; ++u) {
        store.selectUser(plat::format(u"用户%03d", u));
        for (int c = 0; c < 40; ++c)
            store.currentGroup()->add(c % 2, plat::format(u"%06d", u * 100 + c));
    }
    const std::string text = FavouritesFile::format(store);
    FavouriteStore back;
    FavouritesFile::parse(text, back);
    ASSERT_EQ(back.groups().size(), 300u);
    EXPECT_EQ(FavouritesFile::format(back), text);
    EXPECT_EQ(back.favouriteCodes(1, u"用户299"), store.favouriteCodes(1, u"用户299"));
}

// What a page may put into a group never breaks the file's lines, and every code that reads
// back is kept: one that would read as a name line or a header is written after a blank.
TEST(FavouritesFile, CodesThatWouldReadBackAsSomethingElseAreWrittenAfterABlank) {
    FavouriteStore store;
    store.selectUser(u"u\nv");
    for (const char16_t* code : {u"600000", u"<evil>", u"[fund]", u"60\n01", u"[stock]x", u" "})
        store.currentGroup()->add(0, code);
    const std::string text = fromGbk(FavouritesFile::format(store));
    EXPECT_EQ(text, "<u v>\n[stock]\n600000\n <evil>\n [fund]\n60 01\n[stock]x\n");
    EXPECT_EQ(readBack(text), text);
    // A code read from a line that only trimming makes a header stays a code.
    EXPECT_EQ(readBack("<a>\n[stock]\n\r[stock]\n"), "<a>\n[stock]\n [stock]\n");
    EXPECT_EQ(readBack("<a>\n[stock]\n <b>\n"), "<a>\n[stock]\n <b>\n");
}

// A list without codes would read back as no list, and a group without one as no group:
// they are not written, so the file reads back as it was written.
TEST(FavouritesFile, ListsAndGroupsWithoutCodesAreNotWritten) {
    FavouriteStore store;
    store.selectUser(u"a");
    store.currentGroup()->add(FavouriteGroups::kFund, u"f1");
    store.currentGroup()->add(FavouriteGroups::kStock, u"s1");
    store.currentGroup()->remove(FavouriteGroups::kFund, u"f1");
    store.selectUser(u"b");
    store.currentGroup()->add(FavouriteGroups::kStock, u"s2");
    store.currentGroup()->remove(FavouriteGroups::kStock, u"s2");
    const std::string text = fromGbk(FavouritesFile::format(store));
    EXPECT_EQ(text, "<a>\n[stock]\ns1\n");
    EXPECT_EQ(readBack(text), text);
}

// A literal's bytes, NULs included.
template <size_t N>
std::string raw(const char (&text)[N]) {
    return std::string(text, N - 1);
}

// What the reader reports: whether the text read whole. A damaged file (a crash's zeros, a
// text saved in UTF-16, a file cut short) does not.
TEST(FavouritesFile, ReportsWhetherTheTextReadWhole) {
    // "<10>", a line end and "[s" in UTF-16 with its byte order mark.
    const std::string utf16 =
        raw("\xff\xfe"
            "<\0"
            "1\0"
            "0\0"
            ">\0"
            "\n\0"
            "[\0"
            "s\0");
    const struct {
        const char* what;
        std::string file;
        bool whole;
        std::string codes;  // the stock codes of user "10010002"
    } cases[] = {
        {"a file as written", "<10010002>\n[stock]\n600000\n600036\n", true, "600000,600036"},
        {"an empty file", "", true, ""},
        {"Windows line ends", "<10010002>\r\n[stock]\r\n600000\r\n", true, "600000"},
        {"a NUL first", raw("\0<10010002>\n[stock]\n600000\n"), false, ""},
        {"a NUL inside", raw("<10010002>\n[stock]\n600000\n6\0\0\0\n600036\n"), false,
         "600000,6,600036"},
        {"UTF-16", utf16, false, ""},
        {"cut short", "<10010002>\n[stock]\n600000\n6000", false, "600000,6000"},
        {"not starting with a name line", "\n<10010002>\n[stock]\n600000\n", false, ""},
    };
    for (const auto& c : cases) {
        FavouriteStore store;
        EXPECT_EQ(FavouritesFile::parse(c.file, store), c.whole) << c.what;
        EXPECT_EQ(plat::toUtf8(store.favouriteCodes(0, u"10010002")), c.codes) << c.what;
    }
}

}  // namespace
