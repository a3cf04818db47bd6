// Modal waits of the user-interface thread (painting and input go on, posted work waits),
// and the debug check that nothing else on that thread waits for the network.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "WindowFixture.h"
#include "platform/MessageLoop.h"
#include "platform/Socket.h"
#include "platform/UiThread.h"

using namespace plat;
using wintest::RecordingWindow;
using Kind = InputEvent::Kind;
using Clock = std::chrono::steady_clock;

namespace {

// The frame is shown and pumped in advance, so its first paint is over before a test starts
// counting.
class ModalWaitTest : public wintest::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        frame.create(u"Frame", u"QD", Rect{0, 0, 240, 320});
        frame.show(SW_SHOW);
        pump();
    }
    void TearDown() override {
        frame.destroy();
        WindowTest::TearDown();
    }
    RecordingWindow frame;
};

TEST_F(ModalWaitTest, PaintsAndTakesInputUntilDoneWhilePostedWorkWaits) {
    std::atomic<bool> done{false};
    bool postedRan = false;
    post([&] { postedRan = true; });
    // 0x26 is 38, the code expected in the frame's log.
    feed(InputEvent{Kind::KeyDown, 0x26, 1, 0});
    const int paintsBefore = frame.paints;
    // The wait must be ended from another thread, since this one is held in modalWait. The 100 ms
    // leave time to paint and to handle the key.
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        done.store(true);
    });
    frame.invalidate();
    // The condition is called again and again on this thread, inside the wait, which is why
    // inModalWait() holds there and no longer holds afterwards. The 5000 ms only limit how long a
    // failing test hangs.
    EXPECT_TRUE(MessageLoop::instance().modalWait(
        [&] {
            EXPECT_TRUE(inModalWait());
            return done.load();
        },
        5000));
    worker.join();
    EXPECT_FALSE(inModalWait());
    EXPECT_GT(frame.paints, paintsBefore);
    EXPECT_TRUE(frame.has("keydown 38 1 0"));
    EXPECT_FALSE(postedRan);
    // Posted work was kept, not dropped: it runs on the first turn after the wait.
    runPending();
    EXPECT_TRUE(postedRan);
}

TEST_F(ModalWaitTest, EndsAtItsTimeOutOrWhenTheProgramQuits) {
    struct Case {
        const char* name;
        bool quit;
        int timeoutMs;
    };
    // -1 sets no time limit, so in the second case only the quit can end the wait. It is requested
    // before the wait begins and must still be noticed.
    for (const Case& c : {Case{"time-out", false, 150}, Case{"quit", true, -1}}) {
        if (c.quit) MessageLoop::instance().quit(0);
        auto start = Clock::now();
        EXPECT_FALSE(MessageLoop::instance().modalWait([] { return false; }, c.timeoutMs))
            << c.name;
        // Only the lower bound is checked, as a busy machine may take longer.
        if (!c.quit) EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(c.timeoutMs));
        // The loop is shared by the whole process, so a quit left in it would end waits in later
        // tests.
        MessageLoop::instance().resetForTest();
    }
}

TEST(BlockingCheck, ANetworkWaitOnTheUiThreadOutsideAModalWaitAborts) {
#ifdef NDEBUG
    GTEST_SKIP() << "the check is made in debug builds";
#endif
    // The threadsafe style runs each death test in a newly started copy of the test program, which
    // avoids forking a process that has threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child makes itself the user-interface thread and then blocks outside a modal wait. The
    // text is matched against what it prints before it dies.
    EXPECT_DEATH(
        {
            initUiThread();
            Socket s;
            s.connect("127.0.0.1", 9, 100);
        },
        "a socket connect on the user-interface thread outside a modal wait");
    EXPECT_DEATH(
        {
            initUiThread();
            resolveHost("localhost");
        },
        "a host name look-up on the user-interface thread");
    EXPECT_DEATH(
        {
            initUiThread();
            Socket s;
            char byte;
            s.receive(&byte, 1, 100);
        },
        "a socket receive on the user-interface thread");
    // Inside a modal wait, on another thread, and a poll without a wait are allowed.
    initUiThread();
    Socket s;
    char byte;
    // A time-out of 0 never waits, so the check lets it pass even on this thread.
    EXPECT_EQ(s.receive(&byte, 1, 0), -1);  // no socket: fails at once
    {
        // Counts as a modal wait until the end of the block, which is what allows the 10 ms
        // receive.
        ModalWaitScope modal;
        EXPECT_EQ(s.receive(&byte, 1, 10), -1);
    }
    std::thread worker([] {
        Socket other;
        char b;
        EXPECT_EQ(other.receive(&b, 1, 10), -1);
    });
    worker.join();
    // Gives the role up again, so that later tests on this thread are not held to the check.
    leaveUiThreadForTest();
}

}  // namespace
