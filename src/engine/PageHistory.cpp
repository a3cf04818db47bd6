/*
 * Keeps the visited pages in a list with a current index, and beside it at most one transient
 * page, which is shown after the current entry but holds no place in the list. push, replace and
 * goTo change both together. Records that leave pass through release into a queue of drops, so
 * that code still using one does not lose it at once. While a hold is set the queue may grow; it
 * is trimmed when the last hold ends.
 */
#include "engine/PageHistory.h"

#include <algorithm>

#include "engine/PageRecord.h"

PageHistory::PageHistory() = default;

PageHistory::~PageHistory() = default;

PageRecord* PageHistory::at(int index) const {
    return index >= 0 && index < count() ? list_[static_cast<size_t>(index)].get() : nullptr;
}

bool PageHistory::holds(const PageRecord* record) const {
    if (!record) return false;
    if (transient_.get() == record) return true;
    for (const auto& r : list_)
        if (r.get() == record) return true;
    for (const auto& r : drops_)
        if (r.get() == record) return true;
    return false;
}

std::unique_ptr<PageRecord> PageHistory::takeAt(int index) {
    auto it = list_.begin() + index;
    std::unique_ptr<PageRecord> record = std::move(*it);
    list_.erase(it);
    return record;
}

void PageHistory::trimDrops() {
    while (drops_.size() > kDropLimit) drops_.erase(drops_.begin());
}

void PageHistory::release(std::unique_ptr<PageRecord> record) {
    // Releasing nothing (no transient page) deletes nothing, so a record always outlives
    // three further drops.
    if (!record) return;
    // Without a hold the oldest drop makes room for the new one, so the queue stays at kDropLimit.
    if (holds_ == 0 && drops_.size() >= kDropLimit) {
        drops_.erase(drops_.begin());
        trimDrops();
    }
    drops_.push_back(std::move(record));
}

void PageHistory::holdDeletes() {
    ++holds_;
}

void PageHistory::allowDeletes() {
    if (holds_ > 0 && --holds_ == 0) trimDrops();
}

void PageHistory::remove(const PageRecord* record, bool evenCurrent) {
    for (int i = 0; i < count(); ++i) {
        if (!list_[static_cast<size_t>(i)]->matchesKey(record)) continue;
        // The current entry is spared only while it is the shown page; with a transient page in
        // front of it, it may go.
        if (i == current_ && !transient_ && !evenCurrent) return;
        release(takeAt(i));
        // Keeps current_ on the same record: with current_ 2, removing entry 1 makes it 1.
        if (current_ >= i) --current_;
        return;
    }
}

int PageHistory::push(std::unique_ptr<PageRecord> record, bool keep) {
    remove(record.get(), true);
    while (current_ < count() - 1) release(takeAt(count() - 1));
    int shownAt = current_ + 1;
    // A page not kept becomes the transient one and current_ stays; with current_ 2 it is shown at
    // 3.
    if (!keep) {
        release(std::move(transient_));
        transient_ = std::move(record);
        return shownAt;
    }
    list_.push_back(std::move(record));
    ++current_;
    release(std::move(transient_));
    if (count() > kCapacity) {
        release(takeAt(1));  // the first page always stays
        --current_;
    }
    return shownAt;
}

int PageHistory::replace(std::unique_ptr<PageRecord> record, bool keep) {
    remove(record.get(), false);
    if (transient_) {
        if (!keep) {
            release(std::move(transient_));
            transient_ = std::move(record);
            return current_;
        }
        list_.insert(list_.begin() + (current_ + 1), std::move(record));
        ++current_;
        release(std::move(transient_));
        return current_;
    }
    if (current_ < 0 || current_ >= count()) return push(std::move(record), keep);
    std::unique_ptr<PageRecord> old;
    int index = current_;
    if (keep) {
        old = std::move(list_[static_cast<size_t>(index)]);
        list_[static_cast<size_t>(index)] = std::move(record);
    } else {
        old = takeAt(index);
        // Steps back so that the transient page again stands just after the current entry.
        --current_;
        transient_ = std::move(record);
    }
    release(std::move(old));
    return index;
}

PageRecord* PageHistory::goTo(int steps) {
    // Wide, so that any count a page asks for stops at an end.
    long long wide = static_cast<long long>(current_) - steps + (transient_ ? 1 : 0);
    int target = static_cast<int>(std::clamp<long long>(wide, 0, count()));
    if (target < count()) {
        current_ = target;
        release(std::move(transient_));
        return list_[static_cast<size_t>(target)].get();
    }
    // The target lies past the list: the transient page stays, or null tells the caller there is
    // nowhere to go.
    return transient_.get();
}

void PageHistory::clear() {
    while (!list_.empty()) release(takeAt(0));
    // Empty means no current page: -1, so that the next push becomes index 0.
    current_ = -1;
}

// Deletes at once, passing by the drop queue and any hold, so no record may still be in use.
void PageHistory::deleteAll() {
    list_.clear();
    transient_.reset();
    drops_.clear();
    current_ = -1;
}
