/*
 * Keeps the outstanding requests in a map ordered by id and hands out copies, so a caller's
 * NetRequest stays usable after another thread removes the entry. An entry comes in through
 * insert, can be restamped once by markResent, and leaves through take, erase, eraseForScreen or
 * clear. firstTimedOut and untilFirstTimeout work out the age in the same way, so a wait of the
 * returned length ends just when the entry counts as timed out.
 */
#include "net/RequestTable.h"

#include <algorithm>
#include <climits>

plat::CriticalSection& requestTableLock() {
    // Built on first use, so code that runs during another file's static initialization can
    // already lock it.
    static plat::CriticalSection lock;
    return lock;
}

RequestTable& pendingRequests() {
    static RequestTable table;
    return table;
}

bool RequestTable::insert(const NetRequest& request) {
    plat::CriticalSectionLock lock(requestTableLock());
    return requests_.emplace(request.requestId, request).second;
}

std::optional<NetRequest> RequestTable::find(int32_t requestId) const {
    plat::CriticalSectionLock lock(requestTableLock());
    auto it = requests_.find(requestId);
    if (it == requests_.end()) return std::nullopt;
    return it->second;
}

bool RequestTable::contains(int32_t requestId) const {
    plat::CriticalSectionLock lock(requestTableLock());
    return requests_.count(requestId) != 0;
}

std::optional<NetRequest> RequestTable::take(int32_t requestId) {
    plat::CriticalSectionLock lock(requestTableLock());
    // Unlinking the node under the lock means that of two threads taking the same id only one gets
    // the request.
    auto node = requests_.extract(requestId);
    if (node.empty()) return std::nullopt;
    return std::move(node.mapped());
}

bool RequestTable::erase(int32_t requestId) {
    plat::CriticalSectionLock lock(requestTableLock());
    return requests_.erase(requestId) != 0;
}

std::vector<int32_t> RequestTable::eraseForScreen(int32_t screenId) {
    std::vector<int32_t> erased;
    plat::CriticalSectionLock lock(requestTableLock());
    for (auto it = requests_.begin(); it != requests_.end();) {
        if (it->second.screenId != screenId) {
            ++it;
            continue;
        }
        erased.push_back(it->first);
        // The id is saved first because erasing invalidates the iterator; erase returns the next
        // one.
        it = requests_.erase(it);
    }
    return erased;
}

std::optional<NetRequest> RequestTable::firstTimedOut(uint32_t now, int32_t timeoutMs) const {
    plat::CriticalSectionLock lock(requestTableLock());
    for (const auto& [id, request] : requests_) {
        // Ticks wrap at 2^32: the age is the unsigned difference read as signed.
        auto age = static_cast<int32_t>(now - request.sendTick);
        // Sent at 0xFFFFFFF0 and checked at 0x10, a request is 32 ms old. An age equal to
        // timeoutMs is not yet a time-out.
        if (age > timeoutMs) return request;
    }
    return std::nullopt;
}

std::optional<int32_t> RequestTable::untilFirstTimeout(uint32_t now, int32_t timeoutMs) const {
    plat::CriticalSectionLock lock(requestTableLock());
    std::optional<int32_t> soonest;
    for (const auto& [id, request] : requests_) {
        // Timed out once the age passes the time-out, one tick after it reaches it.
        auto left = int64_t(timeoutMs) + 1 - static_cast<int32_t>(now - request.sendTick);
        // The sum is 64-bit because timeoutMs + 1 could overflow an int32_t. With timeoutMs 1000,
        // an age of 400 leaves 601 and an age of 1500 gives -499, raised to 0.
        left = std::max<int64_t>(0, std::min<int64_t>(left, INT32_MAX));
        if (!soonest || left < *soonest) soonest = int32_t(left);
    }
    return soonest;
}

std::optional<int32_t> RequestTable::firstId() const {
    plat::CriticalSectionLock lock(requestTableLock());
    if (requests_.empty()) return std::nullopt;
    return requests_.begin()->first;
}

bool RequestTable::markResent(int32_t requestId, uint32_t now) {
    plat::CriticalSectionLock lock(requestTableLock());
    auto it = requests_.find(requestId);
    // A second call changes nothing, so the age keeps counting from the first re-send.
    if (it == requests_.end() || it->second.resent) return false;
    it->second.resent = true;
    it->second.sendTick = now;
    return true;
}

size_t RequestTable::size() const {
    plat::CriticalSectionLock lock(requestTableLock());
    return requests_.size();
}

bool RequestTable::empty() const {
    return size() == 0;
}

void RequestTable::clear() {
    plat::CriticalSectionLock lock(requestTableLock());
    requests_.clear();
}
