// Whole runs of the probe program (tests/platform/probe): the headless backend chosen and
// driven through the environment, with its screenshots, box lines and exit statuses, and
// the SDL backend opening a real window under Xvfb.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <thread>

#include "platform/Image.h"
#include "support/TempDir.h"

// Declared by hand because POSIX leaves that to the program. runProgram walks it to pass the
// test's own environment on to the child.
extern char** environ;

namespace {

using testsupport::readHostFile;
using testsupport::TempDir;
using testsupport::writeHostFile;

// Starts as a failure: if the spawn fails, the caller gets -1 with both texts empty.
struct RunResult {
    int status = -1;  // exit status, or -1 when killed or not started
    std::string out, err;
};

// Runs argv with the environment plus `env`, standard input from `input`; kills it after
// timeoutMs.
RunResult runProgram(const std::vector<std::string>& argv,
                     const std::map<std::string, std::string>& env, const TempDir& dir,
                     const std::string& input = "", int timeoutMs = 20000) {
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        std::string s = *e;
        // Drops an inherited variable that env also names, so the child sees one entry for it.
        // With QD_ZOOM=1 inherited and QD_ZOOM=2 in env, only QD_ZOOM=2 is passed on.
        if (!env.count(s.substr(0, s.find('=')))) envText.push_back(s);
    }
    for (const auto& [k, v] : env) envText.push_back(k + "=" + v);
    // Pointers are taken only once envText has stopped growing. A later push_back could move the
    // strings and leave envp dangling. posix_spawnp needs a null pointer at the end of both
    // arrays.
    std::vector<char*> envp, args;
    for (auto& s : envText) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopy = argv;
    for (auto& a : argCopy) args.push_back(a.data());
    args.push_back(nullptr);
    writeHostFile(dir / "stdin", input);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // A file rather than a pipe gives the child its input and then end of file, with nobody needed
    // to write to it.
    posix_spawn_file_actions_addopen(&fa, 0, (dir / "stdin").c_str(), O_RDONLY, 0);
    // Output goes to files because nothing reads it until the child has ended. A pipe could fill
    // up and block the child until the timeout.
    posix_spawn_file_actions_addopen(&fa, 1, (dir / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&fa, 2, (dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    RunResult r;
    // Searches PATH, which lets callers name xvfb-run or env without a directory. It returns the
    // error number itself, so anything but 0 means no child was started.
    const int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return r;
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs, so this polls about every 10 ms.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > due) {
            kill(pid, SIGKILL);
            // Blocks until the killed child is reaped. The status then tells of a signal rather
            // than an exit, so WIFEXITED fails below and r.status stays -1.
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
    r.out = readHostFile(dir / "stdout");
    r.err = readHostFile(dir / "stderr");
    return r;
}

RunResult runProbe(const std::string& script, std::map<std::string, std::string> env,
                   const TempDir& dir) {
    writeHostFile(dir / "script.txt", script);
    // emplace leaves a value the caller has already put in env, so a test can override either
    // default.
    env.emplace("QD_BACKEND", "headless");
    env.emplace("QD_SCRIPT", dir / "script.txt");
    return runProgram({QD_PLATFORM_PROBE}, env, dir);
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Converts to COLORREF so that a pixel can be compared directly with plat::RGB.
plat::COLORREF pixel(const plat::Image& image, int x, int y) {
    return plat::Bitmap::fromPixel(image.bitmap().pixel(x, y));
}

TEST(ProbeRunTest, ScriptDrivesTheProgramAndWritesAScreenshot) {
    TempDir dir;
    // No QD_BOX_DEFAULT is set, and the box still gets an answer: "yes" in the standard error text
    // and 6 in the probe's own output.
    RunResult r = runProbe(
        "key f1\nkey f2\nuntil \"probe screen\"\nwait 100\nhold 30 40 700\n"
        "shot " +
            (dir / "shot.png") + "\n",
        {{"QD_SCREEN", "320x240"}}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    // Each string is looked for on its own, so order is checked only inside one string: the hold
    // must give down, gesture and up directly after one another.
    for (const char* line : {"size 2 320 240\n", "keyup 112 1 c000\n", "box 6\n", "worker box 1\n",
                             "down 30 40\ngesture 1000\nup 30 40\n", "close\n", "exit 0\n"})
        EXPECT_TRUE(contains(r.out, line)) << line << "\n" << r.out;
    EXPECT_TRUE(contains(r.err, "MessageBox [Probe] 继续吗？ => yes\n")) << r.err;
    EXPECT_TRUE(contains(r.err, "MessageBox [Worker] from a worker => ok\n")) << r.err;
    auto image = plat::Image::createFromFile(dir / "shot.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (plat::Size{320, 240}));
    // Samples 10 pixels in from the left and right edges of the 320 wide picture, so a page drawn
    // at another width or mirrored would fail.
    EXPECT_EQ(pixel(*image, 10, 120), plat::RGB(255, 0, 0));
    EXPECT_EQ(pixel(*image, 310, 120), plat::RGB(0, 0, 255));
}

TEST(ProbeRunTest, BoxLeftOpenIsInTheScreenshotAndAnsweredFromStandardInput) {
    TempDir dir;
    // The shot comes before the answer, so the box must still be open when the picture is taken.
    // QD_SCRIPT is "-", so the script travels as standard input, which is why this calls
    // runProgram and not runProbe.
    const std::string script = "key f1\nshot " + (dir / "box.png") + "\nanswer no\n";
    RunResult r = runProgram(
        {QD_PLATFORM_PROBE},
        {{"QD_BACKEND", "headless"}, {"QD_SCRIPT", "-"}, {"QD_BOX_DEFAULT", "wait"}}, dir, script);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "box 7\n")) << r.out;
    EXPECT_TRUE(contains(r.err, "MessageBox [Probe] 继续吗？ => no\n")) << r.err;
    auto image = plat::Image::createFromFile(dir / "box.png");
    ASSERT_TRUE(image);
    // No QD_SCREEN is given here, so this also pins the default screen size.
    EXPECT_EQ(image->size(), (plat::Size{240, 320}));
    EXPECT_EQ(pixel(*image, 120, 160), plat::RGB(255, 255, 255));  // the box's face
    EXPECT_EQ(pixel(*image, 2, 160), plat::RGB(255, 0, 0));        // the page beside it
}

TEST(ProbeRunTest, UntilTimeOutAndBadScriptsEndTheRunWithTheirStatus) {
    TempDir dir;
    RunResult r = runProbe("until \"never shown\" 100\nkey 1\n", {}, dir);
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(contains(r.err, "script:1: until \"never shown\" timed out")) << r.err;
    // The report has to include the text that was on the screen, to show what the script was
    // facing when it gave up.
    EXPECT_TRUE(contains(r.err, "probe screen")) << r.err;
    // 49 is the character code of "1", the key the script would have pressed next.
    EXPECT_FALSE(contains(r.out, "keydown 49"));
    // The valid first line shows that script lines are counted from 1 and that status 2 is kept
    // apart from the time-out's 3.
    r = runProbe("key 1\nfly away\n", {}, dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(contains(r.err, "script:2: unknown command fly")) << r.err;
}

// The command (the probe, or a shell around it) with the SDL backend on a desktop of that
// size, under a fresh Xvfb.
RunResult runOnXvfb(const TempDir& dir, const std::string& desktop,
                    std::vector<std::string> command, std::map<std::string, std::string> env) {
    // SDL's session-bus connection (libdbus) keeps memory the leak checker cannot see used.
    writeHostFile(dir / "lsan.supp", "leak:libdbus-1.so\n");
    // Assignment, unlike the emplace in runProbe, replaces whatever the caller passed.
    env["QD_BACKEND"] = "sdl";
    env["LSAN_OPTIONS"] = "suppressions=" + (dir / "lsan.supp");
    // The -a option picks a free display number, so runs do not collide. The screen text after -s
    // is a single argument, for example "-screen 0 1024x768x24".
    std::vector<std::string> argv{"xvfb-run", "-a", "-s", "-screen 0 " + desktop + "x24"};
    argv.insert(argv.end(), command.begin(), command.end());
    return runProgram(argv, env, dir);
}

TEST(ProbeRunTest, SdlBackendOpensAWindowUnderXvfb) {
    if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    // No script drives this run, so QD_PROBE_QUIT_MS is what ends it.
    RunResult r = runOnXvfb(dir, "1024x768", {QD_PLATFORM_PROBE},
                            {{"QD_PROBE_QUIT_MS", "300"}, {"QD_ZOOM", "2"}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.err, "SDL window shown 240x320 zoom 2")) << r.err;
    // Zoom 2 enlarges the window on the desktop only. The program is still told 240 by 320.
    EXPECT_TRUE(contains(r.out, "size 2 240 320\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "exit 0\n")) << r.out;
}

TEST(ProbeRunTest, TheSdlWindowNeverGrowsPastTheDesktop) {
    if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    // The height decides. Zoom 2 needs 640 lines, which fit in 768 but not in 600, and zoom 3
    // needs 960, which fit in 1200. An empty zoom leaves QD_ZOOM out of env, and the largest
    // fitting zoom is expected.
    const struct {
        const char *desktop, *zoom, *shown;
        bool refused;
    } cases[] = {
        {"1024x768", "3", "zoom 2", true},  // 3 x 320 is taller than the desktop
        {"1024x768", "", "zoom 2", false},
        {"800x600", "", "zoom 1", false},
        {"1600x1200", "3", "zoom 3", false},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> env{{"QD_PROBE_QUIT_MS", "200"}};
        if (*c.zoom) env["QD_ZOOM"] = c.zoom;
        RunResult r = runOnXvfb(dir, c.desktop, {QD_PLATFORM_PROBE}, env);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(contains(r.err, std::string("SDL window shown 240x320 ") + c.shown))
            << c.desktop << " " << c.zoom << "\n"
            << r.err;
        // Compares both ways: the message must appear when the zoom asked for is too large and
        // must be absent otherwise.
        EXPECT_EQ(contains(r.err, "larger than the desktop"), c.refused) << r.err;
    }
}

TEST(ProbeRunTest, TheClickThatBringsTheSdlWindowUpIsATap) {
    if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    // The probe runs in the background while the click script works in front. A bare wait returns
    // 0, so the status checked below is that of the click script, and the probe's own end shows in
    // its "close" line.
    const std::string both =
        std::string("\"") + QD_PLATFORM_PROBE + "\" & python3 \"" + QD_FOCUS_CLICK + "\" && wait";
    // The 15 s quit time lies below runProgram's 20 s limit, so a click that never arrives ends in
    // failed checks with output to read, not in a kill.
    RunResult r = runOnXvfb(dir, "1024x768", {"sh", "-c", both},
                            {{"QD_ZOOM", "1"}, {"QD_PROBE_QUIT_MS", "15000"}});
    EXPECT_EQ(r.status, 0) << r.err;
    // The press that brought the window up reaches the view, and so does its release.
    for (const char* line : {"down 100 100\n", "up 100 100\n", "close\n"})
        EXPECT_TRUE(contains(r.out, line)) << line << "\n" << r.out << r.err;
}

TEST(ProbeRunTest, AnSdlBackendAskedForWithoutADesktopEndsTheProgram) {
    TempDir dir;
    // runProgram's map can set or replace variables but not remove them, hence env -u for the two
    // display variables.
    RunResult r = runProgram({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", QD_PLATFORM_PROBE},
                             {{"QD_BACKEND", "sdl"}, {"QD_PROBE_QUIT_MS", "200"}}, dir);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(contains(r.err, "cannot open the SDL window (no desktop to show it on")) << r.err;
}

}  // namespace
