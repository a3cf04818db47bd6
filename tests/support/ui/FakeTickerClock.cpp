#include "FakeTickerClock.h"

#include <chrono>

namespace testsupport {

FakeTickerClock::~FakeTickerClock() {
    std::unique_lock<std::mutex> guard(lock_);
    closed_ = true;
    changed_.notify_all();
    changed_.wait(guard, [this] { return sleepers_ == 0; });
}

void FakeTickerClock::sleep(uint32_t ms) {
    std::unique_lock<std::mutex> guard(lock_);
    uint64_t until = now_ + ms;
    ++sleepers_;
    ++sleeps_;
    changed_.notify_all();
    changed_.wait(guard, [&] { return closed_ || now_ >= until; });
    --sleepers_;
    changed_.notify_all();
}

void FakeTickerClock::advance(uint32_t ms) {
    std::lock_guard<std::mutex> guard(lock_);
    now_ += ms;
    changed_.notify_all();
}

bool FakeTickerClock::waitForSleeps(int count, int timeoutMs) {
    std::unique_lock<std::mutex> guard(lock_);
    return changed_.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                             [&] { return sleeps_ >= count; });
}

int FakeTickerClock::sleeps() const {
    std::lock_guard<std::mutex> guard(lock_);
    return sleeps_;
}

uint64_t FakeTickerClock::now() const {
    std::lock_guard<std::mutex> guard(lock_);
    return now_;
}

}  // namespace testsupport
