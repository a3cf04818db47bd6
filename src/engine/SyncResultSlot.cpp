#include "engine/SyncResultSlot.h"

#include <algorithm>

#include "platform/Wait.h"

#include "platform/UiThread.h"

void SyncResultSlot::begin(int32_t requestId) {
    std::lock_guard hold(mutex_);
    data_ = {};
    awaitedId_ = requestId;
    // Waiting from before the request leaves, so that an answer faster than the sender's
    // return is not missed.
    waiting_ = true;
}

void SyncResultSlot::abandon() {
    std::lock_guard hold(mutex_);
    awaitedId_ = -1;
    waiting_ = false;
    changed_.notify_all();
}

bool SyncResultSlot::isAwaited(int32_t requestId) const {
    std::lock_guard hold(mutex_);
    return requestId == awaitedId_;
}

bool SyncResultSlot::complete(int32_t requestId, DataBlock block) {
    std::lock_guard hold(mutex_);
    if (requestId != awaitedId_ || awaitedId_ == -1) return false;
    data_ = std::move(block);
    awaitedId_ = -1;  // a second answer to the same id is not taken
    waiting_ = false;
    changed_.notify_all();
    return true;
}

void SyncResultSlot::stopWaiting() {
    std::lock_guard hold(mutex_);
    waiting_ = false;
    changed_.notify_all();
}

bool SyncResultSlot::isWaiting() const {
    std::lock_guard hold(mutex_);
    return waiting_;
}

DataBlock SyncResultSlot::wait(int timeoutMs) {
    if (timeoutMs > 0) plat::assertMayBlock("a synchronous fetch's wait");
    std::unique_lock hold(mutex_);
    plat::waitFor(changed_, hold, uint32_t(std::max(timeoutMs, 0)), [this] { return !waiting_; });
    waiting_ = false;
    awaitedId_ = -1;
    return std::move(data_);
}
