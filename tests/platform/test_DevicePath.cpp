/*
 * Checks how device paths with backslashes or slashes are turned into host paths below two
 * configurable folders, one for data and one for the program. Both folders are process-wide
 * settings, so the fixture points them into a temporary directory before each test and resets them
 * afterwards. Paths that are relative, name an unknown root or contain dot components must come
 * back as an empty string. The last tests pass an empty folder name, which brings back the
 * defaults: the executable's folder, and a data folder picked from environment variables.
 */
#include "platform/DevicePath.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

class DevicePathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::setDataFolder(tmp / "data");
        plat::setProgramFolder(tmp / "prog");
        fs::create_directories(tmp / "prog");
    }
    void TearDown() override {
        // An empty name drops the setting, so later tests in the process do not keep pointing into
        // this test's temporary directory.
        plat::setDataFolder("");
        plat::setProgramFolder("");
    }
    TempDir tmp;
};

TEST_F(DevicePathTest, RootsMapToTheirFolders) {
    struct Case {
        const char16_t* device;
        std::string host;
    };
    // Root names match in any case, both slashes separate, and repeated or trailing separators
    // vanish. "\temp" maps to "Temp" in that spelling, and "..." is an ordinary name, unlike "..".
    const Case cases[] = {
        {u"\\windows\\QDConfig.ini", tmp / "data/QDConfig.ini"},
        {u"\\WINDOWS\\MyStock.ini", tmp / "data/MyStock.ini"},
        {u"/windows/a/b.txt", tmp / "data/a/b.txt"},
        {u"\\windows", tmp / "data"},
        {u"\\windows\\", tmp / "data"},
        {u"\\windows\\\\a\\/b\\", tmp / "data/a/b"},
        {u"\\Temp\\page.qdml", tmp / "data/Temp/page.qdml"},
        {u"\\temp", tmp / "data/Temp"},
        {u"\\QD Pilot\\qdpilot.exe", tmp / "prog/qdpilot.exe"},
        {u"\\qd pilot\\QD Resource\\default.css", tmp / "prog/QD Resource/default.css"},
        {u"\\windows\\中文.ini", tmp / "data/中文.ini"},
        {u"\\windows\\a...b\\...", tmp / "data/a...b/..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(plat::toUtf8(c.device));
        EXPECT_EQ(plat::hostPath(c.device), c.host);
    }
    // The test never creates this folder itself; it has to exist as a result of the calls above.
    EXPECT_TRUE(fs::is_directory(tmp / "data/Temp"));
}

TEST_F(DevicePathTest, ExistingEntriesKeepTheirOwnCase) {
    testsupport::writeHostFile(tmp / "prog/QD Resource/Images/Logo.PNG", "x");
    EXPECT_EQ(plat::hostPath(u"\\qd pilot\\qd resource\\images\\logo.png"),
              tmp / "prog/QD Resource/Images/Logo.PNG");
    // Below the first missing component the names are used as written.
    EXPECT_EQ(plat::hostPath(u"\\QD PILOT\\qd resource\\New\\Sub\\x.TXT"),
              tmp / "prog/QD Resource/New/Sub/x.TXT");
    // An exact match wins over another spelling.
    testsupport::writeHostFile(tmp / "data/logo.png", "y");
    // Both spellings must exist side by side, which needs a host file system that tells case
    // apart. "Logo.PNG" matches neither exactly, and "LOGO.png" comes first because capitals sort
    // before small letters.
    testsupport::writeHostFile(tmp / "data/LOGO.png", "z");
    EXPECT_EQ(plat::hostPath(u"\\windows\\LOGO.png"), tmp / "data/LOGO.png");
    EXPECT_EQ(plat::hostPath(u"\\windows\\Logo.PNG"), tmp / "data/LOGO.png");  // first in order
}

TEST_F(DevicePathTest, RefusedPaths) {
    // A ".." is refused even where the result would stay below the root, as in "\windows\a\..\b".
    // The last two entries pass their length, since a string built from the bare literal would end
    // at the NUL: "\windows\a" is 10 characters, so 11 takes in the NUL and 12 the "b" after it.
    const plat::WString refused[] = {
        u"",
        u"QDConfig.ini",  // relative
        u"windows\\QDConfig.ini",
        u"C:\\windows\\QDConfig.ini",  // drive letter
        u"\\",                         // no root
        u"\\\\server\\share\\x",       // network name
        u"//windows/x",
        u"\\etc\\passwd",  // unknown root
        u"/etc/passwd",    // a host path
        u"/tmp/x",
        u"\\Program Files\\x",
        u"\\windows\\..\\..\\etc\\passwd",  // escapes
        u"\\QD Pilot\\..\\x",
        u"\\windows\\a\\..\\b",
        u"\\windows\\a\\..",
        u"\\windows\\.\\a",
        u"\\windows\\..",
        u"/windows/../x",
        u"\\..\\windows\\x",
        plat::WString(u"\\windows\\a\0b", 12),  // NUL inside
        plat::WString(u"\\windows\\a\0", 11),
    };
    for (const plat::WString& p : refused) {
        SCOPED_TRACE(plat::toUtf8(p));
        EXPECT_EQ(plat::hostPath(p), "");
    }
}

TEST_F(DevicePathTest, ModuleFileNameIsInTheProgramRoot) {
    EXPECT_EQ(plat::moduleFileName(), u"\\QD Pilot\\qdpilot.exe");
    // The reported name has to survive the way back through hostPath, so the program can find its
    // own file by it.
    EXPECT_EQ(plat::hostPath(plat::moduleFileName()), tmp / "prog/qdpilot.exe");
}

TEST_F(DevicePathTest, DefaultProgramFolderIsTheExecutablesFolder) {
    plat::setProgramFolder("");
    // On Linux this link leads to the running executable, here the test program itself.
    EXPECT_EQ(plat::programFolder(), fs::read_symlink("/proc/self/exe").parent_path().string());
}

// Sets or clears an environment variable for one scope.
class EnvVar {
  public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string at once, because the pointer from getenv may no longer hold the old
        // value after setenv or unsetenv.
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(DevicePathTest, DefaultDataFolderFromTheEnvironment) {
    struct Case {
        std::optional<std::string> qdData, xdg, home;
        std::string expect;
    };
    // QD_DATA is taken as it stands, whereas XDG_DATA_HOME gets "/qdpilot" appended and HOME
    // "/.local/share/qdpilot". A relative XDG_DATA_HOME is passed over in favour of HOME.
    const Case cases[] = {
        {tmp / "env", tmp / "xdg", tmp / "home", tmp / "env"},
        {std::nullopt, tmp / "xdg", tmp / "home", tmp / "xdg/qdpilot"},
        {std::string(), tmp / "xdg", tmp / "home", tmp / "xdg/qdpilot"},  // empty = unset
        {std::nullopt, std::nullopt, tmp / "home", tmp / "home/.local/share/qdpilot"},
        {std::nullopt, "relative", tmp / "home", tmp / "home/.local/share/qdpilot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expect);
        // The variables must be in place before the data folder is reset and read. They live for
        // one round of the loop, so each case starts from the original environment.
        EnvVar a("QD_DATA", c.qdData), b("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        plat::setDataFolder("");
        EXPECT_EQ(plat::dataFolder(), c.expect);
        EXPECT_TRUE(fs::is_directory(c.expect + "/Temp"));
        EXPECT_EQ(plat::hostPath(u"\\windows\\x"), c.expect + "/x");
    }
}

}  // namespace
