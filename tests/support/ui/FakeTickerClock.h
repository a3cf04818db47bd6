// A TickerClock whose time moves only when a test advances it: a pass scheduled "at once"
// goes to the user-interface queue (plat::runPending runs it), a later one runs when the
// test's advance reaches it. Ticker tests never wait on the wall clock.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/AnimationTicker.h"

namespace testsupport {

class FakeTickerClock : public TickerClock {
  public:
    void runAfter(uint32_t ms, std::function<void()> fn) override;
    // Moves the clock on and runs, in time order, what was scheduled up to then (and
    // what those schedule meanwhile for that span).
    void advance(uint32_t ms);
    // How often a pass was scheduled since the clock was made (the ticker waits for its
    // next pass after each one). True when that count has been reached; kept in the shape
    // of a wait for the tests that check a count.
    bool waitForSleeps(int count, int timeoutMs = 0) const;
    int sleeps() const { return sleeps_; }
    // When the next scheduled pass is due (UINT64_MAX: none).
    uint64_t nextDue() const;
    uint64_t now() const { return now_; }

  private:
    struct Timer {
        uint64_t due;
        std::function<void()> fn;
    };
    uint64_t now_ = 0;
    int sleeps_ = 0;
    std::vector<Timer> timers_;
};

}  // namespace testsupport
