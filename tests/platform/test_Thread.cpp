/*
 * Exercises the platform layer's thread start and its critical section from real competing
 * threads. Work started through plat::startThread reports back through promises, so those tests
 * block on futures instead of joining. The lock tests use std::thread and join, which makes plain
 * variables written by a worker readable afterwards.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/CriticalSection.h"
#include "platform/Thread.h"
#include "platform/Time.h"

namespace {

TEST(Thread, StartThreadRunsOnAnotherThread) {
    std::promise<std::thread::id> ran;
    auto id = ran.get_future();
    ASSERT_TRUE(plat::startThread([&ran] { ran.set_value(std::this_thread::get_id()); }));
    EXPECT_NE(id.get(), std::this_thread::get_id());
    EXPECT_FALSE(plat::startThread(nullptr));
}

TEST(Thread, EscapingExceptionEndsOnlyItsThread) {
    std::promise<void> unwound;
    auto done = unwound.get_future();
    // The destructor fulfils the promise while the exception unwinds the lambda, so done.get()
    // returns only once the throw has left the body.
    struct OnUnwind {
        std::promise<void>& p;
        ~OnUnwind() { p.set_value(); }
    };
    ASSERT_TRUE(plat::startThread([&unwound] {
        OnUnwind guard{unwound};
        throw std::runtime_error("worker failure");
    }));
    done.get();
    // Had the exception escaped the thread, the process would have ended by now.
    plat::sleepMs(20);
    std::promise<int> next;
    auto value = next.get_future();
    ASSERT_TRUE(plat::startThread([&next] { next.set_value(7); }));
    EXPECT_EQ(value.get(), 7);
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads) {
    plat::CriticalSection cs;
    cs.lock();
    ASSERT_TRUE(cs.tryLock());  // the owner may enter again
    // Two successful entries need two leaves. This one brings the depth from 2 to 1, so the other
    // thread must still be refused below.
    cs.unlock();
    bool otherGotIt = true;
    std::thread([&] { otherGotIt = cs.tryLock(); }).join();
    EXPECT_FALSE(otherGotIt);
    cs.unlock();
    std::thread([&] {
        otherGotIt = cs.tryLock();
        if (otherGotIt) cs.unlock();
    }).join();
    EXPECT_TRUE(otherGotIt);
}

TEST(CriticalSection, GuardSerialisesUpdates) {
    plat::CriticalSection cs;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                plat::CriticalSectionLock outer(cs);
                // The second guard enters a section its thread already holds, and both leave in
                // reverse order. With 4 threads of 20000 rounds, a lost update would leave less
                // than 80000.
                plat::CriticalSectionLock inner(cs);
                ++counter;
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(counter, 80000);
}

}  // namespace
