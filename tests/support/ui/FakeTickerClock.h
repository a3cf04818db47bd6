// A TickerClock whose sleeps end only when a test advances it, so ticker tests never wait
// on the wall clock.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "ui/AnimationTicker.h"

namespace testsupport {

class FakeTickerClock : public TickerClock {
  public:
    // Releases every sleeper and waits until none is inside sleep().
    ~FakeTickerClock() override;

    void sleep(uint32_t ms) override;
    // Moves the clock on; sleepers whose time has come wake up.
    void advance(uint32_t ms);
    // Waits until sleep() has been entered `count` times since the clock was made: a
    // ticker's worker posts its pass before it sleeps, so after the n-th sleep the n-th
    // pass is queued. False when that does not happen within the time-out.
    bool waitForSleeps(int count, int timeoutMs = 10000);
    int sleeps() const;
    uint64_t now() const;

  private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    uint64_t now_ = 0;
    int sleepers_ = 0;
    int sleeps_ = 0;
    bool closed_ = false;
};

}  // namespace testsupport
