/*
 * Hands out request ids and tracks which are still outstanding, so that advance can skip them.
 * issue drops finished cells, moves the counter on and adds a live cell; cancelCurrent sets the
 * cell of whatever id the counter then shows. issue keeps the request-table lock while advance and
 * addCancelCell take it again, so that lock must be re-entrant. inUse and dropFinishedCells do not
 * take it themselves and rely on their caller holding it.
 */
#include "engine/RequestTables.h"

#include <algorithm>

#include "net/RequestTable.h"

bool RequestTables::inUse(int32_t id) const {
    return pendingRequests().contains(id) ||
           std::find(syncIds_.begin(), syncIds_.end(), id) != syncIds_.end();
}

int32_t RequestTables::advance() {
    plat::CriticalSectionLock lock(requestTableLock());
    int32_t id = counter_.load();
    for (int32_t tries = 0; tries < kMaxRequestId; ++tries) {
        // From 7 the next try is 8, from 32767 it is 1; if 8 is pending or awaited, the loop goes
        // on to 9.
        id = id >= kMaxRequestId || id < 0 ? 1 : id + 1;
        if (!inUse(id)) break;  // with every id outstanding the last one tried is reused
    }
    counter_.store(id);
    return id;
}

int32_t RequestTables::issue(CancelCell* cell) {
    plat::CriticalSectionLock lock(requestTableLock());
    dropFinishedCells();
    int32_t id = advance();
    CancelCell made = addCancelCell(id);
    if (cell) *cell = std::move(made);
    return id;
}

// Runs before the counter moves: with 5, 6 and 7 issued and only 5 outstanding, issuing 8 drops
// the cell of 6 and keeps that of 7.
void RequestTables::dropFinishedCells() {
    const int32_t newest = counter_.load();
    for (auto it = cancelFlags_.begin(); it != cancelFlags_.end();)
        it = it->first == newest || inUse(it->first) ? std::next(it) : cancelFlags_.erase(it);
}

CancelCell RequestTables::addCancelCell(int32_t id) {
    auto cell = std::make_shared<std::atomic<int>>(0);
    plat::CriticalSectionLock lock(requestTableLock());
    cancelFlags_[id] = cell;
    return cell;
}

CancelCell RequestTables::cancelCell(int32_t id) const {
    plat::CriticalSectionLock lock(requestTableLock());
    auto it = cancelFlags_.find(id);
    return it == cancelFlags_.end() ? nullptr : it->second;
}

void RequestTables::removeCancelCell(int32_t id) {
    plat::CriticalSectionLock lock(requestTableLock());
    cancelFlags_.erase(id);
}

size_t RequestTables::cancelCellCount() const {
    plat::CriticalSectionLock lock(requestTableLock());
    return cancelFlags_.size();
}

void RequestTables::cancelCurrent() {
    // Held across both steps, so no new id is issued between reading the counter and cancelling
    // its request.
    plat::CriticalSectionLock lock(requestTableLock());
    int32_t id = counter_.load();
    auto it = cancelFlags_.find(id);
    if (it != cancelFlags_.end()) it->second->store(1);
    pendingRequests().erase(id);
}

void RequestTables::addSync(int32_t id) {
    plat::CriticalSectionLock lock(requestTableLock());
    syncIds_.push_back(id);
}

bool RequestTables::isSync(int32_t id) const {
    plat::CriticalSectionLock lock(requestTableLock());
    return std::find(syncIds_.begin(), syncIds_.end(), id) != syncIds_.end();
}

bool RequestTables::removeSync(int32_t id) {
    plat::CriticalSectionLock lock(requestTableLock());
    auto it = std::find(syncIds_.begin(), syncIds_.end(), id);
    if (it == syncIds_.end()) return false;
    syncIds_.erase(it);
    return true;
}

void RequestTables::clear() {
    plat::CriticalSectionLock lock(requestTableLock());
    counter_.store(0);
    cancelFlags_.clear();
    syncIds_.clear();
    slot_.abandon();
}
