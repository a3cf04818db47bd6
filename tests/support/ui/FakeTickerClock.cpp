/*
 * Work with no delay is posted to the user-interface queue and stays out of timers_, so advance
 * alone does not run it; delayed work waits there under an absolute due time.
 */
#include "FakeTickerClock.h"

#include <algorithm>

#include "platform/UiThread.h"

namespace testsupport {

void FakeTickerClock::runAfter(uint32_t ms, std::function<void()> fn) {
    ++sleeps_;
    if (ms == 0) {
        plat::post(std::move(fn));
        return;
    }
    timers_.push_back(Timer{now_ + ms, std::move(fn)});
}

void FakeTickerClock::advance(uint32_t ms) {
    const uint64_t until = now_ + ms;
    for (;;) {
        // Searched afresh each round, because fn may add timers: advance(100) from 0 runs a
        // self-renewing 50 ms timer twice.
        auto next = std::min_element(timers_.begin(), timers_.end(),
                                     [](const Timer& a, const Timer& b) { return a.due < b.due; });
        if (next == timers_.end() || next->due > until) break;
        now_ = std::max(now_, next->due);
        std::function<void()> fn = std::move(next->fn);
        // Erased before the call, since fn may grow timers_ and invalidate next.
        timers_.erase(next);
        fn();
    }
    now_ = until;
}

bool FakeTickerClock::waitForSleeps(int count, int) const {
    return sleeps_ >= count;
}

uint64_t FakeTickerClock::nextDue() const {
    uint64_t due = UINT64_MAX;
    for (const Timer& t : timers_) due = std::min(due, t.due);
    return due;
}

}  // namespace testsupport
