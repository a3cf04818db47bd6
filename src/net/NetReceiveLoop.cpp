// The receive thread of a direct-mode NetConnection: reads answer frames and watches the
// outstanding requests for their time-out.

#include <algorithm>
#include <chrono>

#include "net/NetConnection.h"
#include "net/NetConnectionCore.h"
#include "net/NetGlobals.h"
#include "net/RequestTable.h"
#include "platform/Time.h"

namespace {

constexpr int kErrRefused = 1;

void deliver(NetConnection::Core& core, const SessionSocket::Frame& frame) {
    core.addReceived(frame.length);
    // Answers that arrive while the program is in the background are delivered too: the
    // request is out of the table once answered, so a dropped answer would be lost.
    NetListener* listener = core.listener.load();
    if (listener && listener->onData(frame.bytes.get(), frame.length) == 0)
        core.errors.report(kErrRefused);
}

// Tells the listener that the request is given up and makes sure it leaves the table, so
// that giving up every request ends whatever the listener does.
void giveUp(NetListener* listener, int32_t requestId) {
    if (listener) listener->onRequestTimeout(requestId);
    pendingRequests().erase(requestId);
}

// How long one wait may last: up to the frame-start time-out, and no longer than until the
// first outstanding request times out, so that its time-out is handled on time.
int receiveWaitMs() {
    int wait = transportTimeouts().frameStartMs;
    if (std::optional<int32_t> left =
            pendingRequests().untilFirstTimeout(plat::tickCount(), requestTimeoutMs.load()))
        wait = std::min(wait, std::max(1, int(*left)));
    return wait;
}

}  // namespace

// The thread sleeps in the socket's wait for a frame (or, without a connected socket, until
// one is connected); it wakes for a frame, the first time-out or the frame-start time-out.
void NetConnection::receiveLoop(const std::shared_ptr<Core>& core) {
    Core& c = *core;
    for (;;) {
        {
            std::lock_guard lock(c.threadMutex);
            if (c.stopRequested) {
                c.receiveStopped = true;
                c.threadChanged.notify_all();
                return;
            }
        }
        const int wait = receiveWaitMs();
        SessionSocket::Frame frame;
        if (c.socket.receiveFrame(frame, wait) == SessionSocket::Receive::Frame) {
            deliver(c, frame);
            continue;  // frames back to back are read without waiting
        }
        scanTimeouts(c);
        if (c.socket.isConnected() && !c.socket.isClosed()) continue;  // the wait was in the poll
        std::unique_lock lock(c.threadMutex);
        c.threadChanged.wait_for(lock, std::chrono::milliseconds(wait), [&c] {
            return c.stopRequested || (c.socket.isConnected() && !c.socket.isClosed());
        });
    }
}

// Handles the first request, in id order, that is older than requestTimeoutMs: the first
// time it is re-sent; a re-sent one gives up every outstanding request.
void NetConnection::scanTimeouts(Core& core) {
    std::optional<NetRequest> late =
        pendingRequests().firstTimedOut(plat::tickCount(), requestTimeoutMs.load());
    if (!late) return;
    // The table lock is not held here: the listener works on the table itself.
    NetListener* listener = core.listener.load();
    if (!late->resent) {
        if (listener) listener->onResend(*late);
        // A listener that left the request in place gets one more period for it.
        pendingRequests().markResent(late->requestId, plat::tickCount());
        return;
    }
    giveUp(listener, late->requestId);
    while (std::optional<int32_t> id = pendingRequests().firstId()) giveUp(listener, *id);
    // Nothing came back for a whole re-send period: the connection is treated as failed.
    core.dropSocket();
}
