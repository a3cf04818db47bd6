// The receive thread of a direct-mode NetConnection: reads answer frames and watches the
// outstanding requests for their time-out.

#include "net/NetConnection.h"
#include "net/NetConnectionCore.h"
#include "net/NetGlobals.h"
#include "net/RequestTable.h"
#include "platform/Time.h"
#include "platform/Wait.h"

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

}  // namespace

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
        SessionSocket::Frame frame;
        if (c.socket.receiveFrame(frame) == SessionSocket::Receive::Frame) {
            deliver(c, frame);
            continue;  // frames back to back are read without sleeping
        }
        scanTimeouts(c);
        std::unique_lock lock(c.threadMutex);
        plat::waitFor(c.threadChanged, lock, transportTimeouts().idleSleepMs,
                      [&c] { return c.stopRequested; });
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
