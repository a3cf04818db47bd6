// The message loop's input: where keys and the stylus go, capture, preTranslateMessage,
// activation and the host window's close.
#include <tuple>

#include "WindowFixture.h"
#include "platform/MessageLoop.h"
#include "platform/ShellServices.h"

using namespace plat;
using wintest::RecordingWindow;
using Kind = InputEvent::Kind;

namespace {

// A maximised frame below the task bar (client y 0 is screen y 26), its view and the
// "STATIC" display window over the view.
class InputTest : public wintest::WindowTest {
  protected:
    // Parents are created before their children, as each child is given its parent's address. The
    // frame gets its size from being shown maximised, not from its empty rectangle. The logs of
    // frame and view are cleared last, so tests see only what their own input causes; the
    // display's log keeps its two creation entries.
    void SetUp() override {
        WindowTest::SetUp();
        frame.create(u"Frame", u"QD", Rect{}, nullptr, 0, false);
        view.create(u"View", u"", Rect{0, 0, 240, 294}, &frame, 0xE900);
        display.create(u"STATIC", u"", Rect{0, 0, 240, 294}, &view, 1234);
        frame.show(SW_SHOWMAXIMIZED);
        pump();
        frame.log.clear();
        view.log.clear();
    }
    // Children go before their parents, and all windows before the base fixture is taken down.
    void TearDown() override {
        display.destroy();
        view.destroy();
        frame.destroy();
        WindowTest::TearDown();
    }
    RecordingWindow frame, view, display;
};

// While no child has the focus, keys reach the active frame; once the view takes it, they reach
// the view alone. A log entry gives the code, the repeat count and the flags in hexadecimal: C000
// is KF_REPEAT (4000) with KF_UP (8000).
TEST_F(InputTest, KeysGoToTheActiveFrameOrTheFocusWindow) {
    feed(InputEvent{Kind::KeyDown, VK_RETURN, 1, 0});
    feed(InputEvent{Kind::Char, 13, 1, 0});
    feed(InputEvent{Kind::KeyDown, VK_RETURN, 3, KF_REPEAT});
    feed(InputEvent{Kind::KeyUp, VK_RETURN, 1, KF_REPEAT | KF_UP});
    pump();
    EXPECT_EQ(frame.log, (std::vector<std::string>{"keydown 13 1 0", "char 13 1 0",
                                                   "keydown 13 3 4000", "keyup 13 1 C000"}));
    EXPECT_TRUE(display.log.size() == 2);  // create and size only
    view.setFocus();
    feedKey(VK_F1);
    pump();
    EXPECT_EQ(view.matching("key"),
              (std::vector<std::string>{"keydown 112 1 0", "keyup 112 1 C000"}));
    EXPECT_EQ(frame.count("keydown 112"), 0);
}

// The tap at screen y 40 arrives as 40 - 26 = 14. The display window lies on top there, yet the
// view gets both the press and the release.
TEST_F(InputTest, StylusOverTheStaticDisplayReachesTheViewInClientCoordinates) {
    feedTap(30, 40);
    pump();
    EXPECT_EQ(view.matching(""), (std::vector<std::string>{"down 30 14", "up 30 14"}));
    EXPECT_EQ(display.count("down"), 0);
}

// The press at y 50 ties the stylus to the view until the release, so later points reach it even
// from above its client area: screen y 10 becomes -16 and y 5 becomes -21. The move before the
// press leaves no entry.
TEST_F(InputTest, StylusStaysWithTheWindowItWentDownOn) {
    feed(InputEvent{Kind::StylusMove, 0, 1, 0, 50, 50});  // no hover without the stylus down
    feed(InputEvent{Kind::StylusDown, 0, 1, 0, 50, 50});
    feed(InputEvent{Kind::StylusMove, 0, 1, 0, 60, 10});  // over the task bar
    feed(InputEvent{Kind::StylusUp, 0, 1, 0, 60, 5});
    pump();
    EXPECT_EQ(view.log, (std::vector<std::string>{"down 50 24", "move 60 -16", "up 60 -21"}));
}

TEST_F(InputTest, PreTranslateMessageOfTheFrameSeesChildInputFirst) {
    std::vector<unsigned> seen;
    // Returning true uses the message up. The frame sees both messages meant for the view, but
    // only the release gets through, at y 100 - 26 = 74.
    frame.preTranslate = [&](const Msg& m) {
        seen.push_back(m.message);
        return m.message == WM_LBUTTONDOWN && m.window == &view;
    };
    feedTap(10, 100);
    pump();
    EXPECT_EQ(seen, (std::vector<unsigned>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_EQ(view.matching(""), (std::vector<std::string>{"up 10 74"}));
}

// The first number after "activate" is 0 for losing activation, 1 for gaining it through the host
// and 2 for gaining it by a stylus press.
TEST_F(InputTest, HostFocusActivatesAndAStylusPressActivatesByClick) {
    feed(InputEvent{Kind::Deactivate});
    feedKey(VK_DOWN);  // an inactive program gets no keys
    pump();
    EXPECT_EQ(frame.log, (std::vector<std::string>{"activate 0 0"}));
    feedTap(10, 100);
    pump();
    EXPECT_EQ(frame.log.back(), "activate 2 0");
    // The press that activates the program is not used up by that; the view still receives it.
    EXPECT_EQ(view.matching("down"), (std::vector<std::string>{"down 10 74"}));
    feed(InputEvent{Kind::Activate});  // already active: nothing
    feed(InputEvent{Kind::Deactivate});
    feed(InputEvent{Kind::Activate});
    pump();
    EXPECT_EQ(
        frame.matching("activate"),
        (std::vector<std::string>{"activate 0 0", "activate 2 0", "activate 0 0", "activate 1 0"}));
}

// Tests two ways back. Regained host focus restores the window and activates it with 1. A tap
// while minimised restores it too, but that tap is used up and does not reach the view.
TEST_F(InputTest, ComingBackToAMinimisedProgramRestoresIt) {
    frame.show(SW_MINIMIZE);
    feed(InputEvent{Kind::Deactivate});
    feed(InputEvent{Kind::Activate});
    pump();
    EXPECT_FALSE(frame.isMinimized());
    EXPECT_EQ(frame.log.back(), "activate 1 0");
    frame.show(SW_MINIMIZE);
    feedTap(100, 200);  // the desktop stands in for the task switcher
    pump();
    EXPECT_FALSE(frame.isMinimized());
    EXPECT_EQ(view.count("down"), 0);
}

// A close request does not end the program by itself. While the frame refuses to be destroyed the
// loop goes on; only when the main window is really destroyed does quitting begin.
TEST_F(InputTest, HostCloseSendsCloseToTheMainWindow) {
    frame.closeDestroys = false;
    feed(InputEvent{Kind::Close});
    pump();
    EXPECT_TRUE(frame.has("close"));
    EXPECT_FALSE(MessageLoop::instance().quitting());
    frame.closeDestroys = true;
    feed(InputEvent{Kind::Close});
    pump();
    EXPECT_FALSE(frame.isCreated());
    EXPECT_TRUE(MessageLoop::instance().quitting());
}

TEST_F(InputTest, TaskBarDoneButtonSendsOkToTheActiveWindow) {
    showDoneButton(&frame, true);
    // x 235 is near the right end of the 240 wide screen and y 10 is inside the 26 high task bar.
    // The command is IDOK, which is 1.
    feedTap(235, 10);
    pump(2);
    EXPECT_TRUE(frame.has("command 1"));
    showDoneButton(&frame, false);
    // Without this the command from the first tap would still be in the log and the last check
    // would fail.
    frame.log.clear();
    feedTap(235, 10);
    pump(2);
    EXPECT_FALSE(frame.has("command 1"));
}

}  // namespace

namespace {

// A repeat is merged only into the last queue entry, and only if that is an auto-repeat press of
// the same key: three waiting repeats of VK_DOWN become one entry with count 3. A non-zero last
// argument queues a character behind the press with the same flags. That character is then the
// last entry, so repeats of VK_RETURN stay separate.
TEST(KeyQueueTest, AutoRepeatsWaitingInTheQueueAddToOneCount) {
    std::deque<InputEvent> q;
    queueKeyDown(q, VK_DOWN, false, 0);
    queueKeyDown(q, VK_DOWN, true, 0);  // the first auto-repeat is a message of its own
    queueKeyDown(q, VK_DOWN, true, 0);
    queueKeyDown(q, VK_DOWN, true, 0);
    queueKeyDown(q, VK_UP, true, 0);  // another key starts a new message
    queueKeyDown(q, VK_RETURN, false, 13);
    queueKeyDown(q, VK_RETURN, true, 13);
    queueKeyDown(q, VK_RETURN, true, 13);  // behind its character: not merged
    std::vector<std::tuple<Kind, unsigned, unsigned, unsigned>> got;
    // Only these four fields are compared, copied into tuples so that one EXPECT_EQ covers
    // contents, order and length.
    for (const InputEvent& e : q) got.emplace_back(e.kind, e.code, e.repeat, e.flags);
    EXPECT_EQ(got, (std::vector<std::tuple<Kind, unsigned, unsigned, unsigned>>{
                       {Kind::KeyDown, VK_DOWN, 1, 0},
                       {Kind::KeyDown, VK_DOWN, 3, KF_REPEAT},
                       {Kind::KeyDown, VK_UP, 1, KF_REPEAT},
                       {Kind::KeyDown, VK_RETURN, 1, 0},
                       {Kind::Char, 13, 1, 0},
                       {Kind::KeyDown, VK_RETURN, 1, KF_REPEAT},
                       {Kind::Char, 13, 1, KF_REPEAT},
                       {Kind::KeyDown, VK_RETURN, 1, KF_REPEAT},
                       {Kind::Char, 13, 1, KF_REPEAT},
                   }));
}

}  // namespace
