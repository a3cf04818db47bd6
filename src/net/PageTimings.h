// How long the last page took, as millisecond ticks stamped by the engine, the transport
// and the data handlers on their threads, and read by the screen's timing overlay.
#pragma once

#include <atomic>
#include <cstdint>

class PageTimings {
  public:
    std::atomic<uint32_t> requestTick{0};     // the request left
    std::atomic<uint32_t> receivedTick{0};    // the answer arrived
    std::atomic<uint32_t> endTick{0};         // the router finished the answer
    std::atomic<uint32_t> parseStartTick{0};  // before a page is built or a packet decoded
    std::atomic<uint32_t> parseEndTick{0};    // after it

    // Differences of wrapping ticks, read as signed.
    int netTime() const { return diff(receivedTick, requestTick); }
    int paintTime() const { return diff(parseEndTick, parseStartTick); }
    int parseTime() const { return diff(endTick, parseEndTick); }

  private:
    static int diff(const std::atomic<uint32_t>& later, const std::atomic<uint32_t>& earlier) {
        return static_cast<int32_t>(later.load() - earlier.load());
    }
};

// The process-wide record.
PageTimings& pageTimings();
