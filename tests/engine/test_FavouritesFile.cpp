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

// What a page may put into a group never breaks the file's lines.
TEST(FavouritesFile, CodesThatWouldReadBackAsSomethingElseAreNotWritten) {
    FavouriteStore store;
    store.selectUser(u"u\nv");
    for (const char16_t* code : {u"600000", u"<evil>", u"[fund]", u"60\n01", u"[stock]x"})
        store.currentGroup()->add(0, code);
    const std::string text = fromGbk(FavouritesFile::format(store));
    EXPECT_EQ(text, "<u v>\n[stock]\n600000\n60 01\n[stock]x\n");
    EXPECT_EQ(readBack(text), text);
}

}  // namespace
