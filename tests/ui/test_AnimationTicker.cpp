// The ticker's passes wait on a fake clock (the first goes to the user-interface queue,
// which the test thread runs; later ones run when the test moves the clock on): every tick
// is counted exactly.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/UiThread.h"
#include "support/ui/FakeTickerClock.h"
#include "ui/AnimationTicker.h"
#include "ui/Item.h"

namespace {

struct CountingItem : Item {
    int ticks = 0;
    uint32_t delay = AnimationTicker::kPeriodMs;
    std::function<void()> onTick;
    int tick() override {
        ++ticks;
        if (onTick) onTick();
        return 0;
    }
    uint32_t tickDelay() const override { return delay; }
};

class Ticker : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::initUiThread();
        plat::runPending();
    }
    // Moves the clock one period on: the pass due then runs and schedules the next.
    void nextPass() {
        int sleeps = clock.sleeps();
        clock.advance(AnimationTicker::kPeriodMs);
        ASSERT_TRUE(clock.waitForSleeps(sleeps + 1));
        plat::runPending();
    }

    testsupport::FakeTickerClock clock;  // outlives the tickers below
};

TEST_F(Ticker, StartWithoutItemsSchedulesNothing) {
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
    EXPECT_FALSE(clock.waitForSleeps(2));  // the stopped pass scheduled no further one
    plat::runPending();
    EXPECT_EQ(item.ticks, 0);
}

TEST_F(Ticker, RestartWhileAPassIsScheduledKeepsOnePassAPeriod) {
    AnimationTicker ticker(&clock);
    CountingItem item;
    ticker.add(&item);
    ticker.start();
    ASSERT_TRUE(clock.waitForSleeps(1));
    plat::runPending();  // the first pass, which schedules the second
    ticker.stop();
    ticker.start();                // the second pass is still scheduled: the stop is withdrawn
    EXPECT_EQ(clock.sleeps(), 2);  // and no other pass was scheduled
    for (int i = 2; i <= 4; ++i) {
        nextPass();
        EXPECT_EQ(item.ticks, i);  // one tick per period, never two
        EXPECT_EQ(clock.sleeps(), i + 1);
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
    int scheduled = clock.sleeps();
    clock.advance(AnimationTicker::kPeriodMs);  // the next pass finds no item and ends
    EXPECT_FALSE(ticker.isRunning());
    EXPECT_EQ(clock.sleeps(), scheduled);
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

// Nothing moves but a clock: the ticker sleeps until the first item is due instead of
// waking every period, and wakes every period again while something moves.
TEST_F(Ticker, TheNextPassWaitsForTheFirstItemDue) {
    AnimationTicker ticker(&clock);
    CountingItem minute, gif;
    minute.delay = 60000;
    ticker.add(&minute);
    ticker.start();
    plat::runPending();
    EXPECT_EQ(minute.ticks, 1);
    EXPECT_EQ(clock.nextDue(), clock.now() + 60000);
    clock.advance(59999);
    EXPECT_EQ(minute.ticks, 1);
    clock.advance(1);
    EXPECT_EQ(minute.ticks, 2);
    ticker.add(&gif);
    clock.advance(60000);  // the pass due then finds the GIF: the next one comes a period on
    EXPECT_EQ(minute.ticks, 3);
    EXPECT_EQ(gif.ticks, 1);
    EXPECT_EQ(clock.nextDue(), clock.now() + AnimationTicker::kPeriodMs);
    clock.advance(5 * AnimationTicker::kPeriodMs);
    EXPECT_EQ(gif.ticks, 6);
    ticker.remove(&gif);
    clock.advance(AnimationTicker::kPeriodMs);
    EXPECT_EQ(clock.nextDue(), clock.now() + 60000);
}

}  // namespace
