// Where a synchronous fetch waits for its answer. The fetching thread waits on the slot; the
// transport thread that receives the answer (or notices its time-out) fills it and wakes
// the fetch, without needing the user-interface thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "engine/FramePayload.h"

class SyncResultSlot {
  public:
    // Empties the slot and waits for the answer to `requestId` from now on.
    void begin(int32_t requestId);
    // The request could not be sent: nothing is awaited any more.
    void abandon();
    bool isAwaited(int32_t requestId) const;
    // The answer (an empty block for a time-out) to `requestId`. Taken only while that id is
    // awaited; otherwise the block is released and the result is false.
    bool complete(int32_t requestId, DataBlock block);
    // Ends a running wait early, keeping whatever arrived (a new request or a page switch
    // makes a running fetch stop waiting).
    void stopWaiting();
    // Until the answer, a stop or the end of the wait.
    bool isWaiting() const;
    // Waits at most `timeoutMs` for the answer or a stop (0: only takes what is there; the
    // user-interface thread waits in a modal loop instead). Afterwards nothing is awaited;
    // the result is the answer, empty when none came.
    DataBlock wait(int timeoutMs);

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool waiting_ = false;
    int32_t awaitedId_ = -1;
    DataBlock data_;
};
