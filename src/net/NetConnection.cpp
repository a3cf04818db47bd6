/*
 * Builds and tears down the Core that a connection shares with its threads, and passes public
 * calls on to it. Getters hand out copies or atomic loads, so they can be called while those
 * threads work. Teardown tells the sender to stop first, then closes the socket and ends the
 * receive thread, and detaches the listener last.
 */
#include "net/NetConnection.h"

#include "net/ConnMgrConnection.h"
#include "net/NetConnectionCore.h"
#include "net/NetGlobals.h"
#include "net/PageTimings.h"
#include "platform/Time.h"
#include "platform/Wait.h"

namespace {

// stopReceiveThread waits this many idle sleeps for the thread to end.
constexpr int kStopWaitSteps = 11;

}  // namespace

NetConnection::NetConnection(NetListener* listener) : core_(std::make_shared<Core>()) {
    core_->listener.store(listener);
}

NetConnection::~NetConnection() {
    {
        // Set under the queue's mutex so that the sender cannot miss it between testing its wait
        // condition and falling asleep.
        std::lock_guard lock(core_->queueMutex);
        core_->senderStop = true;
        core_->queue.clear();
    }
    core_->queueChanged.notify_all();
    close();
    stopReceiveThread();
    core_->listener.store(nullptr);
}

void NetConnection::setListener(NetListener* listener) {
    core_->listener.store(listener);
}

NetListener* NetConnection::getListener() const {
    return core_->listener.load();
}

QDException NetConnection::errors() const {
    return core_->errors.snapshot();
}

QDException NetConnection::socketErrors() const {
    return core_->socket.errors().snapshot();
}

bool NetConnection::isConnected() {
    pageTimings().requestTick.store(plat::tickCount());
    return connMgrConnection().isConnected();
}

void NetConnection::close() {
    core_->dropSocket();
}

void NetConnection::stopReceiveThread() {
    std::unique_lock lock(core_->threadMutex);
    core_->stopRequested = true;
    core_->threadChanged.notify_all();
    // By default at most 100 x 11 = 1100 ms, and no wait at all without a thread, as
    // receiveStopped starts true. The thread ends only at the top of a pass, so it may outlast
    // this wait.
    plat::waitFor(core_->threadChanged, lock, transportTimeouts().idleSleepMs * kStopWaitSteps,
                  [this] { return core_->receiveStopped; });
}

bool NetConnection::receiveThreadRunning() const {
    std::lock_guard lock(core_->threadMutex);
    return !core_->receiveStopped;
}

NetTraffic NetConnection::getTraffic() const {
    std::lock_guard lock(core_->trafficMutex);
    return core_->traffic;
}

void NetConnection::resetTraffic() {
    std::lock_guard lock(core_->trafficMutex);
    core_->traffic = NetTraffic{};
}

bool NetConnection::httpGet(const plat::WString& url, std::vector<uint8_t>& body,
                            std::string& contentType) {
    return httpGet(*core_, url, body, contentType);
}
