/*
 * Exercises the plat file functions against a real folder on the host: atomic writing, capped
 * reading, creating folders, existence, removal, wildcard search, renaming and clearing stale
 * temporary files. The calls take device paths such as \windows\a.ini, while the tests prepare and
 * check the same files through host paths under a temporary folder, so an error in the path
 * mapping shows up too. The fixture points the data folder there before each test and resets it
 * afterwards. Besides results, the tests check what stays on disk after a refusal, a failed write
 * or a killed writer, using real signals, resource limits and child processes.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "platform/DevicePath.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readHostFile;
using testsupport::TempDir;
using testsupport::writeHostFile;

// Maps the device folder \windows to data inside a fresh temporary folder, so \windows\a.ini is
// the host file data/a.ini. A path that climbs out with .. would land in the temporary folder
// itself, where a test can look for it.
class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override { plat::setDataFolder(tmp / "data"); }
    void TearDown() override { plat::setDataFolder(""); }

    // Names in a host folder, to see that nothing was left behind.
    std::vector<std::string> entries(const std::string& folder) {
        // A directory iterator gives no fixed order, so the names are sorted to compare with a
        // literal list. The order is by byte value, capitals first: "Temp" comes before "folder".
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // As a member it exists before SetUp uses it and is destroyed only after TearDown has reset
    // the data folder.
    TempDir tmp;
};

// The second write is shorter than the first and the third is empty, so any leftover tail of old
// content would show. The second also spells the name in another case: the listing must still hold
// one QDConfig.ini under its first spelling. Temp is listed although no test creates it.
TEST_F(FilesTest, AtomicWriteReplacesTheContent) {
    ASSERT_TRUE(plat::writeFileAtomic(u"\\windows\\QDConfig.ini", "[info-system]\n"));
    EXPECT_EQ(readHostFile(tmp / "data/QDConfig.ini"), "[info-system]\n");
    ASSERT_TRUE(plat::writeFileAtomic(u"\\windows\\qdconfig.INI", "short"));
    EXPECT_EQ(readHostFile(tmp / "data/QDConfig.ini"), "short");
    ASSERT_TRUE(plat::writeFileAtomic(u"\\windows\\QDConfig.ini", ""));
    EXPECT_EQ(readHostFile(tmp / "data/QDConfig.ini"), "");
    EXPECT_EQ(entries(tmp / "data"), (std::vector<std::string>{"QDConfig.ini", "Temp"}));
}

// Replacing a file through a temporary one gives it a new inode, whose mode would come from its
// creation, so the old mode has to be carried over explicitly.
TEST_F(FilesTest, AtomicWriteKeepsPermissions) {
    writeHostFile(tmp / "data/MyStock.ini", "old");
    chmod((tmp / "data/MyStock.ini").c_str(), 0600);
    ASSERT_TRUE(plat::writeFileAtomic(u"\\windows\\MyStock.ini", "new"));
    struct stat st;
    ASSERT_EQ(stat((tmp / "data/MyStock.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Three refusals: a missing parent is not created, a folder is not replaced by a file, and .. may
// not lead out of the data folder.
TEST_F(FilesTest, FailedWritesLeaveEverythingAsItWas) {
    EXPECT_FALSE(plat::writeFileAtomic(u"\\windows\\missing\\a.ini", "x"));
    EXPECT_FALSE(fs::exists(tmp / "data/missing"));
    fs::create_directories(tmp / "data/folder");
    EXPECT_FALSE(plat::writeFileAtomic(u"\\windows\\folder", "x"));
    EXPECT_TRUE(fs::is_directory(tmp / "data/folder"));
    EXPECT_FALSE(plat::writeFileAtomic(u"\\windows\\..\\escape.ini", "x"));
    EXPECT_FALSE(fs::exists(tmp / "escape.ini"));
    EXPECT_EQ(entries(tmp / "data"), (std::vector<std::string>{"Temp", "folder"}));
}

// A write that fails keeps the old file and leaves no temporary file beside it, whatever
// makes it fail: a folder the writer may not write in (permissions do not bind root, as CI
// runs, so that way is taken only when they bind), or a file-size limit, which binds root
// too and makes the write fail after the temporary file was made.
TEST_F(FilesTest, FailedWriteKeepsTheTargetAndLeavesNoTemporaryFile) {
    // One means of making a write fail. The loop calls undo even when apply returned false, so
    // undo must cope with a way that did not take hold.
    struct Way {
        const char* name;
        std::function<bool()> apply;  // false: this way cannot make a write fail here
        std::function<void()> undo;
    };
    const std::string folder = tmp / "data/ro";
    struct rlimit sizeLimit {};
    void (*oldHandler)(int) = nullptr;
    const Way ways[] = {
        {"read-only folder",
         [&] {
             chmod(folder.c_str(), 0500);
             const std::string probe = folder + "/probe";
             // Mode 0500 does not stop root, so a trial creation decides. If it succeeds, the
             // probe is deleted again, because the next way expects a.ini to be alone in the
             // folder.
             const int fd = open(probe.c_str(), O_WRONLY | O_CREAT, 0600);
             if (fd < 0) return true;
             close(fd);
             unlink(probe.c_str());
             return false;
         },
         [&] { chmod(folder.c_str(), 0700); }},
        {"file-size limit",
         [&] {
             getrlimit(RLIMIT_FSIZE, &sizeLimit);
             // Only the soft limit is lowered. The hard limit stays, so the process may raise the
             // soft one again without privileges.
             struct rlimit tiny = sizeLimit;
             tiny.rlim_cur = 2;  // below the five bytes written
             // By default SIGXFSZ ends the process. Ignored, it lets the write return an error
             // that the code under test can handle.
             oldHandler = signal(SIGXFSZ, SIG_IGN);
             return setrlimit(RLIMIT_FSIZE, &tiny) == 0;
         },
         [&] {
             setrlimit(RLIMIT_FSIZE, &sizeLimit);
             signal(SIGXFSZ, oldHandler);
         }},
    };
    int failedWays = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        writeHostFile(folder + "/a.ini", "keep me");
        const bool applied = way.apply();
        // The && skips the write when the way did not take hold, since it would then succeed and
        // replace "keep me".
        const bool written = applied && plat::writeFileAtomic(u"\\windows\\ro\\a.ini", "lost?");
        // Undone before any expectation, so that neither the checks nor the test's own output run
        // under the limit or the closed folder.
        way.undo();
        if (!applied) continue;
        ++failedWays;
        EXPECT_FALSE(written);
        EXPECT_EQ(readHostFile(folder + "/a.ini"), "keep me");
        EXPECT_EQ(entries(folder), (std::vector<std::string>{"a.ini"}));
    }
    // Without this the test would pass having checked nothing if neither way applied.
    EXPECT_GE(failedWays, 1);
}

// The cap is inclusive: ten bytes pass with cap 10, but with cap 9 the result is nullopt, not nine
// bytes. An empty file gives an empty string, distinct from the nullopt of a missing one. The last
// path would resolve to the existing ten.txt, yet is refused for its .. part.
TEST_F(FilesTest, ReadWholeFileHonoursTheCap) {
    writeHostFile(tmp / "data/ten.txt", "0123456789");
    writeHostFile(tmp / "data/empty.txt", "");
    fs::create_directories(tmp / "data/dir");
    EXPECT_EQ(plat::readWholeFile(u"\\windows\\TEN.txt", 10), "0123456789");
    EXPECT_EQ(plat::readWholeFile(u"\\windows\\ten.txt", 9), std::nullopt);
    EXPECT_EQ(plat::readWholeFile(u"\\windows\\empty.txt", 0), "");
    EXPECT_EQ(plat::readWholeFile(u"\\windows\\nothing.txt", 100), std::nullopt);
    EXPECT_EQ(plat::readWholeFile(u"\\windows\\dir", 100), std::nullopt);
    EXPECT_EQ(plat::readWholeFile(u"\\windows\\..\\data\\ten.txt", 100), std::nullopt);
}

TEST_F(FilesTest, HostFilesTellTooLargeFromUnreadable) {
    writeHostFile(tmp / "big.bin", "0123456789");
    ASSERT_EQ(mkfifo((tmp / "fifo").c_str(), 0600), 0);
    // Content is nullopt for every failure; tooLarge alone separates a file over the cap from one
    // that is missing or not a regular file.
    const struct {
        std::string path;
        size_t cap;
        std::optional<std::string> content;
        bool tooLarge;
    } cases[] = {
        {tmp / "big.bin", 10, "0123456789", false},
        {tmp / "big.bin", 9, std::nullopt, true},
        {tmp / "missing.bin", 100, std::nullopt, false},
        {tmp.path(), 100, std::nullopt, false},
        // No writer ever opens it: a blocking open or read would hang here.
        {tmp / "fifo", 100, std::nullopt, false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so a call that leaves the flag unset
        // fails, also where false is expected.
        bool tooLarge = !c.tooLarge;
        EXPECT_EQ(plat::readWholeHostFile(c.path, c.cap, &tooLarge), c.content) << c.path;
        EXPECT_EQ(tooLarge, c.tooLarge) << c.path;
    }
    // The device-path reader must not hang on a pipe either.
    ASSERT_EQ(mkfifo((tmp / "data/pipe.txt").c_str(), 0600), 0);
    EXPECT_EQ(plat::readWholeFile(u"\\windows\\pipe.txt", 100), std::nullopt);
}

TEST_F(FilesTest, FoldersOneLevelAtATime) {
    EXPECT_TRUE(plat::createFolder(u"\\windows\\css"));
    EXPECT_TRUE(plat::isFolder(u"\\WINDOWS\\CSS"));
    EXPECT_FALSE(plat::createFolder(u"\\windows\\css"));   // exists
    EXPECT_FALSE(plat::createFolder(u"\\windows\\a\\b"));  // parent missing
    EXPECT_FALSE(plat::createFolder(u"\\windows\\..\\x"));
    EXPECT_FALSE(fs::exists(tmp / "x"));
}

TEST_F(FilesTest, ExistenceAndRemoval) {
    writeHostFile(tmp / "data/a.ini", "x");
    EXPECT_TRUE(plat::pathExists(u"\\windows\\A.INI"));
    EXPECT_FALSE(plat::isFolder(u"\\windows\\a.ini"));
    EXPECT_TRUE(plat::pathExists(u"\\windows"));
    EXPECT_TRUE(plat::isFolder(u"\\windows\\"));
    EXPECT_FALSE(plat::pathExists(u"\\windows\\b.ini"));
    EXPECT_FALSE(plat::pathExists(u"\\nowhere\\a.ini"));

    EXPECT_FALSE(plat::removeFile(u"\\windows\\Temp"));  // folders are not files
    EXPECT_TRUE(plat::removeFile(u"\\windows\\a.INI"));
    EXPECT_FALSE(plat::pathExists(u"\\windows\\a.ini"));
    EXPECT_FALSE(plat::removeFile(u"\\windows\\a.ini"));
}

TEST_F(FilesTest, FindFileWithWildcards) {
    writeHostFile(tmp / "data/MyStock.ini", "x");
    fs::create_directories(tmp / "data/empty");
    struct Case {
        const char16_t* pattern;
        bool found;
    };
    // Matching ignores case and covers the whole name: MyStock does not find MyStock.ini. Folders
    // count as matches, as temp shows, but an empty folder yields nothing for *, so no . or ..
    // entries are reported. A path without the leading backslash finds nothing.
    const Case cases[] = {
        {u"\\windows\\mystock.ini", true},
        {u"\\windows\\*.INI", true},
        {u"\\windows\\My?tock.*", true},
        {u"\\windows\\*.*", true},
        {u"\\windows\\*.txt", false},
        {u"\\windows\\MyStock", false},
        {u"\\windows\\empty\\*", false},
        {u"\\windows\\missing\\*", false},
        {u"\\windows\\temp", true},
        {u"\\windows\\..\\*", false},
        {u"windows\\*", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(plat::toUtf8(c.pattern));
        EXPECT_EQ(plat::findFileExists(c.pattern), c.found);
    }
}

// A process id that no process has any more: a child that ended and was reaped.
pid_t deadProcessId() {
    pid_t child = fork();
    // _exit leaves at once, without running the exit handlers or flushing the output buffers
    // copied from the test process.
    if (child == 0) _exit(0);
    // Until it is reaped, an ended child still holds its process id and would look alive to a
    // signal probe.
    waitpid(child, nullptr, 0);
    return child;
}

// The source is named in another case and the target already exists: its "older" content must give
// way. Afterwards a source that is gone and a target outside the data folder both fail, the latter
// leaving the source in place.
TEST_F(FilesTest, RenameReplacesTheTarget) {
    writeHostFile(tmp / "data/QDConfig.ini", "damaged");
    writeHostFile(tmp / "data/QDConfig.ini.damaged", "older");
    EXPECT_TRUE(plat::renameFile(u"\\windows\\qdconfig.ini", u"\\windows\\QDConfig.ini.damaged"));
    EXPECT_EQ(readHostFile(tmp / "data/QDConfig.ini.damaged"), "damaged");
    EXPECT_FALSE(fs::exists(tmp / "data/QDConfig.ini"));
    EXPECT_FALSE(plat::renameFile(u"\\windows\\QDConfig.ini", u"\\windows\\x"));
    EXPECT_FALSE(plat::renameFile(u"\\windows\\QDConfig.ini.damaged", u"\\windows\\..\\x"));
    EXPECT_TRUE(fs::exists(tmp / "data/QDConfig.ini.damaged"));
}

TEST_F(FilesTest, StaleTempFilesOfEndedWritersAreRemoved) {
    const std::string dead = std::to_string(deadProcessId());
    // The parent serves as a process other than this one that is still running.
    const std::string live = std::to_string(getppid());
    const std::string own = std::to_string(getpid());
    // Temporary names consist of the target's name, .qdtmp., the writer's process id, a dot and a
    // number. Only names of that full form with an ended writer may go.
    const std::vector<std::string> stale = {"MyStock.ini.qdtmp." + dead + ".0",
                                            "css/a.css.qdtmp." + dead + ".12"};
    // The last two carry the dead id and still stay: one lacks the final number, the other has no
    // target name in front.
    const std::vector<std::string> kept = {
        "MyStock.ini",
        "QDConfig.ini.qdtmp." + live + ".3",  // its writer may still be at work
        "MyLastBrowse.ini.qdtmp." + own + ".1",
        "notes.qdtmp.txt",
        "x.qdtmp." + dead,  // not the writer's pattern
        ".qdtmp." + dead + ".1",
    };
    for (const auto& name : stale) writeHostFile(tmp / ("data/" + name), "part");
    for (const auto& name : kept) writeHostFile(tmp / ("data/" + name), "keep");
    writeHostFile(tmp / ("data/deep/er/x.qdtmp." + dead + ".2"), "part");

    // Without recursion only the MyStock.ini leftover directly in the folder goes, hence 1. The
    // recursive call then finds the one in css and the one two levels down in deep/er, hence 2.
    EXPECT_EQ(plat::removeStaleTempFiles(u"\\windows\\", false), 1);
    EXPECT_TRUE(fs::exists(tmp / ("data/" + stale[1])));
    EXPECT_EQ(plat::removeStaleTempFiles(u"\\windows\\", true), 2);
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(tmp / ("data/" + name))) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(tmp / ("data/" + name))) << name;
    EXPECT_EQ(plat::removeStaleTempFiles(u"\\windows\\..\\", true), 0);
}

// A writer killed at any point leaves the target whole, with its old or its new content,
// and what it left beside it goes at the next clean-up.
TEST_F(FilesTest, KilledWriterLeavesTheOldOrTheNewFileWhole) {
    // The two contents differ in letter and length, 300003 and 200003 bytes, and finish with a
    // marker, so a cut or mixed file equals neither.
    const std::string contents[2] = {std::string(300000, 'A') + "end",
                                     std::string(200000, 'B') + "end"};
    writeHostFile(tmp / "data/MyStock.ini", contents[0]);
    // The fixed seed repeats the same delays on every run of the test; where in a write the kill
    // lands still depends on scheduling.
    std::mt19937 random(17);
    for (int run = 0; run < 12; ++run) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Loops until killed and so never returns into the test framework. Starting at 1, it
            // writes the B content first, then alternates.
            for (int i = 1;; ++i) plat::writeFileAtomic(u"\\windows\\MyStock.ini", contents[i % 2]);
        }
        usleep(std::uniform_int_distribution<useconds_t>(0, 30000)(random));
        kill(child, SIGKILL);
        // The child must be gone before the file is read, and reaped before the clean-up, which
        // spares files whose writer still runs.
        waitpid(child, nullptr, 0);
        const std::string now = readHostFile(tmp / "data/MyStock.ini");
        EXPECT_TRUE(now == contents[0] || now == contents[1])
            << "run " << run << ": torn, " << now.size() << " bytes";
        // The count is not checked, as the kill may have come between two writes and left nothing
        // to remove. The listing below holds either way.
        plat::removeStaleTempFiles(u"\\windows\\", false);
        EXPECT_EQ(entries(tmp / "data"), (std::vector<std::string>{"MyStock.ini", "Temp"}));
    }
}

}  // namespace
