// The receiver of one data channel's packets for one widget, and the process-wide map from
// a channel id (a data frame's type byte) to the handlers registered for it. Widgets
// register when shown and erase their channel when hidden; the engine's router hands each
// data block to the handler the map names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class DataHandler {
  public:
    virtual ~DataHandler() = default;
    // Takes the data block of one frame (`length` bytes followed by a zero byte) and owns
    // it from then on. Runs on the user-interface thread.
    virtual void handle(std::unique_ptr<uint8_t[]> data, std::size_t length) = 0;

    int channelId = 0;  // the channel the handler is registered under
};

// Handlers are shared, so an entry the router has just looked up stays valid while it runs
// even if its widget erases the channel meanwhile.
using DataHandlerList = std::vector<std::shared_ptr<DataHandler>>;

class DataChannelMap {
  public:
    // Registers a new list holding the one handler; an entry already present stays.
    void insert(int channel, std::shared_ptr<DataHandler> handler);
    // Registers a list its owner keeps (the picture receivers of a page); an entry already
    // present stays.
    void insertList(int channel, std::shared_ptr<const DataHandlerList> list);
    // Removes the channel's whole entry.
    void erase(int channel);
    // Removes the channel's entry only when it is the one holding `handler`, so a widget
    // that goes takes no other widget's registration with it.
    void eraseHandler(int channel, const DataHandler* handler);
    bool contains(int channel) const;
    // Forgets every entry (the exit path).
    void clear();
    // The handler a frame of the channel goes to: the entry at `index` of the list, null
    // when the channel is not registered, the index is out of range or the entry is empty.
    std::shared_ptr<DataHandler> handlerAt(int channel, std::size_t index) const;

  private:
    mutable std::mutex lock_;
    std::map<int, std::shared_ptr<const DataHandlerList>> channels_;
};

// The one map of the process.
DataChannelMap& dataChannelMap();

// Data channel ids the widgets of pages use.
constexpr int kPictureChannel = 3;   // pictures of a page's image items
constexpr int kCaptchaChannel = 25;  // verification-code pictures
