// Message boxes: modal for the caller on any thread, answered by keys, the stylus,
// closeMessageBox, a command to the box window, or the backend.
#include <atomic>
#include <thread>

#include "WindowFixture.h"
#include "platform/BoxPainter.h"
#include "platform/MessageBox.h"
#include "platform/MessageBoxes.h"
#include "platform/MessageLoop.h"
#include "platform/ScreenSurface.h"
#include "platform/ShellServices.h"
#include "platform/UiThread.h"

using namespace plat;
using wintest::RecordingWindow;
using Kind = InputEvent::Kind;

namespace {

// A red frame fills the 240 x 320 screen below the boxes. A pixel that is not red therefore shows
// a box, and input that slips past a box turns up in the frame's log.
class MessageBoxTest : public wintest::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // With the task bar hidden the whole screen is free, which fits the 240 x 320 size the
        // stylus test gives to the layout.
        showTaskBar(false);
        frame.create(u"Frame", u"QD", Rect{0, 0, 240, 320});
        frame.fill = RGB(255, 0, 0);
        pump();
    }
    void TearDown() override {
        frame.destroy();
        WindowTest::TearDown();
    }
    // Null when no box with that caption is open. Boxes open together need different captions to
    // be told apart.
    Window* box(WStringView caption) { return findWindow(WStringView(u"Dialog"), caption); }

    // A box shown by a worker thread; result() waits for its answer while pumping.
    struct WorkerBox {
        // 0 means not answered yet, which works because no button identifier is 0. Atomic, since
        // the worker writes it while the user-interface thread polls it.
        std::atomic<int> answer{0};
        // Declared after answer, because members are built in this order and the thread may write
        // answer as soon as it starts.
        std::thread thread;
        // The texts are copied into the lambda, since the views may point at strings that are gone
        // by the time the thread reads them.
        WorkerBox(WStringView text, WStringView caption, unsigned type)
            : thread([this, t = WString(text), c = WString(caption), type] {
                  answer = messageBox(nullptr, t, c, type);
              }) {}
        // Destroying a thread that can still be joined would end the process. The join does not
        // pump, so the box should have its answer by then.
        ~WorkerBox() {
            if (thread.joinable()) thread.join();
        }
    };
    // Pumps until the answer arrives, because the box needs this thread to run, and joins only
    // after that.
    int resultOf(WorkerBox& b) {
        EXPECT_TRUE(pumpUntil([&] { return b.answer.load() != 0; }));
        b.thread.join();
        return b.answer;
    }
    RecordingWindow frame;
};

TEST_F(MessageBoxTest, WorkerBoxWaitsUntilClosedByCaption) {
    WorkerBox b(u"短信发送中...", u"信息提示", MB_OK);
    ASSERT_TRUE(pumpUntil([&] { return box(u"信息提示") != nullptr; }));
    // A caption that matches no open box closes nothing and gives false. The turns of the loop
    // after it would bring out an answer given by mistake.
    EXPECT_FALSE(closeMessageBox(u"其他", IDOK));
    pump(3);
    EXPECT_EQ(b.answer.load(), 0);
    // The given code is returned as it is, even though an MB_OK box has no Yes button.
    EXPECT_TRUE(closeMessageBox(u"信息提示", IDYES));
    EXPECT_EQ(resultOf(b), IDYES);
    pump();
    EXPECT_EQ(box(u"信息提示"), nullptr);
    ASSERT_EQ(backend->closed.size(), 1u);
    EXPECT_EQ(backend->closed[0].first.text, u"短信发送中...");
    EXPECT_EQ(backend->closed[0].second, IDYES);
}

TEST_F(MessageBoxTest, YesCommandToTheBoxWindowClosesIt) {
    // How the shell closes an older box: find it by its caption and send it IDYES.
    WorkerBox b(u"old", u"提示", MB_OK);
    ASSERT_TRUE(pumpUntil([&] { return box(u"提示") != nullptr; }));
    box(u"提示")->sendMessage(WM_COMMAND, IDYES);
    EXPECT_EQ(resultOf(b), IDYES);
}

// messageBox blocks this thread and runs its own loop, so the work and the keys are queued
// beforehand. Right moves from OK to Cancel and Return answers with it.
TEST_F(MessageBoxTest, BoxOnTheUiThreadIsModalAndPostedWorkWaits) {
    // Starts as true so that the last check can pass only if the posted work ran and found no box.
    bool ran = false, boxOpenWhenRan = true;
    post([&] {
        ran = true;
        boxOpenWhenRan = box(u"确认") != nullptr;
    });
    feedKey(VK_RIGHT);
    feedKey(VK_RETURN);
    feedKey(VK_DOWN);  // after the answer: left to the window below
    EXPECT_EQ(messageBox(&frame, u"确认退出", u"确认", MB_OKCANCEL), IDCANCEL);
    EXPECT_FALSE(ran);
    EXPECT_EQ(box(u"确认"), nullptr);
    EXPECT_EQ(frame.count("keydown"), 0);
    pump();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(boxOpenWhenRan);
    EXPECT_EQ(frame.matching("key"),
              (std::vector<std::string>{"keydown 40 1 0", "keyup 40 1 C000"}));
}

TEST_F(MessageBoxTest, KeysActOnReleaseOnlyWhenThePressReachedTheBox) {
    // If this release counted, the box would answer with its first button, Yes. It is ignored, and
    // Escape gives IDNO.
    feed(InputEvent{Kind::KeyUp, VK_RETURN, 1, KF_REPEAT | KF_UP});  // press began elsewhere
    feedKey(VK_ESCAPE);
    EXPECT_EQ(messageBox(nullptr, u"q", u"c", MB_YESNO | MB_ICONQUESTION), IDNO);
    feedKey(VK_TSOFT2);
    EXPECT_EQ(messageBox(nullptr, u"q", u"c", MB_YESNO), IDNO);
    feedKey(VK_LEFT);  // wraps to the last button
    feedKey(VK_RETURN);
    EXPECT_EQ(messageBox(nullptr, u"q", u"c", MB_OKCANCEL), IDCANCEL);
    // With a single button there is nothing to cancel, so Escape gives IDOK.
    feedKey(VK_ESCAPE);
    EXPECT_EQ(messageBox(nullptr, u"only one button", u"c", MB_OK), IDOK);
    EXPECT_EQ(frame.count("key"), 0);
}

TEST_F(MessageBoxTest, StylusTapOnAButtonAnswersIt) {
    BoxContent content{u"c", u"要继续吗？", {u"是", u"否"}, u'?', 0};
    // Works out the same layout as the box opened below, so the text, button labels and icon here
    // must match that call.
    BoxLayout l = BoxLayout::make(content, Size{240, 320}, *defaultFont());
    Rect no = l.buttons[1];
    // Button rectangles are relative to the box; the offset turns them into screen coordinates for
    // the stylus.
    no.offset(l.box.left, l.box.top);
    feedTap(l.box.left + 2, l.box.top - 5);  // outside the box: nothing, and no window below
    feed(InputEvent{Kind::StylusDown, 0, 1, 0, no.left + 3, no.top + 3});
    feed(InputEvent{Kind::StylusUp, 0, 1, 0, no.left + 200, no.top + 3});  // slid off: no answer
    feedTap(no.left + 3, no.top + 3);
    EXPECT_EQ(messageBox(nullptr, u"要继续吗？", u"c", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(frame.count("down"), 0);
}

// Each box gets the negative answer its buttons allow: Cancel, No, or OK when that is the only
// one.
TEST_F(MessageBoxTest, CloseAllAnswersEveryOpenBoxAsCancelled) {
    WorkerBox ok(u"a", u"A", MB_OK), yesNo(u"b", u"B", MB_YESNO), okCancel(u"c", u"C", MB_OKCANCEL);
    // All three must be open before the call, or the count it returns would be less than 3.
    ASSERT_TRUE(pumpUntil([&] { return box(u"A") && box(u"B") && box(u"C"); }));
    EXPECT_EQ(closeAllMessageBoxes(), 3);
    EXPECT_EQ(resultOf(ok), IDOK);
    EXPECT_EQ(resultOf(yesNo), IDNO);
    EXPECT_EQ(resultOf(okCancel), IDCANCEL);
    EXPECT_EQ(closeAllMessageBoxes(), 0);
}

TEST_F(MessageBoxTest, BoxStaysDrawnOverWindowsThatRepaint) {
    WorkerBox b(u"网络超时，请稍后重试！", u"", MB_OK);
    ASSERT_TRUE(pumpUntil([&] { return box(u"") != nullptr; }));
    pump();
    const Rect r = box(u"")->screenRect();
    const COLORREF caption = screenPixel(r.left + 2, r.top + 2);
    // The sampled pixel must differ from the frame's red, or the comparisons below could not tell
    // box from frame.
    EXPECT_NE(caption, RGB(255, 0, 0));
    // Sent directly, so the frame paints at once while the box is open. The box pixel must keep
    // its colour and the corner outside the box must be red.
    frame.sendMessage(WM_PAINT);  // as a worker's repaint of the page does
    EXPECT_EQ(screenPixel(r.left + 2, r.top + 2), caption);
    EXPECT_EQ(screenPixel(2, 2), RGB(255, 0, 0));
    closeMessageBox(u"", IDOK);
    EXPECT_EQ(resultOf(b), IDOK);
    pump();
    EXPECT_EQ(screenPixel(r.left + 2, r.top + 2), RGB(255, 0, 0));
}

TEST_F(MessageBoxTest, BackendAnswerClosesTheBoxAtOnce) {
    // No input is fed, so the answer can come only from the backend.
    backend->answer = IDYES;
    EXPECT_EQ(messageBox(nullptr, u"t", u"c", MB_YESNO), IDYES);
    ASSERT_EQ(backend->closed.size(), 1u);
    EXPECT_EQ(backend->closed[0].first.caption, u"c");
}

TEST_F(MessageBoxTest, QuitEndsABoxOnTheUiThread) {
    post([] {});  // not run while the box is open
    // Unlike posted work, a timed call does run while a box is open, and so it can end the box.
    // Quitting answers with No or Cancel.
    MessageLoop::instance().runAfter(20, [] { postQuitMessage(0); });
    EXPECT_EQ(messageBox(nullptr, u"t", u"c", MB_YESNO), IDNO);
    EXPECT_EQ(messageBox(nullptr, u"t", u"c", MB_OKCANCEL), IDCANCEL);  // at once after quit
}

// Both kinds of line break, "\r\n" and "\n", become a backslash and an n, so a box takes one line
// of output.
TEST_F(MessageBoxTest, DescribeBoxWritesOneLine) {
    EXPECT_EQ(describeBox(BoxInfo{u"错误", u"第一行\r\n第二行\n", MB_OK}),
              "MessageBox [错误] 第一行\\n第二行\\n");
}

}  // namespace
