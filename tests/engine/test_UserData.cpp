// The favourites, the recent list and the quick paths through a run of the engine: read by
// the configuration step, carried by requests, written at exit to the files the settings
// name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ShellFixture.h"
#include "engine/PageRecord.h"
#include "util/QuickPaths.h"

namespace {

using shelltest::BrowserTest;
using shelltest::fromGbk;
using shelltest::gbk;

// Runs the browser engine over real files and checks what it reads at start, keeps in memory and
// writes back. A test first writes settings and data files, then starts a browser, changes the
// favourites or the recent list through userData, and calls saveAndExit or lets a page or an
// action cause the write. The files are then read back and compared. Order matters: a file must be
// in place before the browser starts, because that is when it is loaded, and the settings decide
// which file names are used.
class UserDataTest : public BrowserTest {
  protected:
    // The quick paths live in a map shared by the whole process, so they are cleared before and
    // after a test; entries read by one browser would otherwise be seen by the next test.
    void SetUp() override {
        BrowserTest::SetUp();
        quickPathMap().clear();
        writeResource("QDConfigDefault.ini", "[info-system]\nsys-initpath = /index.qdml\n");
    }
    void TearDown() override {
        quickPathMap().clear();
        BrowserTest::TearDown();
    }
    bool dataExists(const std::string& name) const { return std::filesystem::exists(data / name); }
    void writeRawData(const std::string& name, const std::string& bytes) {
        // Binary mode and a std::string keep NULs and UTF-16 bytes unchanged. The temporary stream
        // closes at the end of the statement, so the file is complete before a browser reads it.
        std::ofstream(data / name, std::ios::binary) << bytes;
    }
    std::string readRawData(const std::string& name) const {
        std::ifstream in(data / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// A literal's bytes, NULs included.
template <size_t N>
std::string raw(const char (&text)[N]) {
    // N counts the terminating NUL of the literal, which is left out, while NULs inside are kept:
    // "1\0" has N = 3 and gives two bytes. Building the string from the pointer alone would stop
    // at the first NUL.
    return std::string(text, N - 1);
}

TEST_F(UserDataTest, FilesAreReadAtStartAndWrittenAtExitUnderTheirConfiguredNames) {
    writeResource("QDConfig.ini",
                  "[info-system]\ncli-stockfielname = Fav.ini\ncli-recentname = Seen.ini\n");
    writeData("Fav.ini", "<10010002>\n[stock]\n600000\n<张三>\n[fund]\n000001\n");
    writeData("Seen.ini", "<600036:招商银行>,<000001:平安银行>");
    writeResource("QuictPath.ini", "gp = \"forward(/quote.qdml)\"\n");

    PageBrowser& b = startBrowser();
    FavouriteStore& favourites = b.userData().favourites();
    // Later lines call through this pointer, so the test has to stop here if no group is selected.
    ASSERT_NE(favourites.currentGroup(), nullptr);
    EXPECT_EQ(favourites.currentUser(), u"10010002");
    EXPECT_EQ(favourites.favouriteCodes(1, u"张三"), u"000001");
    EXPECT_EQ(b.userData().recentList().keysText(), u"600036,000001");
    EXPECT_EQ(quickPathMap()[u"gp"], u"forward(/quote.qdml)");

    // Requests carry them.
    EXPECT_EQ(
        plat::toUtf8(b.buildRequestUrl(
            u"http://h:80/p#system.sys_laststocks;system.sys_stockcode;system.sys_fundcode")),
        "http://h:80/p?sys_laststocks=600036,000001&sys_stockcode=600000&pageid=0&screenid=-1");

    // List 0 holds stocks and list 1 funds. currentGroup is asked for again after selectUser, so
    // 110011 goes to the new user and not to 10010002. In the saved file new codes and users come
    // last, whereas the recent list puts its newest entry first.
    favourites.currentGroup()->add(0, u"600519");
    favourites.selectUser(u"新用户");  // made during the run
    favourites.currentGroup()->add(1, u"110011");
    b.userData().recentList().add(RecentEntry{u"600519", u"贵州茅台"});
    b.saveAndExit();
    EXPECT_EQ(
        readData("Fav.ini"),
        "<10010002>\n[stock]\n600000\n600519\n<张三>\n[fund]\n000001\n<新用户>\n[fund]\n110011\n");
    EXPECT_EQ(readData("Seen.ini"), "<600519:贵州茅台>,<600036:招商银行>,<000001:平安银行>");
    EXPECT_FALSE(dataExists("MyStock.ini"));
    EXPECT_FALSE(dataExists("MyLastBrowse.ini"));
}

TEST_F(UserDataTest, WithoutFilesTheDefaultUserStartsEmptyAndTheDefaultNamesAreWritten) {
    PageBrowser& b = startBrowser();
    EXPECT_EQ(b.userData().favourites().currentUser(), u"10010002");
    // The default group exists but has no lists. That is why the favourites file comes out empty
    // below, without even a line for the user.
    EXPECT_FALSE(b.userData().favourites().currentGroup()->hasLists());
    b.saveAndExit();
    EXPECT_EQ(readData("MyStock.ini"), "");  // a group without codes is not written
    EXPECT_EQ(readData("MyLastBrowse.ini"), "");
    EXPECT_NE(readResource("QDConfig.ini").find("cli-stockfielname = MyStock.ini"),
              std::string::npos);
}

TEST_F(UserDataTest, TheOlderFavouritesKeyNamesTheFileReadAndWritten) {
    writeResource("QDConfig.ini", "[info-system]\nsys-stockFielName = Old.ini\n");
    writeData("Old.ini", "<10010002>\n[stock]\n600000\n");
    PageBrowser& b = startBrowser();
    EXPECT_EQ(b.userData().favourites().favouriteCodes(0, u"10010002"), u"600000");
    // Loading moves the value from the older key to cli-stockfielname, so the old key reads as
    // empty and the settings file saved at exit names Old.ini under the new key.
    EXPECT_EQ(b.settings().getSetting(u"sys-stockFielName"), u"");
    EXPECT_EQ(b.settings().getSetting(u"cli-stockfielname"), u"Old.ini");
    b.userData().favourites().currentGroup()->add(0, u"000002");
    b.saveAndExit();
    EXPECT_EQ(readData("Old.ini"), "<10010002>\n[stock]\n600000\n000002\n");
    EXPECT_FALSE(dataExists("MyStock.ini"));
    EXPECT_NE(readResource("QDConfig.ini").find("cli-stockfielname = Old.ini"), std::string::npos);
}

// Files are never written over with less than they held.
TEST_F(UserDataTest, FilesNotReadAreNotWrittenOver) {
    writeData("MyLastBrowse.ini", "<600036:招商银行>");
    writeData("MyStock.ini", "<10010002>\n[stock]\n600000\n");
    // An exit before the configuration step read them.
    browser = std::make_unique<PageBrowser>(services);
    browser->setExitHandler([this] { ++exits; });
    // Only this first step of the start is run, so the user data in memory is still empty at exit.
    // Writing it out would replace both files with nothing.
    browser->startup().loadConfigAndSplash();
    browser->saveAndExit();
    EXPECT_EQ(readData("MyStock.ini"), "<10010002>\n[stock]\n600000\n");
    EXPECT_EQ(readData("MyLastBrowse.ini"), "<600036:招商银行>");

    // A favourites file that exists but cannot be read.
    std::filesystem::remove(data / "MyStock.ini");
    // The regular file has to go first, since mkfifo fails on an existing path. A FIFO exists but
    // is no regular file, and an ordinary blocking open for reading would wait for a writer, so a
    // load that tried it would hang here.
    ASSERT_EQ(mkfifo((data / "MyStock.ini").c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    PageBrowser& b = startBrowser();
    b.userData().favourites().currentGroup()->add(0, u"600000");
    b.saveAndExit();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be read"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_fifo(data / "MyStock.ini"));
}

// A file that reads but does not parse whole is kept beside the new one, byte for byte, with
// a message; what did read is used and written back with the run's changes.
TEST_F(UserDataTest, DamagedFilesAreSetAsideBeforeAnythingIsWrittenOverThem) {
    // "<1>", a line end and "6" in UTF-16 with its byte order mark; "<6:x>" likewise.
    const std::string utf16Favourites =
        raw("\xff\xfe"
            "<\0"
            "1\0"
            ">\0"
            "\n\0"
            "6\0");
    const std::string utf16Recent =
        raw("\xff\xfe"
            "<\0"
            "6\0"
            ":\0"
            "x\0"
            ">\0");
    const struct {
        const char* what;
        const char* file;
        std::string bytes;  // in code page 936 where they are text
        // The expected text includes the 600519 that the loop adds, last in the favourites and
        // first in the recent list. In the favourites a NUL inside a code cuts that code short and
        // reading goes on: 6000 and 600036 both survive. In the recent list the damaged entry
        // becomes an empty pair and the entries after it are lost.
        std::string written;
    } cases[] = {
        {"favourites, a NUL first", "MyStock.ini", raw("\0<10010002>\n[stock]\n600000\n"),
         "<10010002>\n[stock]\n600519\n"},
        {"favourites, a NUL inside", "MyStock.ini",
         raw("<10010002>\n[stock]\n600000\n6000\0\0\n600036\n"),
         "<10010002>\n[stock]\n600000\n6000\n600036\n600519\n"},
        {"favourites in UTF-16", "MyStock.ini", utf16Favourites, "<10010002>\n[stock]\n600519\n"},
        {"favourites cut short", "MyStock.ini", "<10010002>\n[stock]\n600000\n6000",
         "<10010002>\n[stock]\n600000\n6000\n600519\n"},
        {"recent list, a NUL first", "MyLastBrowse.ini", gbk(raw("\0<600000:浦发银行>")),
         "<600519:贵州茅台>"},
        {"recent list, a NUL inside", "MyLastBrowse.ini",
         gbk(raw("<600000:浦发银行>,<6000\0\0:x>,<000001:平安银行>")),
         "<600519:贵州茅台>,<600000:浦发银行>,<:>"},
        {"recent list in UTF-16", "MyLastBrowse.ini", utf16Recent, "<600519:贵州茅台>,<:>"},
        {"recent list cut short", "MyLastBrowse.ini", gbk("<600000:浦发银行>,<600036:招商"),
         "<600519:贵州茅台>,<600000:浦发银行>,<600036:招>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous round's exit wrote both files. Both are removed so that this round starts
        // with just the damaged one.
        std::filesystem::remove(data / "MyStock.ini");
        std::filesystem::remove(data / "MyLastBrowse.ini");
        writeRawData(c.file, c.bytes);
        // Capturing begins before the browser starts, so the message is caught whether it is
        // printed while loading or while saving.
        testing::internal::CaptureStderr();
        PageBrowser& b = startBrowser();
        b.userData().favourites().currentGroup()->add(0, u"600519");
        b.userData().recentList().add(RecentEntry{u"600519", u"贵州茅台"});
        b.saveAndExit();
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string aside = std::string(c.file) + ".damaged";
        EXPECT_NE(err.find((data / c.file) + " is damaged; it is kept as " + (data / aside)),
                  std::string::npos)
            << err;
        EXPECT_EQ(readRawData(aside), c.bytes);
        EXPECT_EQ(fromGbk(readRawData(c.file)), c.written);
        // Removed so that the next round on the same file cannot pass by finding this copy, and so
        // that the checks after the loop do not trip over it.
        std::filesystem::remove(data / aside);
    }
    // A file that parses whole stays where it is.
    EXPECT_FALSE(dataExists("MyStock.ini.damaged"));
    EXPECT_FALSE(dataExists("MyLastBrowse.ini.damaged"));
}

// What pages change is written at once, not only at exit: a crash or a kill loses nothing.
TEST_F(UserDataTest, WhatAPageChangesIsWrittenAtOnce) {
    writeData("MyStock.ini", "<10010002>\n[stock]\n600000\n");
    PageBrowser& b = startBrowser();
    const std::string page =
        "<qdml><add stock=\"600036\" fund=\"000001\"/><addrecent code=\"600036\" "
        "name=\"招商银行\"/><body><text>t</text></body></qdml>";
    // No exit follows, so the two files can only have been written by handling the page. The stock
    // attribute adds to list 0 and the fund attribute to list 1, which creates the [fund] section.
    b.parsePage(PageBrowser::Bytes(page.begin(), page.end()), u"http://h:80/p.qdml");
    EXPECT_EQ(readData("MyStock.ini"), "<10010002>\n[stock]\n600000\n600036\n[fund]\n000001\n");
    EXPECT_EQ(readData("MyLastBrowse.ini"), "<600036:招商银行>");
    // An action that takes a code out writes the file again.
    b.userData().favourites().currentGroup()->remove(0, u"600000");
    // The code was taken out directly in the store, and this action names no favourite. The new
    // file content therefore shows that running an action also writes changes that were already
    // waiting.
    b.runAction(u"alert(x)");
    EXPECT_EQ(readData("MyStock.ini"), "<10010002>\n[stock]\n600036\n[fund]\n000001\n");
    EXPECT_EQ(exits, 0);
}

TEST_F(UserDataTest, TemporaryFilesOfAKilledRunAreRemovedAtStart) {
    // The child exists only to supply the id of a process that has ended. It leaves by _exit, so
    // the exit handlers and buffered output copied from the test process are not run twice. Until
    // waitpid collects it, the id would still belong to a process entry.
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    // The name carries the id of the process that wrote it: for child 4242 the first file is
    // MyStock.ini.qdtmp.4242.0. The three files cover the data folder, the resource folder and a
    // folder below it.
    const std::string stale = ".qdtmp." + std::to_string(child) + ".0";
    writeData("MyStock.ini" + stale, "<10010002>\n[sto");
    writeResource("QDConfig.ini" + stale, "[info-sys");
    writeResource("template/x.qdml" + stale, "<qdml");
    startBrowser();
    EXPECT_FALSE(dataExists("MyStock.ini" + stale));
    EXPECT_FALSE(resourceExists("QDConfig.ini" + stale));
    EXPECT_FALSE(resourceExists("template/x.qdml" + stale));
}

}  // namespace
