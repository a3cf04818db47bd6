/*
 * Exercises loading, saving and resetting the settings against real files: the user's
 * QDConfig.ini, the defaults in QDConfigDefault.ini, and a traffic file whose name is itself a
 * setting. Loading lays the user's entries over the defaults and takes the info-RegInfo counters
 * from the traffic file; saving splits the one map by section back into the two written files. The
 * tests put the files in place first, call ConfigStore, then check the map and often the exact
 * text left on disk. Those expected texts list the keys of a section in sorted order, so they
 * depend on the map's ordering too.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ShellFixture.h"
#include "engine/ConfigStore.h"

namespace {

using shelltest::ShellTest;

// These rooted backslash paths resolve to files below the fixture's program folder: kUser is the
// file that writeResource("QDConfig.ini", ...) writes and that a test removes as program / "QD
// Resource/QDConfig.ini".
const plat::WString kUser = u"\\QD Pilot\\QD Resource\\QDConfig.ini";
const plat::WString kDefaults = u"\\QD Pilot\\QD Resource\\QDConfigDefault.ini";

// "<missing>" keeps an absent key apart from one that is there with an empty value, which is what
// a reset leaves behind.
std::string value(const SettingsMap& map, const char16_t* key) {
    auto it = map.find(key);
    return it == map.end() ? "<missing>" : plat::toUtf8(it->second.value);
}

std::string section(const SettingsMap& map, const char16_t* key) {
    auto it = map.find(key);
    return it == map.end() ? "<missing>" : plat::toUtf8(it->second.section);
}

class ConfigStoreTest : public ShellTest {};

TEST_F(ConfigStoreTest, UserSystemEntriesOverDefaults) {
    writeResource("QDConfigDefault.ini",
                  "[info-system]\nsys-a = d1\nsys-b = d2\nsys-c = d3\n[info-data]\nsys-e = d5\n");
    // sys-c and sys-d both stand in the user's info-data section, which load skips. Only sys-c has
    // a default to fall back on, so it reads d3 while sys-d is absent. The second, upper-case
    // header returns to info-system, so sys-f counts.
    writeResource("QDConfig.ini",
                  "x-before = 1\n[info-system]\nsys_a = u1\nsys-b =\n[info-data]\nsys-c = data\n"
                  "sys-d = data\n[INFO-SYSTEM]\nsys-f = 中文 值\n");
    SettingsMap map;
    ASSERT_TRUE(ConfigStore::load(map, kUser, kDefaults));
    EXPECT_EQ(value(map, u"sys-a"), "u1");  // "_" read as "-"
    EXPECT_EQ(value(map, u"sys-b"), "d2");  // empty takes the default
    EXPECT_EQ(value(map, u"sys-c"), "d3");  // "info-data" is not loaded again
    EXPECT_EQ(value(map, u"sys-d"), "<missing>");
    EXPECT_EQ(value(map, u"x-before"), "<missing>");   // before the first header
    EXPECT_EQ(value(map, u"sys-f"), "中文 值");        // section names ignore case
    EXPECT_EQ(section(map, u"sys-e"), "info-system");  // defaults are all "info-system"
    // Neither file names a traffic file or holds a counter. Load supplies the name MyRegInfo.ini
    // and counters of 0, filed under info-RegInfo so that a save sends them to the traffic file.
    EXPECT_EQ(value(map, u"cli-myreginfopath"), "MyRegInfo.ini");
    EXPECT_EQ(value(map, u"sys-sentcounth"), "0");
    EXPECT_EQ(section(map, u"sys-recvcounth"), "info-RegInfo");
}

TEST_F(ConfigStoreTest, OldTrafficFileNameAndCounterKeysMigrate) {
    writeResource("QDConfigDefault.ini", "[info-system]\n");
    writeResource("QDConfig.ini", "[info-system]\nsys-MyRegInfoPath = Traffic.ini\n");
    writeData("Traffic.ini", "[info-RegInfo]\nsys-sentCountH = 2048\n");
    SettingsMap map;
    ASSERT_TRUE(ConfigStore::load(map, kUser, kDefaults));
    EXPECT_EQ(value(map, u"cli-myreginfopath"), "Traffic.ini");
    // Lookups distinguish case, so an old spelling left in the map would be a second entry beside
    // the new one. The migration has to move the value, not copy it.
    EXPECT_EQ(value(map, u"sys-MyRegInfoPath"), "<missing>");
    EXPECT_EQ(value(map, u"sys-sentcounth"), "2048");
    EXPECT_EQ(section(map, u"sys-sentcounth"), "info-RegInfo");
    EXPECT_EQ(value(map, u"sys-sentCountH"), "<missing>");
    // The traffic file holds only the sent counter; the received one still gets its 0.
    EXPECT_EQ(value(map, u"sys-recvcounth"), "0");
}

TEST_F(ConfigStoreTest, MissingDefaultsLoadNothing) {
    writeResource("QDConfig.ini", "[info-system]\nsys-a = 1\n");
    // An entry from before the call shows that a failed load neither clears the caller's map nor
    // adds to it.
    SettingsMap map{{u"keep", SettingRecord{u"keep", u"v"}}};
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ConfigStore::load(map, kUser, kDefaults));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("QDConfigDefault.ini is missing"), std::string::npos) << err;
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(readResource("QDConfig.ini"), "[info-system]\nsys-a = 1\n");
}

TEST_F(ConfigStoreTest, MissingOrDamagedUserFileGivesDefaultsAndSaysSo) {
    writeResource("QDConfigDefault.ini", "[info-system]\nsys-a = d\n");
    // The NUL is appended as a char because a std::string built from a plain literal stops at the
    // first NUL, which would leave an undamaged file.
    const std::string damagedBytes = std::string("[info-system]\nsys-a = u") + '\0' + "\x01";
    // The missing case has to run first: the damaged pass leaves a QDConfig.ini.damaged behind,
    // and the check that none exists would then fail.
    for (bool damaged : {false, true}) {
        std::filesystem::remove(program / "QD Resource/QDConfig.ini");
        if (damaged) testsupport::writeHostFile(program / "QD Resource/QDConfig.ini", damagedBytes);
        SettingsMap map;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(ConfigStore::load(map, kUser, kDefaults));
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(value(map, u"sys-a"), "d");
        EXPECT_NE(err.find(damaged ? "is damaged" : "is missing"), std::string::npos) << err;
        EXPECT_TRUE(resourceExists("QDConfig.ini"));
        EXPECT_EQ(resourceExists("QDConfig.ini.damaged"), damaged);
    }
    // The user's settings are kept, whole, beside the new file, and the message says where.
    EXPECT_EQ(readResource("QDConfig.ini.damaged"), damagedBytes);
    // The replacement file is empty: the defaults went into the map only, not to disk.
    EXPECT_EQ(readResource("QDConfig.ini"), "");
    // A NUL alone, without the \x01 used above, is enough for a file to count as damaged.
    writeResource("QDConfig.ini", std::string("x") + '\0');
    testing::internal::CaptureStderr();
    SettingsMap again;
    ASSERT_TRUE(ConfigStore::load(again, kUser, kDefaults));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("kept as"), std::string::npos);
    EXPECT_EQ(readResource("QDConfig.ini.damaged"), std::string("x") + '\0');  // the latest
}

TEST_F(ConfigStoreTest, SaveWritesSectionsToTheirFilesAndReloadsValuesWithBlanks) {
    writeResource("QDConfigDefault.ini", "[info-system]\n");
    // A SettingRecord without a third argument belongs to info-system, as sys-version shows in the
    // expected file. The entry with the empty key must not be written.
    SettingsMap map = {
        {u"sys-version", SettingRecord{u"sys-version", u"V2.2 测试 版"}},
        {u"sys-netspeed", SettingRecord{u"sys-netspeed", u"30000", u"info-data"}},
        {u"sys-sentcounth", SettingRecord{u"sys-sentcounth", u"1.50K", u"info-RegInfo"}},
        {u"sys-recvcounth", SettingRecord{u"sys-recvcounth", u"2.00K", u"info-RegInfo"}},
        {u"", SettingRecord{u"", u"placeholder"}},
    };
    ASSERT_TRUE(ConfigStore::saveFile(map, kUser));
    // The map has no cli-myreginfopath, yet the file gets the default name, so that the next load
    // finds the counters again. The info-RegInfo entries themselves stay out of this file.
    EXPECT_EQ(readResource("QDConfig.ini"),
              "[info-system]\ncli-myreginfopath = MyRegInfo.ini\nsys-version = V2.2 测试 版\n"
              "[info-data]\nsys-netspeed = 30000\n");
    EXPECT_EQ(readData("MyRegInfo.ini"),
              "[info-RegInfo]\nsys-recvcounth = 2.00K\nsys-sentcounth = 1.50K\n");
    SettingsMap back;
    ASSERT_TRUE(ConfigStore::load(back, kUser, kDefaults));
    EXPECT_EQ(value(back, u"sys-version"), "V2.2 测试 版");
    // info-data is written but not read back, so the value is in the file and still absent from
    // the reloaded map.
    EXPECT_EQ(value(back, u"sys-netspeed"), "<missing>");
    EXPECT_EQ(value(back, u"sys-sentcounth"), "1.50K");
}

TEST_F(ConfigStoreTest, AFourthSectionStopsTheSave) {
    // Entries are taken in key order, not in the order listed here: cli-myreginfopath falls
    // between "c" and "d" and is still written, while "e" comes after "d" and is lost although its
    // section s1 is already open.
    SettingsMap map = {
        {u"a", SettingRecord{u"a", u"1", u"s1"}},
        {u"b", SettingRecord{u"b", u"2", u"s2"}},
        {u"c", SettingRecord{u"c", u"3", u"s3"}},
        {u"d", SettingRecord{u"d", u"4", u"s4"}},
        {u"e", SettingRecord{u"e", u"5", u"s1"}},
        {u"cli-myreginfopath", SettingRecord{u"cli-myreginfopath", u"R.ini", u"s1"}},
    };
    // Reaching the section limit is not a failure: the result is true although entries were left
    // out.
    ASSERT_TRUE(ConfigStore::saveFile(map, kUser));
    // "d" opens the fourth section: it and every later key ("e") stay out.
    EXPECT_EQ(readResource("QDConfig.ini"),
              "[s1]\na = 1\ncli-myreginfopath = R.ini\n[s2]\nb = 2\n[s3]\nc = 3\n");
}

TEST_F(ConfigStoreTest, ResetRestoresDefaultsAndEmptiesDataAndTraffic) {
    writeResource("QDConfigDefault.ini", "[info-system]\nsys-a = d\n");
    SettingsMap map = {
        {u"sys-a", SettingRecord{u"sys-a", u"changed"}},
        {u"sys-b", SettingRecord{u"sys-b", u"own"}},
        {u"sys-netspeed", SettingRecord{u"sys-netspeed", u"30000", u"info-data"}},
        {u"sys-sentcounth", SettingRecord{u"sys-sentcounth", u"9.00K", u"info-RegInfo"}},
    };
    // Each call empties the values of the section it names, in the map as well as on disk. sys-a
    // goes back to its default, while sys-b, which has none, keeps its value.
    ASSERT_TRUE(ConfigStore::save(map, kUser, 3, u"info-data", true));
    ASSERT_TRUE(ConfigStore::save(map, kUser, 3, u"info-RegInfo", true));
    EXPECT_EQ(value(map, u"sys-a"), "d");
    EXPECT_EQ(value(map, u"sys-b"), "own");
    EXPECT_EQ(value(map, u"sys-netspeed"), "");
    EXPECT_EQ(value(map, u"sys-sentcounth"), "");
    EXPECT_EQ(readResource("QDConfig.ini"),
              "[info-system]\ncli-myreginfopath = MyRegInfo.ini\nsys-a = d\nsys-b = own\n"
              "[info-data]\nsys-netspeed = \n");
    // The traffic file ends up without even its header, whereas the emptied info-data section
    // above keeps its key with a blank value.
    EXPECT_EQ(readData("MyRegInfo.ini"), "");
}

TEST_F(ConfigStoreTest, AFailedSaveChangesNothing) {
    writeResource("QDConfigDefault.ini", "[info-system]\nsys-a = d\n");
    writeData("MyRegInfo.ini", "[info-RegInfo]\nsys-sentcounth = 1K\n");
    // A folder where the file should be: the write fails.
    std::filesystem::create_directories(program / "QD Resource/QDConfig.ini");
    // sys-a differs from its default and sys-n is not empty, so a reset applied to the map before
    // the write failed would show as "d" or as an empty value.
    SettingsMap map = {{u"sys-a", SettingRecord{u"sys-a", u"changed"}},
                       {u"sys-n", SettingRecord{u"sys-n", u"x", u"info-data"}}};
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ConfigStore::save(map, kUser, 3, u"info-data", true));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(value(map, u"sys-a"), "changed");
    EXPECT_EQ(value(map, u"sys-n"), "x");
    EXPECT_EQ(readData("MyRegInfo.ini"), "[info-RegInfo]\nsys-sentcounth = 1K\n");
}

}  // namespace
