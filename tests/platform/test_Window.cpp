// Windows: creation, the window tree, finding windows, messages across threads, show
// states and painting into the screen surface.
#include <atomic>
#include <thread>

#include "WindowFixture.h"
#include "platform/FrameWindow.h"
#include "platform/MessageLoop.h"
#include "platform/ScreenSurface.h"
#include "platform/ShellServices.h"
#include "platform/UiThread.h"

using namespace plat;
using wintest::RecordingWindow;

namespace {

class WindowTreeTest : public wintest::WindowTest {};

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0);

// Rectangles are given as left, top, right, bottom, relative to the parent, so the display's 10 to
// 320 makes a height of 310. Only the top-level window is activated; the children log just their
// creation and size.
TEST_F(WindowTreeTest, CreationSendsCreateThenSizeAndLinksChildren) {
    RecordingWindow frame, view, display;
    ASSERT_TRUE(frame.create(u"Frame", u"QD", Rect{0, 0, 240, 320}));
    ASSERT_TRUE(view.create(u"View", u"", Rect{0, 0, 240, 320}, &frame, 0xE900));
    ASSERT_TRUE(display.create(u"STATIC", u"", Rect{0, 10, 240, 320}, &view, 1234));
    EXPECT_EQ(frame.log, (std::vector<std::string>{"create", "size 0 240 320", "activate 1 0"}));
    EXPECT_EQ(display.log, (std::vector<std::string>{"create", "size 0 240 310"}));
    EXPECT_EQ(frame.child(0xE900), &view);
    EXPECT_EQ(view.child(1234), &display);
    EXPECT_TRUE(display.isChildOf(&frame));
    EXPECT_EQ(display.topLevel(), &frame);
    EXPECT_EQ(mainWindow(), &frame);
    EXPECT_EQ(display.screenRect(), (Rect{0, 10, 240, 320}));
}

class RefusingWindow : public Window {
  protected:
    // A result of -1 refuses the creation, so create() must return false and leave nothing behind
    // that findWindow could return.
    int onCreate() override { return -1; }
};

TEST_F(WindowTreeTest, RefusedCreationLeavesNoWindow) {
    RefusingWindow w;
    EXPECT_FALSE(w.create(u"Refuser", u"no", Rect{0, 0, 10, 10}));
    EXPECT_FALSE(w.isCreated());
    EXPECT_EQ(findWindow(WStringView(u"Refuser"), std::nullopt), nullptr);
}

TEST_F(WindowTreeTest, FindWindowMatchesClassAndTitleOfTopLevelWindows) {
    RecordingWindow frame, untitled, child;
    frame.create(u"Frame", u"QD Pilot", Rect{0, 0, 240, 320});
    untitled.create(u"Other", u"", Rect{0, 0, 10, 10});
    child.create(u"Kid", u"kid", Rect{0, 0, 5, 5}, &frame);
    // A missing class or title matches anything, while a given one must match, and if both are
    // given both must. An empty string is thus a real criterion and differs from nullopt.
    struct Case {
        std::optional<WStringView> cls, title;
        Window* expected;
    } cases[] = {
        {WStringView(u"Frame"), std::nullopt, &frame},
        {std::nullopt, WStringView(u"QD Pilot"), &frame},
        {WStringView(u"Frame"), WStringView(u"QD Pilot"), &frame},
        {WStringView(u"Frame"), WStringView(u"other"), nullptr},
        {std::nullopt, WStringView(u""), &untitled},   // empty matches only empty titles
        {WStringView(u"Kid"), std::nullopt, nullptr},  // children are not top-level
    };
    for (const Case& c : cases) EXPECT_EQ(findWindow(c.cls, c.title), c.expected);
    // The task bar is a top-level window of its own, found by class although this test did not
    // create it.
    EXPECT_NE(findWindow(WStringView(u"HHTaskBar"), std::nullopt), nullptr);
    // The search has to use the current title, not the one given at creation.
    frame.setTitle(u"renamed");
    EXPECT_EQ(findWindow(std::nullopt, WStringView(u"renamed")), &frame);
}

TEST_F(WindowTreeTest, SendMessageFromWorkerRunsHandlerOnUiThread) {
    RecordingWindow frame;
    frame.create(u"Frame", u"QD", Rect{0, 0, 240, 320});
    frame.userAnswer = 7;
    std::atomic<LRESULT> answer{0};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        // The worker blocks here until the user-interface thread has run the handler, so the test
        // thread must pump before it joins. The handler's result, 7 from userAnswer, travels back
        // as the return value.
        answer = frame.sendMessage(1144, 1001, 1);
        done = true;
    });
    EXPECT_TRUE(pumpUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(answer.load(), 7);
    EXPECT_EQ(frame.userThread, std::this_thread::get_id());
    EXPECT_TRUE(frame.has("user 1144 1001 1"));
}

TEST_F(WindowTreeTest, SendMessageToDestroyedWindowAnswersZero) {
    RecordingWindow main, frame;  // the main window keeps the loop going
    main.create(u"Main", u"QD", Rect{0, 0, 240, 320});
    frame.create(u"Frame", u"QD", Rect{0, 0, 240, 320});
    frame.destroy();
    EXPECT_EQ(frame.sendMessage(1144, 1, 0), 0);
    // Starts at -1 so that the expected answer 0 can be told from no answer yet; the pump below
    // relies on that difference.
    std::atomic<LRESULT> answer{-1};
    std::thread worker([&] { answer = frame.sendMessage(1144, 1, 0); });
    EXPECT_TRUE(pumpUntil([&] { return answer.load() != -1; }));
    worker.join();
    EXPECT_EQ(answer.load(), 0);
    EXPECT_FALSE(frame.has("user 1144 1 0"));
}

TEST_F(WindowTreeTest, PostedMessagesRunInTheLoopAndAreDroppedForDestroyedWindows) {
    RecordingWindow a, b;
    a.create(u"A", u"a", Rect{0, 0, 240, 320});
    b.create(u"B", u"b", Rect{0, 0, 240, 320});
    a.postMessage(WM_USER + 1, 2, 3);
    b.postMessage(WM_USER + 1, 2, 3);
    EXPECT_FALSE(a.has("user 1025 2 3"));
    // The message to b is already queued at this point, so it has to be dropped when the loop
    // reaches it, while the one to a is delivered. WM_USER is 1024, hence 1025 in the log.
    b.destroy();
    pump();
    EXPECT_TRUE(a.has("user 1025 2 3"));
    EXPECT_FALSE(b.has("user 1025 2 3"));
}

TEST_F(WindowTreeTest, MaximiseFillsTheScreenBelowTheTaskBar) {
    RecordingWindow frame;
    // Created hidden and with an empty rectangle, so it does not become the foreground window
    // until show() gives it a size and activates it.
    frame.create(u"Frame", u"QD", Rect{}, nullptr, 0, false);
    EXPECT_EQ(foregroundWindow(), nullptr);
    frame.show(SW_SHOWMAXIMIZED);
    const int bar = taskBarHeight();
    EXPECT_EQ(bar, 26);
    EXPECT_EQ(frame.rect(), (Rect{0, bar, 240, 320}));
    // The leading 2 is the maximised size type, and the height is 320 - 26 = 294. Activation comes
    // after the size, so a handler already knows its final area.
    EXPECT_TRUE(frame.has("size 2 240 294"));
    EXPECT_EQ(frame.log.back(), "activate 1 0");
    EXPECT_EQ(foregroundWindow(), &frame);
    EXPECT_TRUE(frame.isMaximized());
}

TEST_F(WindowTreeTest, MinimiseDeactivatesAndRestoreComesBack) {
    RecordingWindow frame;
    frame.create(u"Frame", u"QD", Rect{}, nullptr, 0, false);
    frame.show(SW_SHOWMAXIMIZED);
    frame.log.clear();
    frame.sendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
    // Deactivation comes first, with 1 as the minimised flag, followed by the minimised size type
    // 1 with no area.
    EXPECT_EQ(frame.log, (std::vector<std::string>{"activate 0 1", "size 1 0 0"}));
    EXPECT_TRUE(frame.isMinimized());
    EXPECT_FALSE(frame.isShown());
    EXPECT_EQ(foregroundWindow(), nullptr);
    frame.log.clear();
    frame.show(SW_RESTORE);
    // Restoring brings back the state held before minimising, here maximised, so the size type is
    // 2 again and not 0.
    EXPECT_EQ(frame.log, (std::vector<std::string>{"size 2 240 294", "activate 1 0"}));
    EXPECT_TRUE(frame.isShown());
    EXPECT_EQ(foregroundWindow(), &frame);
}

TEST_F(WindowTreeTest, FrameKeepsItsViewOverTheClientArea) {
    FrameWindow frame;
    RecordingWindow view;
    frame.create(u"Frame", u"QD", Rect{0, 0, 240, 320});
    view.create(u"View", u"", Rect{}, &frame, 0xE900);
    frame.setView(&view);
    // The view was created with an empty rectangle; setView alone stretches it over the client
    // area.
    EXPECT_EQ(view.rect(), (Rect{0, 0, 240, 320}));
    frame.move(Rect{0, 26, 240, 320});
    // The view's rectangle is relative to the frame, so its top stays 0 and only the height
    // shrinks, from 320 to 294.
    EXPECT_EQ(view.rect(), (Rect{0, 0, 240, 294}));
    EXPECT_EQ(view.log.back(), "size 0 240 294");
}

TEST_F(WindowTreeTest, DestroyingTheMainWindowEndsTheLoop) {
    RecordingWindow frame;
    frame.create(u"Frame", u"QD", Rect{0, 0, 240, 320});
    // Posted instead of called directly, so that the window goes away while the loop is running
    // and the loop has to notice it.
    post([&] { frame.destroy(); });
    EXPECT_EQ(runMessageLoop(), 0);
    EXPECT_EQ(frame.log.back(), "destroy");
    EXPECT_EQ(mainWindow(), nullptr);
}

TEST_F(WindowTreeTest, PaintMessageIsSynchronousAndInvalidatePaintsInTheLoop) {
    RecordingWindow frame;
    frame.create(u"Frame", u"QD", Rect{0, 0, 240, 320});
    frame.fill = kRed;
    // Works off the paints left over from creation, so that the count taken next is a stable base.
    pump();
    const int before = frame.paints;
    frame.sendMessage(WM_PAINT);
    EXPECT_EQ(frame.paints, before + 1);
    EXPECT_EQ(screenPixel(100, 100), kRed);
    // Two invalidations before the loop runs are merged into one paint, and the second pump shows
    // that none is left over.
    frame.invalidate();
    frame.invalidate();
    pump();
    EXPECT_EQ(frame.paints, before + 2);
    pump();
    EXPECT_EQ(frame.paints, before + 2);
}

TEST_F(WindowTreeTest, ATitleThatDidNotChangeRepaintsNothingAndANewOneOnlyTheTaskBar) {
    RecordingWindow frame;
    // The frame starts at 26, below the task bar, so a repaint of the bar alone need not touch it.
    frame.create(u"Frame", u"QD", Rect{0, 26, 240, 320});
    frame.fill = kRed;
    pump();
    const int before = frame.paints, presents = backend->presents;
    frame.setTitle(u"QD");
    pump(3);
    EXPECT_EQ(frame.paints, before);
    EXPECT_EQ(backend->presents, presents) << "nothing changed on the screen";
    // Takes the corner pixel as the background and counts differing pixels in the left 180 columns
    // of the 26 pixel high bar. The longer title must raise the count.
    auto barInk = [&] {  // the task bar's pixels that are not its background
        int n = 0;
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 180; ++x) n += screenPixel(x, y) != screenPixel(0, 0);
        return n;
    };
    const int ink = barInk();
    frame.setTitle(u"行情行情行情行情");
    pump();
    EXPECT_EQ(frame.paints, before) << "the window under the task bar is not painted again";
    EXPECT_GT(barInk(), ink) << "the task bar shows the new title";
    EXPECT_EQ(screenPixel(100, 100), kRed);
}

TEST_F(WindowTreeTest, PaintingAWindowRepaintsTheWindowsAboveIt) {
    showTaskBar(false);
    RecordingWindow frame, popup;
    frame.create(u"Frame", u"QD", Rect{0, 0, 240, 320});
    frame.fill = kRed;
    popup.setLayer(WindowLayer::Popup);
    popup.create(u"Popup", u"p", Rect{10, 10, 50, 50});
    popup.fill = kGreen;
    pump();
    // The frame's fill covers the popup's area too, so green at (20, 20), inside the popup's 10 to
    // 50, shows that the popup was painted again afterwards. (100, 100) lies outside it and stays
    // red.
    frame.sendMessage(WM_PAINT);
    EXPECT_EQ(screenPixel(20, 20), kGreen);
    EXPECT_EQ(screenPixel(100, 100), kRed);
    {  // drawing on the frame outside its paint, as the display's item repaint does
        // The block ends the drawing context's life before the pixel is read, and the popup must
        // be back on top by then.
        WindowDc dc(frame);
        dc.fillRect(dc.clientRect(), kRed);
    }
    EXPECT_EQ(screenPixel(20, 20), kGreen);
    // Hiding the popup uncovers the frame, which has to fill the area again in the next pump.
    popup.show(SW_HIDE);
    pump();
    EXPECT_EQ(screenPixel(20, 20), kRed);
}

TEST_F(WindowTreeTest, HiddenWindowsDrawNothing) {
    showTaskBar(false);
    RecordingWindow frame, hidden;
    frame.create(u"Frame", u"QD", Rect{0, 0, 240, 320});
    frame.fill = kRed;
    // Created hidden over the whole frame, so a single green pixel would show that it drew. Both
    // ways are tried: a direct paint message and a drawing context of its own.
    hidden.create(u"Hidden", u"h", Rect{0, 0, 240, 320}, &frame, 0, false);
    hidden.fill = kGreen;
    pump();
    hidden.sendMessage(WM_PAINT);
    {
        WindowDc dc(hidden);
        dc.fillRect(dc.clientRect(), kGreen);
    }
    EXPECT_EQ(screenPixel(100, 100), kRed);
}

}  // namespace
