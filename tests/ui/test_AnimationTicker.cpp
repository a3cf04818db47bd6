// The ticker's worker sleeps on a fake clock and posts passes to the user-interface queue,
// which the test thread runs: every tick is counted exactly.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/UiThread.h"
#include "support/ui/FakeTickerClock.h"
#include "ui/AnimationTicker.h"
#include "ui/Item.h"

namespace {

struct CountingItem : Item {
    int ticks = 0;
    std::function<void()> onTick;
    int tick() override {
        ++ticks;
        if (onTick) onTick();
        return 0;
    }
};

class Ticker : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::initUiThread();
        plat::runPending();
    }
    // Moves the clock one period on and runs the pass the worker posts for it.
    void nextPass() {
        int sleeps = clock.sleeps();
        clock.advance(AnimationTicker::kPeriodMs);
        ASSERT_TRUE(clock.waitForSleeps(sleeps + 1));
        plat::runPending();
    }

    testsupport::FakeTickerClock clock;  // outlives the tickers below
};

TEST_F(Ticker, StartWithoutItemsStartsNoWorker) {
    AnimationTicker ticker(&clock);
    ticker.start();
    EXPECT_FALSE(ticker.isRunning());
    EXPECT_FALSE(clock.waitForSleeps(1, 100));
    ticker.stop();  // never started: nothing to wait for
}

TEST_F(Ticker, TicksEveryItemOncePerPeriodOnTheUiThread) {
    AnimationTicker ticker(&clock);
    CountingItem a, b;
    bool onUiThread = false;
    a.onTick = [&] { onUiThread = plat::isUiThread(); };
    ticker.add(&a);
    ticker.add(&b);
    ticker.start();
    EXPECT_TRUE(ticker.isRunning());
    ASSERT_TRUE(clock.waitForSleeps(1));
    plat::runPending();
    EXPECT_EQ(a.ticks, 1);
    EXPECT_EQ(b.ticks, 1);
    EXPECT_TRUE(onUiThread);
    nextPass();
    nextPass();
    EXPECT_EQ(a.ticks, 3);
    EXPECT_EQ(b.ticks, 3);
    ticker.start();  // already running: nothing changes
    nextPass();
    EXPECT_EQ(a.ticks, 4);
}

TEST_F(Ticker, NoTickRunsAfterStop) {
    AnimationTicker ticker(&clock);
    CountingItem item;
    ticker.add(&item);
    ticker.start();
    ASSERT_TRUE(clock.waitForSleeps(1));  // the first pass is queued
    ticker.stop();
    plat::runPending();
    EXPECT_EQ(item.ticks, 0);
    clock.advance(AnimationTicker::kPeriodMs);
    EXPECT_FALSE(clock.waitForSleeps(2, 100));  // the worker ended instead of sleeping again
    plat::runPending();
    EXPECT_EQ(item.ticks, 0);
}

TEST_F(Ticker, RestartBeforeTheWorkerNoticedTheStopKeepsOneWorker) {
    AnimationTicker ticker(&clock);
    CountingItem item;
    ticker.add(&item);
    ticker.start();
    ASSERT_TRUE(clock.waitForSleeps(1));
    plat::runPending();
    ticker.stop();
    ticker.start();                             // the worker is still asleep: the stop is withdrawn
    EXPECT_FALSE(clock.waitForSleeps(2, 100));  // no second worker went to sleep
    for (int i = 2; i <= 4; ++i) {
        nextPass();
        EXPECT_EQ(item.ticks, i);  // one tick per period, never two
        EXPECT_EQ(clock.sleeps(), i);
    }
}

TEST_F(Ticker, EndsWhenTheLastItemIsRemovedAndStartsAfreshLater) {
    AnimationTicker ticker(&clock);
    CountingItem first, second;
    ticker.add(&first);
    ticker.add(&first);
    ticker.start();
    ASSERT_TRUE(clock.waitForSleeps(1));
    plat::runPending();
    EXPECT_EQ(first.ticks, 2);  // duplicates are not checked
    ticker.remove(&first);
    EXPECT_EQ(ticker.itemCount(), 0u);
    nextPass();
    EXPECT_FALSE(ticker.isRunning());
    clock.advance(AnimationTicker::kPeriodMs);  // the worker wakes and ends
    ticker.add(&second);
    int sleeps = clock.sleeps();
    ticker.start();
    EXPECT_TRUE(ticker.isRunning());
    ASSERT_TRUE(clock.waitForSleeps(sleeps + 1));
    plat::runPending();
    EXPECT_EQ(second.ticks, 1);
}

TEST_F(Ticker, StopFromATickEndsThePassAtOnce) {
    AnimationTicker ticker(&clock);
    CountingItem a, b;
    a.onTick = [&] { ticker.stop(); };
    ticker.add(&a);
    ticker.add(&b);
    ticker.start();
    ASSERT_TRUE(clock.waitForSleeps(1));
    plat::runPending();
    EXPECT_EQ(a.ticks, 1);
    EXPECT_EQ(b.ticks, 0);
}

TEST_F(Ticker, AFailingTickEndsOnlyThatPass) {
    AnimationTicker ticker(&clock);
    CountingItem a, b;
    a.onTick = [&] {
        if (a.ticks == 1) throw std::runtime_error("tick failed");
    };
    ticker.add(&a);
    ticker.add(&b);
    ticker.start();
    ASSERT_TRUE(clock.waitForSleeps(1));
    testing::internal::CaptureStderr();
    plat::runPending();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "qdpilot: an item's tick failed: tick failed\n");
    EXPECT_EQ(b.ticks, 0);
    nextPass();
    EXPECT_EQ(a.ticks, 2);
    EXPECT_EQ(b.ticks, 1);
}

TEST_F(Ticker, APassQueuedForADestroyedTickerDoesNothing) {
    CountingItem item;
    {
        AnimationTicker ticker(&clock);
        ticker.add(&item);
        ticker.start();
        ASSERT_TRUE(clock.waitForSleeps(1));
    }
    plat::runPending();
    EXPECT_EQ(item.ticks, 0);
}

TEST_F(Ticker, ClearForgetsTheItems) {
    AnimationTicker ticker(&clock);
    CountingItem item;
    ticker.add(&item);
    ticker.clear();
    EXPECT_EQ(ticker.itemCount(), 0u);
    ticker.start();
    EXPECT_FALSE(ticker.isRunning());
}

TEST_F(Ticker, TickersMadeWithoutAClockUseTheTestClock) {
    AnimationTicker::setDefaultClockForTest(&clock);
    AnimationTicker ticker;
    AnimationTicker::setDefaultClockForTest(nullptr);
    CountingItem item;
    ticker.add(&item);
    ticker.start();
    ASSERT_TRUE(clock.waitForSleeps(1));
    plat::runPending();
    EXPECT_EQ(item.ticks, 1);
}

}  // namespace
