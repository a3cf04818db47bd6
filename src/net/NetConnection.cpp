#include "net/NetConnection.h"

#include "net/ConnMgrConnection.h"
#include "net/HttpClient.h"
#include "net/NetConnectionCore.h"
#include "net/NetGlobals.h"
#include "net/PageTimings.h"
#include "net/RequestTable.h"
#include "platform/CodePage.h"
#include "platform/Thread.h"
#include "platform/Time.h"
#include "platform/Wait.h"

namespace {

constexpr int kErrNoConnection = 1;
constexpr int kErrConnect = 10;
// stopReceiveThread waits this many idle sleeps for the thread to end.
constexpr int kStopWaitSteps = 11;

}  // namespace

NetConnection::NetConnection(NetListener* listener) : core_(std::make_shared<Core>()) {
    core_->listener.store(listener);
}

NetConnection::~NetConnection() {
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
    core_->socket.markClosed();
    core_->reconnectNeeded.store(true);
}

bool NetConnection::send(const NetRequest& request) {
    if (!isConnected()) {
        if (!connectInternet()) {
            core_->errors.report(kErrNoConnection);
            return false;
        }
        close();  // a new data connection needs a new socket
    }
    int32_t mode = transportMode.load();
    if (isDirectMode(mode)) return sendDirect(request);
    if (isGatewayMode(mode)) return startProxyWorker(request);
    return false;  // no transport of that number: nothing is sent
}

bool NetConnection::sendDirect(const NetRequest& request) {
    std::lock_guard sending(core_->sendMutex);
    if (!connectTo(request.url)) {
        core_->errors.report(kErrConnect);
        return false;
    }
    ensureReceiveThread();
    std::string text = plat::wideToMultiByte(plat::CP_GBK, request.url);
    core_->addSent(static_cast<double>(text.size()));
    // In the table before the frame leaves, so that the answer always finds it.
    NetRequest copy = request;
    copy.sendTick = plat::tickCount();
    pendingRequests().insert(copy);
    // A frame that did not leave drops the connection; the request waits for its
    // time-out and is re-sent on a new one.
    if (!core_->socket.sendFrame(text)) core_->reconnectNeeded.store(true);
    return true;
}

bool NetConnection::startProxyWorker(const NetRequest& request) {
    std::shared_ptr<Core> core = core_;
    return plat::startThread([core, request] { proxyRequest(core, request); });
}

bool NetConnection::connectTo(const plat::WString& url) {
    Core& c = *core_;
    plat::WString host, port, path;
    splitHttpUrl(url, host, port, path);
    bool changed = !plat::equalsNoCase(host, c.lastHost) || port != c.lastPort;
    c.lastHost = host;
    c.lastPort = port;
    int portNumber = plat::toInt(port);
    bool failed = false;
    if (c.reconnectNeeded.load() || changed || !c.socket.isConnected()) failed = !c.socket.create();
    if (!failed)
        failed = portNumber <= 0 || !c.socket.connect(plat::wideToMultiByte(plat::CP_GBK, host),
                                                      static_cast<unsigned>(portNumber));
    if (failed) c.socket.close();
    c.reconnectNeeded.store(failed);
    return !failed;
}

void NetConnection::ensureReceiveThread() {
    std::lock_guard lock(core_->threadMutex);
    if (!core_->receiveStopped) return;  // at most one receive thread per connection
    core_->stopRequested = false;
    core_->receiveStopped = false;
    std::shared_ptr<Core> core = core_;
    if (!plat::startThread([core] { receiveLoop(core); })) core_->receiveStopped = true;
}

void NetConnection::stopReceiveThread() {
    std::unique_lock lock(core_->threadMutex);
    core_->stopRequested = true;
    core_->threadChanged.notify_all();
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
