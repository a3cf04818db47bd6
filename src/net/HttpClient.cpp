/*
 * Sends one request over a socket and feeds what comes back to an HttpResponse, which does the
 * parsing. The order is create, connect, send, then readBody; send also reads the head, and
 * readBody picks up whatever body bytes came with it. The response is not reset by close or
 * connect, so a second request needs a new client, while headers and body can still be read after
 * close. Errors are collected for socket creation, name resolution and closing; other failures
 * show only as a false result.
 */
#include "net/HttpClient.h"

#include <algorithm>
#include <iterator>

#include "net/NetGlobals.h"
#include "platform/Time.h"

namespace {

constexpr int kErrCreate = 14;
constexpr int kErrResolve = 16;
constexpr int kErrClose = 17;
// A wait that brings nothing counts as failed; this many in a row end the head.
constexpr int kMaxFailedWaits = 5;

constexpr char16_t kHttpPrefix[] = u"http://";

}  // namespace

void splitHttpUrl(plat::WStringView url, plat::WString& host, plat::WString& port,
                  plat::WString& path) {
    plat::WStringView rest = url;
    constexpr size_t prefixLength = std::size(kHttpPrefix) - 1;
    if (rest.size() >= prefixLength &&
        plat::equalsNoCase(rest.substr(0, prefixLength), kHttpPrefix))
        rest.remove_prefix(prefixLength);
    size_t colon = rest.find(u':');
    size_t slash = rest.find(u'/');
    host =
        colon == plat::WStringView::npos ? plat::WString() : plat::WString(rest.substr(0, colon));
    // Without a colon the text before the slash becomes the port: "host/a" gives an empty host,
    // port "host" and path "/a".
    size_t portStart = colon == plat::WStringView::npos ? 0 : colon + 1;
    if (slash == plat::WStringView::npos) {
        port = plat::WString(rest.substr(std::min(portStart, rest.size())));
        path.clear();
        return;
    }
    // In "host:/a" the slash sits right at portStart, which gives an empty port.
    port = slash > portStart ? plat::WString(rest.substr(portStart, slash - portStart))
                             : plat::WString();
    path = plat::WString(rest.substr(slash));
}

std::optional<std::string> HttpClient::buildRequest(std::string_view method, std::string_view host,
                                                    int port, std::string_view path,
                                                    std::string_view extraHeaders,
                                                    std::string_view body) {
    // Names the quote server in both host headers, although the TCP connection itself goes to the
    // gateway.
    std::string target = std::string(host) + ":" + std::to_string(port);
    std::string text;
    text.reserve(512 + path.size() + extraHeaders.size() + body.size());
    text.append(method).append(" ").append(path).append(" HTTP/1.0\r\n");
    text.append("Host: ").append(target).append("\r\n");
    text.append("X-Online-Host: ").append(target).append("\r\n");
    text.append("Accept: */*\r\n");
    text.append(
        "User-Agent: Tamix/5.1.65/WAP1.2 Profile/MIDP2.0 Configuration/CLDC1.0 Mozilla/4.0 "
        "(compatible; MSIE 4.01; Windows CE; PPC; 240x320)\r\n");
    text.append("UA-OS: Windows CE (Pocket PC) - Version 5.1\r\n");
    text.append("Connection: Keep-Alive\r\n");
    text.append(extraHeaders);
    text.append("\r\n");
    // Checked before the body is appended, so only the head with its empty line counts: 1023 bytes
    // pass, 1024 do not.
    if (text.size() > kMaxRequestHead) return std::nullopt;
    text.append(body);
    return text;
}

bool HttpClient::create() {
    if (connected_) return false;
    if (!socket_.create()) {
        errors_.report(kErrCreate);
        return false;
    }
    return true;
}

bool HttpClient::connect(const std::string& host, int port) {
    if (host.empty()) return false;
    // A connected client drops its connection and takes a new socket. An unconnected one uses the
    // socket that create() made, so create() must come first.
    if (connected_) {
        close();
        if (!create()) return false;
    }
    std::string address = plat::resolveHost(host);
    if (address.empty()) {
        errors_.report(kErrResolve);
        // The socket goes too, so another attempt has to begin with create().
        close();
        return false;
    }
    if (!socket_.connect(address, port, transportTimeouts().gatewayConnectMs)) return false;
    connected_ = true;
    return true;
}

bool HttpClient::send(std::string_view request, int headLimitMs) {
    if (!connected_ || request.empty()) return false;
    if (!socket_.sendAll(request.data(), request.size(), transportTimeouts().httpWaitMs))
        return false;
    return readHead(headLimitMs);
}

bool HttpClient::readHead(int limitMs) {
    // Fails once a head has been parsed, which limits a client to one response.
    if (response_.state() != HttpResponse::State::Head || !socket_.isOpen()) return false;
    const uint32_t start = plat::tickCount();
    int failedWaits = 0;
    uint8_t buffer[1024];
    while (response_.state() == HttpResponse::State::Head) {
        int waitMs = transportTimeouts().httpWaitMs;
        if (limitMs >= 0) {
            // A gateway that holds the head keeps nobody waiting past the limit.
            const int64_t left = int64_t(limitMs) - int64_t(plat::tickCount() - start);
            if (left <= 0) return false;
            // The wait is cut to the time left: with a limit of 5000 and 4500 already gone, it
            // lasts at most 500 ms.
            waitMs = int(std::min<int64_t>(waitMs, left));
        }
        int n = socket_.receive(buffer, sizeof buffer, waitMs);
        // -2 stands for a wait without data and is retried. Zero or another negative value ends
        // the stream.
        if (n == -2) {
            if (++failedWaits == kMaxFailedWaits) return false;
            continue;
        }
        if (n <= 0) {
            response_.endOfStream();
            return false;
        }
        // Only waits in a row count, so a slow head that keeps trickling in is not given up by
        // this counter.
        failedWaits = 0;
        // Bytes after the head are the start of the body; the response keeps them.
        response_.feed(buffer, static_cast<size_t>(n));
    }
    // Tells about the status only. A "200 OK" head without a usable length still answers true
    // here, and readBody then answers false.
    return response_.headOk();
}

bool HttpClient::readBody() {
    if (!connected_) return false;
    int stallMs = transportTimeouts().httpBodyStallMs;
    uint8_t buffer[4096];
    // Skipped when the body already came whole with the head. Unlike in readHead, a single wait
    // without data ends the read.
    while (response_.state() == HttpResponse::State::Body) {
        // A gateway that keeps the connection open and sends nothing ends the read here.
        int n = socket_.receive(buffer, sizeof buffer, stallMs);
        if (n <= 0) {
            response_.endOfStream();
            break;
        }
        response_.feed(buffer, static_cast<size_t>(n));
    }
    return response_.state() == HttpResponse::State::Complete;
}

bool HttpClient::close() {
    // May be called repeatedly, as the destructor does after an explicit close: a socket that is
    // not open counts as success.
    bool open = socket_.isOpen();
    connected_ = false;
    if (open && !socket_.close()) {
        errors_.report(kErrClose);
        return false;
    }
    return true;
}
