/*
 * Keeps a map from channel number to a shared, constant handler list behind one mutex. Registering
 * does not replace an entry, so a channel must be erased before another handler can take it. A
 * lookup copies the shared pointer under the lock, which is released before the caller can run the
 * handler.
 */
#include "ui/DataHandler.h"

#include <algorithm>

void DataChannelMap::insert(int channel, std::shared_ptr<DataHandler> handler) {
    insertList(channel, std::make_shared<const DataHandlerList>(1, std::move(handler)));
}

void DataChannelMap::insertList(int channel, std::shared_ptr<const DataHandlerList> list) {
    std::lock_guard<std::mutex> guard(lock_);
    channels_.emplace(channel, std::move(list));
}

void DataChannelMap::erase(int channel) {
    // Declared ahead of the guard, so destroyed after it. A handler destructor that called back
    // into the map would otherwise lock the same mutex twice and hang.
    std::shared_ptr<const DataHandlerList> dropped;  // released outside the lock
    std::lock_guard<std::mutex> guard(lock_);
    auto it = channels_.find(channel);
    if (it == channels_.end()) return;
    dropped = std::move(it->second);
    channels_.erase(it);
}

void DataChannelMap::eraseHandler(int channel, const DataHandler* handler) {
    std::shared_ptr<const DataHandlerList> dropped;  // released outside the lock
    std::lock_guard<std::mutex> guard(lock_);
    auto it = channels_.find(channel);
    if (it == channels_.end() || !it->second) return;
    const DataHandlerList& list = *it->second;
    // Pointers are compared, not followed.
    if (std::none_of(list.begin(), list.end(), [&](const auto& h) { return h.get() == handler; }))
        return;
    dropped = std::move(it->second);
    channels_.erase(it);
}

bool DataChannelMap::contains(int channel) const {
    std::lock_guard<std::mutex> guard(lock_);
    return channels_.count(channel) != 0;
}

void DataChannelMap::clear() {
    std::map<int, std::shared_ptr<const DataHandlerList>> dropped;  // released outside the lock
    std::lock_guard<std::mutex> guard(lock_);
    dropped.swap(channels_);
}

std::shared_ptr<DataHandler> DataChannelMap::handlerAt(int channel, std::size_t index) const {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = channels_.find(channel);
    if (it == channels_.end() || !it->second || index >= it->second->size()) return nullptr;
    return (*it->second)[index];
}

DataChannelMap& dataChannelMap() {
    // Allocated and left alive, so the map stays usable for code that runs during static
    // destruction at exit.
    static DataChannelMap* map = new DataChannelMap;
    return *map;
}
