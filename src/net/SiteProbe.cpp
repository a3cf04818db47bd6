/*
 * Runs one blocking probe of a site and reduces it to yes or no. run picks a session socket for
 * the direct modes and a NetConnection for the gateway modes, the same split by which probeUrl
 * picks the port. The mutex-guarded socket_ lets abort reach the direct probe's socket from
 * another thread. The aborted flag is not reset here, and it is tested again before success is
 * reported.
 */
#include "net/SiteProbe.h"

#include <algorithm>
#include <string>
#include <vector>

#include "net/HttpClient.h"
#include "net/NetConnection.h"
#include "net/NetGlobals.h"
#include "net/SessionSocket.h"
#include "platform/CodePage.h"
#include "platform/Time.h"

plat::WString probeUrl(const plat::WString& host, const plat::WString& httpPort,
                       const plat::WString& socketPort, int mode) {
    if (!isDirectMode(mode) && !isGatewayMode(mode)) return {};
    return plat::format(u"http://%s:%s%s", host, isDirectMode(mode) ? socketPort : httpPort,
                        kProbePath);
}

bool SiteProbe::run(const plat::WString& url, int mode) {
    if (url.empty() || aborted()) return false;
    if (isDirectMode(mode)) return direct(url);
    if (isGatewayMode(mode)) return gateway(url);
    return false;
}

void SiteProbe::abort() {
    std::lock_guard lock(mutex_);
    // Set under the lock, so either direct sees the flag before publishing its socket, or abort
    // finds the socket here.
    aborted_ = true;
    // Wakes the probe's wait for its answer.
    if (socket_) socket_->markClosed();
}

bool SiteProbe::direct(const plat::WString& url) {
    plat::WString host, port, path;
    splitHttpUrl(url, host, port, path);
    SessionSocket socket;
    {
        std::lock_guard lock(mutex_);
        if (aborted()) return false;
        socket_ = &socket;
    }
    bool answered = false;
    if (socket.create() &&
        socket.connect(plat::wideToMultiByte(plat::CP_GBK, host), unsigned(plat::toInt(port))) &&
        socket.sendFrame(plat::wideToMultiByte(plat::CP_GBK, url))) {
        const uint32_t sent = plat::tickCount();
        const uint32_t limit = uint32_t(std::max(0, requestTimeoutMs.load()));
        // create and connect clear the socket's closed mark, so the loop tests the aborted flag
        // itself.
        while (!aborted()) {
            SessionSocket::Frame frame;
            SessionSocket::Receive r = socket.receiveFrame(frame);
            if (r == SessionSocket::Receive::Frame) {
                answered = true;
                break;
            }
            // Idle and Discarded keep the loop going, but keep-alives do not extend the limit,
            // which counts from the send.
            if (r == SessionSocket::Receive::Broken || plat::tickCount() - sent > limit) break;
        }
    }
    {
        // The socket lives on this stack frame: it is withdrawn under the lock so that abort
        // cannot touch it after it is gone.
        std::lock_guard lock(mutex_);
        socket_ = nullptr;
    }
    socket.close();
    return answered && !aborted();
}

bool SiteProbe::gateway(const plat::WString& url) {
    NetConnection connection(nullptr);
    std::vector<uint8_t> body;
    std::string contentType;
    bool ok = connection.httpGet(url, body, contentType);
    // Asked again once at most: the second answer counts even if it is the gateway's page too.
    if (ok && isGatewayPage(contentType) && !aborted())
        ok = connection.httpGet(url, body, contentType);
    return ok && !aborted();
}
