// The headless backend driving a program from a script, in this process: key messages with
// auto-repeat flags, characters, message-box answers, screenshots, dumps, waiting for
// text, tap-and-hold and the end of the script.
#include <cstdlib>
#include <sstream>

#include "WindowFixture.h"
#include "platform/Image.h"
#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"
#include "platform/ScreenSurface.h"
#include "platform/ShellServices.h"
#include "support/TempDir.h"

using namespace plat;
using wintest::RecordingWindow;

namespace {

class HeadlessTest : public wintest::WindowTest {
  protected:
    void TearDown() override {
        setScreenDumpHook(nullptr);
        unsetenv("QD_BOX_DEFAULT");
        WindowTest::TearDown();
    }
    // Runs the loop with the script until the program ends; the frame closes itself when
    // the script is over.
    int run(const std::string& script) {
        setBackend(createHeadlessBackend(std::make_unique<std::istringstream>(script), true));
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
    // The dump ends with the open box and the task bar over the window.
    EXPECT_EQ(testsupport::readHostFile(dir / "box.txt"), "page\nMessageBox [c] q\nTaskBar [QD]\n");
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
