/*
 * Checks the queue that carries work from any thread to the user-interface thread. The test thread
 * takes that role in SetUp and gives it up in TearDown, and work posted or called from workers
 * runs only when it calls runPending. waitForWork tells whether work is queued, and a wake without
 * work ends the wait with false. Tests with blocked workers must therefore keep pumping before
 * they join them.
 */
#include "platform/UiThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

class UiThreadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::initUiThread();
        plat::runPending();
        while (plat::waitForWork(0)) plat::runPending();  // also drops a stale wake flag
    }
    void TearDown() override { plat::leaveUiThreadForTest(); }

    // The user-interface thread's loop, until done() holds.
    template <typename Done>
    void pumpUntil(Done done) {
        // The deadline turns a worker that never finishes into a failed assertion instead of an
        // endless loop.
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            // The wait is kept short because workers set their finished flag after their last call
            // returns, without posting or waking, so the loop has to look at done() again by
            // itself.
            plat::waitForWork(50);
            plat::runPending();
        }
        ASSERT_TRUE(done());
    }
};

TEST_F(UiThreadTest, PostedWorkRunsOnTheUiThreadInOrder) {
    std::vector<int> order;
    std::atomic<bool> allOnUi{true};
    std::thread worker([&] {
        EXPECT_FALSE(plat::isUiThread());
        for (int i = 0; i < 100; ++i)
            plat::post([&, i] {
                if (!plat::isUiThread()) allOnUi = false;
                order.push_back(i);
            });
    });
    worker.join();
    EXPECT_TRUE(order.empty());  // nothing runs until the loop runs it
    EXPECT_TRUE(plat::waitForWork(0));
    // runPending returns the number of items it ran, here one for each post.
    EXPECT_EQ(plat::runPending(), 100);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
    EXPECT_TRUE(allOnUi);
}

TEST_F(UiThreadTest, CallOnTheUiThreadRunsDirectly) {
    bool ran = false;
    // On the user-interface thread a call has to run at once: queued, it would wait for a loop
    // that its own caller is holding up. The zero from runPending below shows that nothing was
    // queued.
    plat::call([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(plat::runPending(), 0);
    EXPECT_THROW(plat::call([] { throw std::logic_error("direct"); }), std::logic_error);
}

TEST_F(UiThreadTest, CallFromWorkerWaitsForTheUiThread) {
    int uiState = 0;  // owned by the user-interface thread
    std::atomic<bool> finished{false};
    int seenAfterCall = -1;
    std::thread worker([&] {
        plat::call([&] { uiState = 42; });
        seenAfterCall = uiState;  // the call has completed, so the write is visible
        finished = true;
    });
    pumpUntil([&] { return finished.load(); });
    worker.join();
    EXPECT_EQ(seenAfterCall, 42);
}

TEST_F(UiThreadTest, ExceptionsComeBackToTheCallerAndTheLoopGoesOn) {
    std::string caught;
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        try {
            // The exception is thrown on the user-interface thread but caught here on the worker,
            // while the pumping loop stays unaffected.
            plat::call([] { throw std::runtime_error("bad page"); });
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
        finished = true;
    });
    pumpUntil([&] { return finished.load(); });
    worker.join();
    EXPECT_EQ(caught, "bad page");

    // A posted item that throws is dropped; the items after it still run.
    bool after = false;
    // An int is thrown, so catching only std::exception would not be enough to keep the loop
    // alive. The dropped item still counts, which makes the result 2.
    plat::post([] { throw 5; });
    plat::post([&] { after = true; });
    EXPECT_EQ(plat::runPending(), 2);
    EXPECT_TRUE(after);
}

TEST_F(UiThreadTest, ManyWorkersCallingAtOnce) {
    long uiCounter = 0;
    std::atomic<int> done{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 8; ++w)
        workers.emplace_back([&] {
            // The counter is a plain long because every increment runs on the user-interface
            // thread. Each call blocks its worker until it is done, so 8 workers with 50 calls
            // give exactly 400.
            for (int i = 0; i < 50; ++i) plat::call([&] { ++uiCounter; });
            ++done;
        });
    pumpUntil([&] { return done.load() == 8; });
    for (auto& t : workers) t.join();
    EXPECT_EQ(uiCounter, 400);
}

TEST_F(UiThreadTest, NestedLoopRunsWorkQueuedMeanwhile) {
    std::vector<std::string> trace;
    plat::post([&] {
        trace.push_back("outer start");
        plat::post([&] { trace.push_back("inner"); });
        // The running item has already left the queue, so the nested run finds only the inner one.
        // That one is counted by the nested call, which is why the outer runPending returns 1.
        plat::runPending();  // as a modal box's loop would
        trace.push_back("outer end");
    });
    EXPECT_EQ(plat::runPending(), 1);
    EXPECT_EQ(trace, (std::vector<std::string>{"outer start", "inner", "outer end"}));
}

TEST_F(UiThreadTest, WaitForWorkTimesOutWakesAndSeesPosts) {
    EXPECT_FALSE(plat::waitForWork(10));

    plat::wakeUi();
    EXPECT_FALSE(plat::waitForWork(0));   // woken, but no work
    EXPECT_FALSE(plat::waitForWork(10));  // the wake was consumed

    auto start = std::chrono::steady_clock::now();
    std::thread waker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        plat::wakeUi();
    });
    // The wake must end this wait early, yet the answer is false because nothing was posted. The
    // time check below tells an early end from a time-out, since both return false.
    EXPECT_FALSE(plat::waitForWork(30000));
    waker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));

    std::thread poster([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        plat::post([] {});
    });
    // Unlike a bare wake, a post ends the wait with true, and its item stays queued until
    // runPending takes it.
    EXPECT_TRUE(plat::waitForWork(30000));
    poster.join();
    EXPECT_EQ(plat::runPending(), 1);
}

}  // namespace
