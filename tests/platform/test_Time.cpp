/*
 * Checks tick counts, local time, timed waits and the wall clock, both against the host and with
 * replaced sources. A test installs a fake source through a setter and passes null at its end to
 * bring the real clock back; without that step later tests would read the fake. The fixed wall
 * clock is tested from outside: the binary starts itself again with QD_CLOCK set and searches the
 * child's output.
 */
#include "platform/Time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/Wait.h"

namespace {

// Atomic because the wait test advances it from one thread while the waiting thread reads it
// through the installed source.
std::atomic<uint32_t> fakeTicks{0};
uint32_t fakeTickSource() {
    return fakeTicks.load();
}

plat::LocalTime fakeLocal() {
    plat::LocalTime t;
    t.year = 2009;
    t.month = 3;
    t.day = 2;
    t.hour = 9;
    t.minute = 30;
    return t;
}

TEST(Time, TickCountAdvancesBySleep) {
    uint32_t before = plat::tickCount();
    plat::sleepMs(25);
    // Unsigned subtraction gives the right distance even if the counter wraps between the two
    // readings.
    uint32_t elapsed = plat::tickCount() - before;
    EXPECT_GE(elapsed, 25u);
    EXPECT_LT(elapsed, 10000u);
}

TEST(Time, FakeTickSourceReplacesTheClockAndWraps) {
    fakeTicks = 0xFFFFFFF0u;
    plat::setTickSourceForTest(fakeTickSource);
    uint32_t start = plat::tickCount();
    EXPECT_EQ(start, 0xFFFFFFF0u);
    // 0xFFFFFFF0 + 0x20 is 0x100000010, which 32 bits cut to 0x10. The difference from start still
    // comes out as 0x20.
    fakeTicks += 0x20;  // past the wrap
    EXPECT_EQ(plat::tickCount(), 0x10u);
    EXPECT_EQ(plat::tickCount() - start, 0x20u);
    plat::setTickSourceForTest(nullptr);
    EXPECT_NE(plat::tickCount(), 0x10u);
}

TEST(Time, LocalTimeMatchesTheHostClock) {
    // Retried so that a second boundary between the two readings cannot fail the test.
    for (int attempt = 0; attempt < 5; ++attempt) {
        time_t before = time(nullptr);
        plat::LocalTime t = plat::localTime();
        if (time(nullptr) != before) continue;
        tm expect{};
        localtime_r(&before, &expect);
        // tm counts years from 1900 and months from 0, while LocalTime holds the calendar numbers,
        // hence the two offsets.
        EXPECT_EQ(t.year, expect.tm_year + 1900);
        EXPECT_EQ(t.month, expect.tm_mon + 1);
        EXPECT_EQ(t.day, expect.tm_mday);
        EXPECT_EQ(t.dayOfWeek, expect.tm_wday);
        EXPECT_EQ(t.hour, expect.tm_hour);
        EXPECT_EQ(t.minute, expect.tm_min);
        EXPECT_EQ(t.second, expect.tm_sec);
        EXPECT_LT(t.millisecond, 1000);
        return;
    }
    FAIL() << "clock kept crossing seconds";
}

TEST(Time, FakeLocalTimeSource) {
    plat::setLocalTimeSourceForTest(fakeLocal);
    plat::LocalTime t = plat::localTime();
    EXPECT_EQ(t.year, 2009);
    EXPECT_EQ(t.hour, 9);
    EXPECT_EQ(t.minute, 30);
    plat::setLocalTimeSourceForTest(nullptr);
    EXPECT_GT(plat::localTime().year, 2009);
}

TEST(Time, WaitsEndByTheConditionOrByThePlatformClock) {
    std::mutex m;
    std::condition_variable cv;
    // The lock is held before the setter starts, so the setter can change ready only once waitFor
    // gives the mutex up. By the time the wait sees ready, the setter needs the mutex no more and
    // can be joined with it held.
    std::unique_lock lock(m);
    bool ready = false;
    std::thread setter([&] {
        std::lock_guard hold(m);
        ready = true;
        cv.notify_all();
    });
    EXPECT_TRUE(plat::waitFor(cv, lock, 60000, [&] { return ready; }));
    setter.join();

    // A replaced clock that passes the time-out ends the wait, although far less real
    // time went by.
    fakeTicks = 1000;
    plat::setTickSourceForTest(fakeTickSource);
    std::atomic<bool> stop{false};
    std::thread clock([&] {
        while (!stop) {
            // Each step adds 1000 ticks per 5 ms or so of real time, so the 30000 tick time-out
            // passes after about 30 steps, far inside the 10 second bound.
            fakeTicks += 1000;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    uint32_t before = plat::tickCount();
    auto realStart = std::chrono::steady_clock::now();
    // The condition never holds, so only the time-out can end this wait, and the result is false.
    EXPECT_FALSE(plat::waitFor(cv, lock, 30000, [] { return false; }));
    EXPECT_GE(plat::tickCount() - before, 30000u);
    EXPECT_LT(std::chrono::steady_clock::now() - realStart, std::chrono::seconds(10));
    stop = true;
    clock.join();
    plat::setTickSourceForTest(nullptr);
}

TEST(Time, CurrentTimeAndItsLocalTimeAgreeWithTheHost) {
    const int64_t now = plat::currentTime();
    // The two clocks are read one after the other, so a small difference is allowed.
    EXPECT_LE(std::abs(now - int64_t(time(nullptr))), 2);
    plat::LocalTime t;
    ASSERT_TRUE(plat::localTimeOf(now, t));
    tm expect{};
    const time_t secs = time_t(now);
    localtime_r(&secs, &expect);
    EXPECT_EQ(t.hour, expect.tm_hour);
    EXPECT_EQ(t.minute, expect.tm_min);
}

// QD_CLOCK is read once, so each value runs this binary again with it set.
TEST(TimeEnvChild, ReportClock) {
    // In a normal run of the whole suite the variable is absent and this test skips itself; only
    // the parent test's command sets it.
    if (!std::getenv("QD_CLOCK_CHILD")) GTEST_SKIP() << "run by the QD_CLOCK test";
    const plat::LocalTime t = plat::localTime();
    std::printf("now=%lld local=%04d-%02d-%02d %02d:%02d:%02d\n", (long long)plat::currentTime(),
                t.year, t.month, t.day, t.hour, t.minute, t.second);
}

TEST(Time, QdClockFixesTheWallClock) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The expected seconds equal the given text read as UTC, although the command sets another
    // zone: 946684798 is two seconds before 2000-01-01 00:00 UTC. The local fields repeat the
    // text, with seconds 00 when left out. Malformed values must produce the format message
    // instead.
    struct Case {
        const char* value;
        const char* expect;  // in the child's output
    } cases[] = {
        {"2024-03-05 09:30", "now=1709631000 local=2024-03-05 09:30:00"},
        {"1999-12-31 23:59:58", "now=946684798 local=1999-12-31 23:59:58"},
        {"2024-13-05 09:30", "is not YYYY-MM-DD HH:MM[:SS]"},
        {"09:30", "is not YYYY-MM-DD HH:MM[:SS]"},
        {"2024-03-05 09:30 extra", "is not YYYY-MM-DD HH:MM[:SS]"},
    };
    for (const Case& c : cases) {
        // The quotes keep a value with spaces in one piece, and 2>&1 brings messages from the
        // error stream into the searched text as well.
        const std::string cmd = "TZ=Asia/Shanghai QD_CLOCK='" + std::string(c.value) +
                                "' QD_CLOCK_CHILD=1 '" + self +
                                "' --gtest_filter=TimeEnvChild.ReportClock 2>&1";
        std::string out;
        if (std::FILE* p = ::popen(cmd.c_str(), "r")) {
            char buf[512];
            while (std::fgets(buf, sizeof buf, p)) out += buf;
            ::pclose(p);
        }
        // If the child could not be started, out stays empty and the search fails, so that case is
        // reported too.
        EXPECT_NE(out.find(c.expect), std::string::npos) << c.value << "\n" << out;
    }
}

}  // namespace
