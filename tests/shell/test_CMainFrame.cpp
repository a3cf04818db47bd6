// The application shell on the fake transport: start-up order, the exit question, the
// private message from worker threads, key, character and stylus forwarding, the bubble.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "InputLog.h"
#include "engine/ShellFixture.h"
#include "net/NetGlobals.h"
#include "platform/MessageBoxes.h"
#include "platform/ShellServices.h"
#include "platform/Socket.h"
#include "shell/CMainApp.h"
#include "shell/SplashScreen.h"
#include "ui/Display.h"

namespace {

using shelltest::InputLog;
using shelltest::ShellTest;

using Log = std::vector<std::string>;

class ShellFrame : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The host chooser page is missing: start-up ends without connecting.
        writeResource("QDConfigDefault.ini", "[info-system]\nsys-hostset-show = true\n");
        app = std::make_unique<CMainApp>(services);
        ASSERT_TRUE(app->InitInstance());
        frame = app->frame();
        browser = frame->view().getBrowser();
        ASSERT_NE(browser, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return browser->workersRunning() == 0; }, 5000));
        browser->setExitHandler([this] { ++exits; });
    }
    void TearDown() override {
        input.reset();  // before the Display it was shown on
        app.reset();
        ShellTest::TearDown();
    }
    void showInput() { frame->view().getDisplay()->setCurrent(input.get(), false); }
    int boxCount(const std::string& text) const {
        int n = 0;
        for (const auto& [box, result] : backend->closed) n += plat::toUtf8(box.text) == text;
        return n;
    }
    // Sends the private message from a worker thread, as the start-up threads do.
    plat::LRESULT sendFromWorker(unsigned code, int value = 0) {
        std::atomic<bool> done{false};
        plat::LRESULT answer = 0;
        std::thread worker([&] {
            answer = frame->sendMessage(CMainFrame::kAppMessage, plat::MAKEWPARAM(code, 0),
                                        plat::LPARAM(value));
            done = true;
        });
        EXPECT_TRUE(pumpUntil([&] { return done.load(); }));
        worker.join();
        return answer;
    }

    std::unique_ptr<CMainApp> app;
    CMainFrame* frame = nullptr;
    PageBrowser* browser = nullptr;
    std::unique_ptr<InputLog> input = std::make_unique<InputLog>();
    int exits = 0;
};

TEST_F(ShellFrame, StartsFullScreenWithTheSplash) {
    EXPECT_EQ(plat::mainWindow(), frame);
    EXPECT_TRUE(frame->isFullScreen());
    EXPECT_FALSE(plat::taskBarVisible());
    EXPECT_EQ(frame->rect(), (plat::Rect{0, 0, 240, 320}));
    EXPECT_EQ(frame->view().getDisplay()->getCurrent(), browser->getSplash());
    // The engine made its splash through the view: the one the program paints.
    EXPECT_NE(dynamic_cast<SplashScreen*>(browser->getSplash()), nullptr);
    EXPECT_EQ(browser->getSplash()->getProgress(), 27);
    EXPECT_EQ(services.transportsMade, 1);
}

TEST_F(ShellFrame, TheOkCommandAsksOncePerPress) {
    backend->answer = plat::IDNO;
    frame->sendMessage(plat::WM_COMMAND, plat::IDOK, 0);
    frame->sendMessage(plat::WM_COMMAND, plat::IDOK, 0);
    EXPECT_EQ(boxCount("确认退出"), 1);
    frame->sendMessage(plat::WM_COMMAND, 5, 0);
    frame->sendMessage(plat::WM_COMMAND, plat::IDOK, 0);
    EXPECT_EQ(boxCount("确认退出"), 2);
    EXPECT_EQ(exits, 0);
    backend->answer = plat::IDYES;
    frame->sendMessage(plat::WM_COMMAND, 5, 0);
    frame->sendMessage(plat::WM_COMMAND, plat::IDOK, 0);
    EXPECT_EQ(exits, 1);
}

TEST_F(ShellFrame, PrivateMessageCodes) {
    EXPECT_EQ(sendFromWorker(CMainFrame::kCodeFullScreen, 0), 1);
    EXPECT_FALSE(frame->isFullScreen());
    EXPECT_TRUE(plat::taskBarVisible());
    EXPECT_EQ(sendFromWorker(CMainFrame::kCodeFullScreen, 1), 1);
    EXPECT_TRUE(frame->isFullScreen());
    EXPECT_EQ(sendFromWorker(999), 1);  // unknown codes do nothing
    EXPECT_EQ(sendFromWorker(CMainFrame::kCodeMinimise), 1);
    EXPECT_TRUE(frame->isMinimized());
    EXPECT_TRUE(frame->isNotificationShown());
    EXPECT_FALSE(frame->isFullScreen());
    // The bubble's "激活": full screen again, maximised.
    frame->sendMessage(plat::WM_COMMAND, CMainFrame::kCommandActivate, 0);
    EXPECT_TRUE(frame->isFullScreen());
    EXPECT_FALSE(frame->isMinimized());
    backend->answer = plat::IDNO;
    sendFromWorker(CMainFrame::kCodeAskExit);
    EXPECT_EQ(boxCount("确认退出"), 1);
    EXPECT_EQ(exits, 0);
    backend->answer = plat::IDYES;
    sendFromWorker(CMainFrame::kCodeAskExit);
    EXPECT_EQ(exits, 1);
}

TEST_F(ShellFrame, KeysGoToTheCurrentDisplayableWithTheRepeatRule) {
    showInput();
    using K = plat::InputEvent::Kind;
    feed({K::KeyDown, plat::VK_UP, 1, 0});
    for (int i = 0; i < 3; ++i) feed({K::KeyDown, plat::VK_UP, 1, plat::KF_REPEAT});
    feed({K::KeyUp, plat::VK_UP, 1, plat::KF_REPEAT | plat::KF_UP});
    feed({K::Char, u'7', 1, 0});
    feed({K::Char, u'\r', 1, 0});
    pump(3);
    EXPECT_EQ(input->log, (Log{"P 38", "P 38", "P 38", "R 38", "U 38", "P 55", "U 55"}));
    // The end key shows the bubble and does not reach the page.
    input->log.clear();
    feedKey(plat::VK_F4);
    pump(3);
    EXPECT_TRUE(input->log.empty());
    EXPECT_TRUE(frame->isNotificationShown());
}

TEST_F(ShellFrame, TheEndKeyAsksToActivateAndTheKeyThatAnswersReachesNothingElse) {
    showInput();
    using K = plat::InputEvent::Kind;
    struct Step {
        std::vector<unsigned> keys;  // pressed and released in turn
        bool bubble, fullScreen;
    } steps[] = {
        {{plat::VK_F4}, true, false},       // the bubble, the task bar back
        {{plat::VK_RETURN}, false, true},   // "激活": full screen again
        {{plat::VK_F4}, true, false},       // a second end key asks again
        {{plat::VK_F2}, false, false},      // "取消": the task bar stays
        {{plat::VK_F4}, true, false},       // and the end key asks again
        {{plat::VK_ESCAPE}, false, false},  // Esc is "取消" too
    };
    for (const Step& step : steps) {
        for (unsigned vk : step.keys) feedKey(vk);
        pump(4);
        EXPECT_EQ(frame->isNotificationShown() && plat::notificationShown(1), step.bubble);
        EXPECT_EQ(frame->isFullScreen(), step.fullScreen);
        EXPECT_EQ(plat::taskBarVisible(), !step.fullScreen);
    }
    EXPECT_TRUE(input->log.empty()) << "the page got " << input->log.front();
    // Full screen comes back with the next activation.
    feed({K::Deactivate});
    feed({K::Activate});
    pump(3);
    EXPECT_TRUE(frame->isFullScreen());
}

TEST_F(ShellFrame, TheStylusArrivesTwoPixelsLower) {
    showInput();
    using K = plat::InputEvent::Kind;
    feed({K::StylusDown, 0, 1, 0, 10, 20});
    feed({K::StylusMove, 0, 1, 0, 30, 20});
    feed({K::StylusUp, 0, 1, 0, 30, 21});
    pump(5);
    EXPECT_EQ(input->log, (Log{"D 10 22", "M 30 22", "L 30 23"}));
    EXPECT_FALSE(browser->tapAndHold);
}

TEST_F(ShellFrame, HoldingTheStylusIsATapAndHold) {
    showInput();
    using K = plat::InputEvent::Kind;
    feed({K::StylusDown, 0, 1, 0, 50, 60});
    ASSERT_TRUE(pumpUntil([&] { return browser->tapAndHold; }, 3000));
    feed({K::StylusUp, 0, 1, 0, 50, 60});
    pump(3);
    EXPECT_EQ(input->log, (Log{"D 50 62", "L 50 62"}));
    // The next press clears it.
    feed({K::StylusDown, 0, 1, 0, 50, 60});
    feed({K::StylusUp, 0, 1, 0, 50, 60});
    pump(3);
    EXPECT_FALSE(browser->tapAndHold);
}

TEST_F(ShellFrame, ActivationDrivesTheReceiveGate) {
    using K = plat::InputEvent::Kind;
    feed({K::Deactivate});
    pump(2);
    EXPECT_FALSE(appActive.load());
    // Coming back by a tap still lets answers through.
    feed({K::StylusDown, 0, 1, 0, 5, 5});
    feed({K::StylusUp, 0, 1, 0, 5, 5});
    pump(4);
    EXPECT_TRUE(appActive.load());
}

TEST_F(ShellFrame, ClosingTheWindowRunsTheExitPath) {
    frame->sendMessage(plat::WM_CLOSE);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(boxCount("确认退出"), 0);
}

TEST_F(ShellTest, SocketStartupFailureEndsTheStart) {
    plat::failSocketStartupForTest(true);
    CMainApp app(services);
    EXPECT_FALSE(app.InitInstance());
    plat::failSocketStartupForTest(false);
    ASSERT_EQ(backend->closed.size(), 1u);
    EXPECT_EQ(plat::toUtf8(backend->closed[0].first.text), "初始化socket失败");
    EXPECT_EQ(plat::toUtf8(backend->closed[0].first.caption), "错误");
    EXPECT_EQ(services.transportsMade, 0);  // no start-up ran
}

}  // namespace
