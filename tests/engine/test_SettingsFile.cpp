/*
 * Checks how settings text becomes entries and how entries become text again. Single lines go
 * through parseLine, whole texts through parse, and the written form comes from headerLine and
 * entryLine. The current section lives in a string owned by the caller, which the parser reads and
 * updates, so the order in which texts are parsed decides where later entries belong. The tests
 * work on strings in memory.
 */
#include <gtest/gtest.h>

#include "engine/SettingsFile.h"

namespace {

struct LineCase {
    const char* line;
    bool accepted;
    const char16_t* key;
    const char16_t* value;
};

// "%s = %s" as the files hold it, with the value read to the end of the line.
TEST(SettingsFile, ParsesEntryLines) {
    // The key runs to the first blank, and the value is taken when the next word is an equals
    // sign. So "key=value" without blanks is all key, and "a b = c" gives the key "a" with an
    // empty value. Underscores become hyphens in the key but stay in the value, as cli_model and
    // _DEBUG show.
    const LineCase cases[] = {
        {"sys-initpath = /index.qdml", true, u"sys-initpath", u"/index.qdml"},
        {"sys-version = V2.2 beta 3\r", true, u"sys-version", u"V2.2 beta 3"},
        {"  cli_model   =   _DEBUG  ", true, u"cli-model", u"_DEBUG"},
        {"key=value", true, u"key=value", u""},
        {"key =", true, u"key", u""},
        {"a b = c", true, u"a", u""},
        {"plain text line", false, u"", u""},
        {"", false, u"", u""},
    };
    for (const LineCase& c : cases) {
        SettingsFileEntry e;
        plat::WString section = u"s";
        bool header = false;
        EXPECT_EQ(SettingsFile::parseLine(c.line, e, section, header), c.accepted) << c.line;
        if (!c.accepted) continue;
        EXPECT_FALSE(header);
        EXPECT_EQ(e.key, c.key) << c.line;
        EXPECT_EQ(e.value, c.value) << c.line;
        EXPECT_EQ(e.section, u"s");
    }
}

TEST(SettingsFile, SectionHeadersCarryOverAndEndAtBracket) {
    plat::WString section;
    auto first = SettingsFile::parse("a = 1\n[info-data]\nb = 2\n[info-RegInfo\nc = 3\n", section);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].section, u"");
    EXPECT_FALSE(first[0].afterHeader);
    EXPECT_EQ(first[1].section, u"info-data");
    EXPECT_TRUE(first[1].afterHeader);
    EXPECT_EQ(first[2].section, u"info-RegInfo");
    // The next file starts in the section the last one ended in.
    auto second = SettingsFile::parse("d = 4\n", section);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].section, u"info-RegInfo");
    // The section carried over is set, but this text has no header of its own, so the flag stays
    // false.
    EXPECT_FALSE(second[0].afterHeader);
}

TEST(SettingsFile, LongKeysAndValuesAreCut) {
    // Each letter takes one byte, so the character counts below can be compared with limits given
    // in bytes.
    std::string line = std::string(600, 'k') + " = " + std::string(1200, 'v');
    SettingsFileEntry e;
    plat::WString section;
    bool header = false;
    ASSERT_TRUE(SettingsFile::parseLine(line, e, section, header));
    EXPECT_EQ(e.key.size(), SettingsFile::kMaxKeyBytes);
    EXPECT_EQ(e.value.size(), SettingsFile::kMaxValueBytes);
}

TEST(SettingsFile, WrittenEntriesStayOneLine) {
    EXPECT_EQ(SettingsFile::headerLine(u"info-system"), "[info-system]\n");
    EXPECT_EQ(SettingsFile::entryLine(u"k", u"a b"), "k = a b\n");
    // A value with a line break would otherwise start an entry of its own.
    EXPECT_EQ(SettingsFile::entryLine(u"k", u"x\nsys-curhost = evil"),
              "k = x sys-curhost = evil\n");
}

}  // namespace
