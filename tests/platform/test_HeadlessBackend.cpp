// The headless backend driving a program from a script, in this process: key messages with
// auto-repeat flags, characters, message-box answers, screenshots, dumps, waiting for
// text, tap-and-hold and the end of the script.
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <sstream>

#include <gmock/gmock.h>

#include "WindowFixture.h"
#include "platform/Image.h"
#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"
#include "platform/ScreenSurface.h"
#include "platform/ShellServices.h"
#include "platform/UiThread.h"
#include "support/TempDir.h"

using namespace plat;
using wintest::RecordingWindow;

namespace {

// A script that arrives as standard input does: a read waits until the test writes more
// or ends the input.
class TypedScript : public std::streambuf {
  public:
    void type(const std::string& text) {
        std::lock_guard lock(mutex_);
        typed_ += text;
        changed_.notify_all();
    }
    void end() {
        std::lock_guard lock(mutex_);
        ended_ = true;
        changed_.notify_all();
    }

  protected:
    int_type underflow() override {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !typed_.empty() || ended_; });
        if (typed_.empty()) return traits_type::eof();
        current_.swap(typed_);
        typed_.clear();
        setg(current_.data(), current_.data(), current_.data() + current_.size());
        return traits_type::to_int_type(current_[0]);
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string typed_, current_;
    bool ended_ = false;
};

// The stream keeps its buffer, since the backend's reader thread keeps the stream.
struct TypedStream : std::istream {
    explicit TypedStream(std::shared_ptr<TypedScript> script)
        : std::istream(script.get()), buffer(std::move(script)) {}
    std::shared_ptr<TypedScript> buffer;
};

class HeadlessTest : public wintest::WindowTest {
  protected:
    void TearDown() override {
        setScreenDumpHook(nullptr);
        unsetenv("QD_BOX_DEFAULT");
        WindowTest::TearDown();
    }
    // Runs the loop with the script until the program ends; the frame closes itself when
    // the script is over.
    int run(const std::string& script) { return run(std::make_unique<std::istringstream>(script)); }
    int run(std::unique_ptr<std::istream> script) {
        setBackend(createHeadlessBackend(std::move(script), true));
        backend = nullptr;
        if (!frame.isCreated()) {
            frame.create(u"Frame", u"QD", Rect{}, nullptr, 0, false);
            frame.show(SW_SHOWMAXIMIZED);
        }
        return runMessageLoop();
    }
    RecordingWindow frame;
};

TEST_F(HeadlessTest, KeyWithCountAutoRepeatsAsThePlatformDoes) {
    run("key down 4\n");
    EXPECT_EQ(frame.matching("key"),
              (std::vector<std::string>{"keydown 40 1 0", "keydown 40 1 4000", "keydown 40 1 4000",
                                        "keydown 40 1 4000", "keyup 40 1 C000"}));
    EXPECT_EQ(frame.count("char"), 0);  // arrows make no characters
    EXPECT_TRUE(frame.has("close"));
}

TEST_F(HeadlessTest, CharacterKeysAreFollowedByTheirCharacter) {
    run("key 5\nkey star\nkey hash\nkey enter 2\n");
    EXPECT_EQ(frame.matching("char"),
              (std::vector<std::string>{"char 53 1 0", "char 42 1 0", "char 35 1 0", "char 13 1 0",
                                        "char 13 1 4000"}));
    EXPECT_EQ(frame.matching("keydown"),
              (std::vector<std::string>{"keydown 53 1 0", "keydown 119 1 0", "keydown 120 1 0",
                                        "keydown 13 1 0", "keydown 13 1 4000"}));
}

TEST_F(HeadlessTest, HeldKeyAndTextInput) {
    run("keydown f2\nkeydown f2\nkeyup f2\nkeydown f2\nkeyup f2\nchar 中a\n");
    EXPECT_EQ(frame.matching("key"),
              (std::vector<std::string>{"keydown 113 1 0", "keydown 113 1 4000", "keyup 113 1 C000",
                                        "keydown 113 1 0", "keyup 113 1 C000"}));
    EXPECT_EQ(frame.matching("char"), (std::vector<std::string>{"char 20013 1 0", "char 97 1 0"}));
}

TEST_F(HeadlessTest, BoxesTakeQueuedAnswersElseTheDefault) {
    std::vector<int> answers;
    frame.keyUp = [&](unsigned vk) {
        if (vk == VK_F1) answers.push_back(messageBox(&frame, u"确认退出", u"", MB_YESNO));
    };
    run("answer no\nkey f1\nkey f1\n");
    EXPECT_EQ(answers, (std::vector<int>{IDNO, IDYES}));
}

TEST_F(HeadlessTest, BoxesLeftOpenAreAnsweredByTheScript) {
    setenv("QD_BOX_DEFAULT", "wait", 1);
    std::vector<int> answers;
    frame.keyUp = [&](unsigned vk) {
        if (vk == VK_F1) answers.push_back(messageBox(&frame, u"q", u"c", MB_OKCANCEL));
    };
    testsupport::TempDir dir;
    setScreenDumpHook([] { return std::string("page"); });
    run("key f1\ndump " + (dir / "box.txt") + "\nanswer cancel\nkey f1\nkey right\nkey enter\n");
    EXPECT_EQ(answers, (std::vector<int>{IDCANCEL, IDCANCEL}));
    // The dump ends with the open box, its buttons where they are, and the task bar over
    // the window.
    EXPECT_THAT(testsupport::readHostFile(dir / "box.txt"),
                ::testing::MatchesRegex("page\nMessageBox \\[c\\] q\n"
                                        "  button \"确定\" @[0-9]+,[0-9]+ [0-9]+x[0-9]+\n"
                                        "  button \"取消\" @[0-9]+,[0-9]+ [0-9]+x[0-9]+\n"
                                        "TaskBar \\[QD\\]\n"));
    EXPECT_EQ(frame.count("keydown 39"), 0);  // the keys went to the box
}

TEST_F(HeadlessTest, ShotWritesTheScreenAsPng) {
    frame.fill = RGB(255, 0, 0);
    testsupport::TempDir dir;
    run("shot " + (dir / "screen.png") + "\n");
    auto image = Image::createFromFile(dir / "screen.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (Size{240, 320}));
    EXPECT_EQ(Bitmap::fromPixel(image->bitmap().pixel(120, 200)), RGB(255, 0, 0));
    EXPECT_EQ(Bitmap::fromPixel(image->bitmap().pixel(120, 2)), RGB(0, 36, 96));  // task bar
}

TEST_F(HeadlessTest, UntilWaitsForTheScreenText) {
    std::string text = "loading";
    setScreenDumpHook([&] { return text; });
    MessageLoop::instance().runAfter(150, [&] { text = "行情 ready"; });
    run("until \"行情 ready\" 3000\nkey 1\n");
    EXPECT_EQ(text, "行情 ready");
    EXPECT_TRUE(frame.has("keydown 49 1 0"));
}

TEST_F(HeadlessTest, TheLoopGoesOnWhileTheScriptHasNoNextLine) {
    // The next line is typed only by a timer of the loop and by work posted to it: both
    // run while the reader waits for input.
    auto typed = std::make_shared<TypedScript>();
    frame.keyUp = [&](unsigned vk) {
        if (vk != '1') return;
        MessageLoop::instance().runAfter(100, [&] { post([&] { typed->type("key 2\nquit\n"); }); });
    };
    typed->type("key 1\n");
    run(std::make_unique<TypedStream>(typed));
    typed->end();
    EXPECT_TRUE(frame.has("keydown 49 1 0"));
    EXPECT_TRUE(frame.has("keydown 50 1 0"));
    EXPECT_TRUE(frame.has("close"));
}

TEST_F(HeadlessTest, HoldIsATapAndHoldOthersAreNot) {
    std::vector<int> gestures;
    frame.stylusDown = [&](int x, int y) {
        gestures.push_back(
            recognizeGesture(&frame, Point{x, y}, SHRG_RETURNCMD | SHRG_NOANIMATION));
    };
    run("hold 50 100 700\ntap 50 100\nhold 50 100 150\ndrag 50 100 150 100\n");
    EXPECT_EQ(gestures, (std::vector<int>{GN_CONTEXTMENU, 0, 0, 0}));
    EXPECT_EQ(frame.count("up"), 4);  // every press still ends in a release
    EXPECT_GT(frame.count("move"), 10);
}

TEST_F(HeadlessTest, QuitClosesTheProgramThatThenEndsItsOwnWay) {
    frame.closeDestroys = false;
    int closes = 0;
    frame.keyUp = [&](unsigned) {};
    MessageLoop::instance().runAfter(50, [&] {
        closes = frame.count("close");
        frame.destroy();  // the program's own exit path, a little later
    });
    run("quit\nkey 1\n");
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(frame.has("keydown 49 1 0"));  // nothing after quit
}

}  // namespace
