// One outstanding request of the engine, as the transport and the engine's request tables
// keep it. Copies carry every field.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/Str.h"

// Told when its request is given up after a time-out.
class RequestTimeoutNotifier {
  public:
    virtual ~RequestTimeoutNotifier() = default;
    virtual void requestTimedOut(int32_t requestId) = 0;
};

struct NetRequest {
    plat::WString url;      // the full request URL with its "pageid=" parameter
    int32_t screenId = -1;  // the screen that must still be current for the answer; -1 = any
    int32_t mode = 0;       // 0 push the page on the history, 1 replace the current page
    // The request's cancel cell in the engine's table: 1 = cancelled. Written by the
    // canceller, read by the transport's threads.
    std::atomic<int>* cancelCell = nullptr;
    int32_t requestId = -1;
    uint32_t sendTick = 0;  // tick count when the request left
    bool resent = false;    // set once re-sent; synchronous requests carry it from the start
    bool synchronous = false;
    RequestTimeoutNotifier* timeoutNotifier = nullptr;
};
