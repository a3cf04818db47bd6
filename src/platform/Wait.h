// Waits on a condition variable measured by the platform clock (tickCount, which tests may
// replace), so that a time-out follows the same clock as everything else.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/Time.h"

namespace plat {

// Waits until pred holds or timeoutMs of tickCount have passed; the answer is pred's.
// The wait runs in slices, so a replaced clock that moves on is noticed within one.
template <class Pred>
bool waitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint32_t timeoutMs,
             Pred pred) {
    constexpr uint32_t kSliceMs = 50;
    const uint32_t start = tickCount();
    while (!pred()) {
        uint32_t spent = tickCount() - start;
        if (spent >= timeoutMs) return false;
        cv.wait_for(lock, std::chrono::milliseconds(std::min(timeoutMs - spent, kSliceMs)));
    }
    return true;
}

}  // namespace plat
