// The send thread of a NetConnection: takes the queued requests in order, brings the data
// connection up when it is down, and sends each one directly (look-up, connect, frame) or
// hands it to a gateway worker. It also starts the receive thread on the first direct send.
#include "net/ConnMgrConnection.h"
#include "net/HttpClient.h"
#include "net/NetConnection.h"
#include "net/NetConnectionCore.h"
#include "net/NetGlobals.h"
#include "net/RequestTable.h"
#include "platform/CodePage.h"
#include "platform/Thread.h"
#include "platform/Time.h"

namespace {

constexpr int kErrNoConnection = 1;
constexpr int kErrConnect = 10;

}  // namespace

bool NetConnection::send(const NetRequest& request) {
    Core& c = *core_;
    std::lock_guard lock(c.queueMutex);
    if (c.senderStop) return false;
    if (!c.senderRunning) {
        std::shared_ptr<Core> core = core_;
        if (!plat::startThread([core] { sendLoop(core); })) return false;
        c.senderRunning = true;
    }
    c.queue.push_back(request);
    c.queueChanged.notify_all();
    return true;
}

void NetConnection::sendLoop(const std::shared_ptr<Core>& core) {
    Core& c = *core;
    for (;;) {
        NetRequest request;
        {
            std::unique_lock lock(c.queueMutex);
            c.queueChanged.wait(lock, [&c] { return c.senderStop || !c.queue.empty(); });
            if (c.senderStop) {
                c.senderRunning = false;
                return;
            }
            request = std::move(c.queue.front());
            c.queue.pop_front();
        }
        if (transmit(core, request)) continue;
        if (NetListener* listener = c.listener.load()) listener->onSendFailed(request);
    }
}

// The whole send of one request; false when it did not leave and is not outstanding.
bool NetConnection::transmit(const std::shared_ptr<Core>& core, const NetRequest& request) {
    if (!isConnected()) {
        if (!connectInternet()) {
            core->errors.report(kErrNoConnection);
            return false;
        }
        core->dropSocket();  // a new data connection needs a new socket
    }
    int32_t mode = transportMode.load();
    if (isDirectMode(mode)) return sendDirect(core, request);
    if (isGatewayMode(mode)) return startProxyWorker(core, request);
    return false;  // no transport of that number: nothing is sent
}

bool NetConnection::sendDirect(const std::shared_ptr<Core>& core, const NetRequest& request) {
    Core& c = *core;
    std::lock_guard sending(c.sendMutex);
    if (!connectTo(c, request.url)) {
        c.errors.report(kErrConnect);
        return false;
    }
    ensureReceiveThread(core);
    std::string text = plat::wideToMultiByte(plat::CP_GBK, request.url);
    c.addSent(static_cast<double>(text.size()));
    // In the table before the frame leaves, so that the answer always finds it.
    NetRequest copy = request;
    copy.sendTick = plat::tickCount();
    pendingRequests().insert(copy);
    // A frame that did not leave drops the connection; the request waits for its
    // time-out and is re-sent on a new one.
    if (!c.socket.sendFrame(text)) c.reconnectNeeded.store(true);
    return true;
}

bool NetConnection::startProxyWorker(const std::shared_ptr<Core>& core, const NetRequest& request) {
    return plat::startThread([core, request] { proxyRequest(core, request); });
}

bool NetConnection::connectTo(const plat::WString& url) {
    std::lock_guard sending(core_->sendMutex);
    return connectTo(*core_, url);
}

bool NetConnection::connectTo(Core& c, const plat::WString& url) {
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

void NetConnection::ensureReceiveThread(const std::shared_ptr<Core>& core) {
    std::lock_guard lock(core->threadMutex);
    if (!core->receiveStopped) {
        // At most one receive thread per connection; one waiting for a socket has it now.
        core->threadChanged.notify_all();
        return;
    }
    core->stopRequested = false;
    core->receiveStopped = false;
    if (!plat::startThread([core] { receiveLoop(core); })) core->receiveStopped = true;
}
