// The WAP-gateway half of NetConnection: one HTTP GET per request on its own worker thread.
#include <algorithm>

#include "net/HttpClient.h"
#include "net/NetConnection.h"
#include "net/NetConnectionCore.h"
#include "net/NetGlobals.h"
#include "net/PageTimings.h"
#include "net/RequestTable.h"
#include "platform/CodePage.h"
#include "platform/Time.h"

bool NetConnection::connectProxy(HttpClient& client) {
    std::string host;
    int port = 0;
    if (!gatewayFor(carrierName(), host, port)) return false;  // a carrier without a gateway
    if (!client.create()) return client.isConnected();
    return client.connect(host, port);
}

// Gateways answer some first requests with a page of their own.
bool isGatewayPage(const std::string& contentType) {
    std::string lower = contentType;
    for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
    return lower.find("vnd.wap.wml") != std::string::npos;
}

bool NetConnection::httpGet(Core& core, const plat::WString& url, std::vector<uint8_t>& body,
                            std::string& contentType) {
    body.clear();
    contentType.clear();
    plat::WString host, port, path;
    splitHttpUrl(url, host, port, path);
    std::optional<std::string> request =
        HttpClient::buildRequest("GET", plat::wideToMultiByte(plat::CP_GBK, host),
                                 plat::toInt(port), plat::wideToMultiByte(plat::CP_GBK, path));
    if (!request) return false;  // a head too long for the gateway
    HttpClient client;
    // The head must come within the request time-out, as a direct answer must.
    if (!connectProxy(client) || !client.send(*request, std::max(0, requestTimeoutMs.load())))
        return false;
    bool ok = client.readBody();
    contentType = client.getHeader("Content-Type").value_or(std::string());
    core.addSent(static_cast<double>(request->size()));
    core.addReceived(static_cast<double>(client.headerLength() + client.response().body().size()));
    if (ok) body = client.takeBody();
    return ok;
}

void NetConnection::proxyRequest(const std::shared_ptr<Core>& core, const NetRequest& request) {
    std::vector<uint8_t> body;
    std::string contentType;
    bool firstOk = httpGet(*core, request.url, body, contentType);
    bool ok = firstOk;
    // The engine's router looks the request up when the body is handed over.
    NetRequest copy = request;
    copy.sendTick = plat::tickCount();
    pendingRequests().insert(copy);
    if (ok && isGatewayPage(contentType)) {
        ok = httpGet(*core, request.url, body, contentType);
        NetListener* listener = core->listener.load();
        if (!ok && !request.resent && listener) {
            listener->onResend(request);
            return;
        }
    }
    if (firstOk) pageTimings().receivedTick.store(plat::tickCount());
    NetListener* listener = core->listener.load();
    if (!listener) {
        pendingRequests().erase(request.requestId);  // nobody left to answer
        return;
    }
    // A failed GET is given up at once: the gateway mode has no re-send by age. So is an
    // answer that served nothing (too short to be a frame, say): the request would wait
    // for ever, since this GET was its only answer.
    if (!ok || listener->onData(body.data(), body.size()) == 0 ||
        pendingRequests().contains(request.requestId))
        listener->onRequestTimeout(request.requestId);
}
