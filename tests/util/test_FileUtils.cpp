/*
 * Checks the making of nested device folders against the real file system. The fixture maps the
 * device's data folder to a new temporary host folder before each test and deletes that folder
 * afterwards. Calls therefore use device paths, while most checks look below root_ on the host.
 */
#include "util/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/DevicePath.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace {

// Puts the device's "\windows\" folder into a fresh host folder.
class CreateDirectoryPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so the template must be a writable array and
        // root_ may be read from it only after the call.
        char tmpl[] = "/tmp/qd_util_dirs_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        plat::setDataFolder(root_.string());
    }
    void TearDown() override {
        plat::setDataFolder("");
        fs::remove_all(root_);
    }
    fs::path root_;
};

TEST_F(CreateDirectoryPathTest, CreatesEveryMissingFolder) {
    EXPECT_TRUE(createDirectoryPath(u"\\windows\\down\\img\\行情"));
    EXPECT_TRUE(fs::is_directory(root_ / "down" / "img" / "行情"));
    // Below an existing folder only the missing part is made; a trailing "\" is ignored.
    EXPECT_TRUE(createDirectoryPath(u"\\windows\\down\\css\\"));
    EXPECT_TRUE(fs::is_directory(root_ / "down" / "css"));
    EXPECT_TRUE(createDirectoryPath(u"/windows/down/js"));
    EXPECT_TRUE(plat::isFolder(u"\\windows\\down\\js"));
}

TEST_F(CreateDirectoryPathTest, FailsWhenAFolderCannotBeMade) {
    ASSERT_TRUE(createDirectoryPath(u"\\windows\\a"));
    EXPECT_FALSE(createDirectoryPath(u"\\windows\\a"));  // the last component exists
    ASSERT_TRUE(plat::writeFileAtomic(u"\\windows\\file", "x"));
    // A plain file stands where a parent folder is needed, so nothing can be made below it.
    EXPECT_FALSE(createDirectoryPath(u"\\windows\\file\\sub"));
    EXPECT_FALSE(createDirectoryPath(u""));
    EXPECT_FALSE(createDirectoryPath(u"\\"));
    EXPECT_FALSE(createDirectoryPath(u"relative\\dir"));
    EXPECT_FALSE(createDirectoryPath(u"\\windows\\..\\escape"));
    EXPECT_FALSE(fs::exists(root_.parent_path() / "escape"));
}

}  // namespace
