#include "net/SessionSocket.h"

#include <new>

#include "net/NetGlobals.h"
#include "platform/Socket.h"

namespace {

constexpr int kErrFrameRead = 1;
constexpr int kErrCreate = 6;
constexpr int kErrResolve = 7;
constexpr int kErrSend = 8;
constexpr int kErrClose = 9;

uint32_t readBigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

}  // namespace

SessionSocket::SessionSocket() = default;

SessionSocket::~SessionSocket() {
    close();
}

bool SessionSocket::create() {
    close();
    closed_.store(false);
    errors_.clear();
    // The last holder closes the descriptor: a reader still in a receive keeps it open
    // until it lets go, and the closing comes after the reader's last use.
    std::shared_ptr<plat::Socket> s(new plat::Socket, [this](plat::Socket* gone) {
        if (!gone->close()) errors_.report(kErrClose);
        delete gone;
    });
    if (!s->create()) {
        errors_.report(kErrCreate);
        return false;
    }
    std::lock_guard lock(mutex_);
    socket_ = std::move(s);
    return true;
}

bool SessionSocket::connect(const std::string& host, unsigned port) {
    if (host.empty()) return false;
    if (connected_.load()) return true;
    std::shared_ptr<plat::Socket> s;
    {
        std::lock_guard lock(mutex_);
        s = socket_;
    }
    if (!s) return false;
    std::string address = plat::resolveHost(host);
    if (address.empty()) {
        errors_.report(kErrResolve);
        close();
        return false;
    }
    // No lock while connecting: a reader or closer must not wait for the time-out.
    if (port < 1 || port > 65535 ||
        !s->connect(address, static_cast<int>(port), transportTimeouts().connectMs))
        return false;
    std::lock_guard lock(mutex_);
    if (socket_ != s) return false;  // replaced or closed meanwhile
    connected_.store(true);
    closed_.store(false);
    return true;
}

bool SessionSocket::sendFrame(std::string_view body) {
    auto length = static_cast<uint32_t>(body.size());
    std::string frame;
    frame.reserve(body.size() + 4);
    frame += char(length >> 24);
    frame += char(length >> 16);
    frame += char(length >> 8);
    frame += char(length);
    frame += body;
    std::lock_guard sending(sendMutex_);
    std::shared_ptr<plat::Socket> s = connectedSocket();
    if (!s || !s->sendAll(frame.data(), frame.size(), transportTimeouts().frameSendMs)) {
        errors_.report(kErrSend);
        if (s) dropConnection(s);
        return false;
    }
    return true;
}

SessionSocket::Receive SessionSocket::receiveFrame(Frame& out) {
    std::shared_ptr<plat::Socket> s = connectedSocket();
    if (!s || closed_.load()) return Receive::Idle;
    TransportTimeouts t = transportTimeouts();
    uint8_t header[4];
    Read r = readSome(*s, header, sizeof header, t.frameStartMs);
    if (r.end == End::Closed) return Receive::Idle;
    if (r.got == 0 && r.end == End::Timeout) return Receive::Idle;
    if (r.end != End::Done) {
        // A lost connection, or a length field cut short: the stream is out of step.
        dropConnection(s);
        return Receive::Broken;
    }
    uint32_t length = readBigEndian(header);
    if (length < 1 || length > kMaxFrameLength) {
        // The body of a rejected frame is still in the stream; only a new connection
        // gets back in step.
        dropConnection(s);
        return Receive::Broken;
    }
    return readBody(s, length, t.framePieceMs, out);
}

SessionSocket::Receive SessionSocket::readBody(const std::shared_ptr<plat::Socket>& s,
                                               uint32_t length, int waitMs, Frame& out) {
    std::unique_ptr<uint8_t[]> body(new (std::nothrow) uint8_t[length + 1]());
    if (!body) {
        errors_.report(kErrFrameRead);
        dropConnection(s);
        return Receive::Broken;
    }
    Read r = readSome(*s, body.get(), length, waitMs);
    if (r.end == End::Closed) return Receive::Idle;  // a part-read frame is dropped
    if (r.end != End::Done) {
        dropConnection(s);
        return Receive::Broken;
    }
    if (length == kDiscardedLength) return Receive::Discarded;
    out.bytes = std::move(body);
    out.length = length;
    return Receive::Frame;
}

SessionSocket::Read SessionSocket::readSome(plat::Socket& s, uint8_t* dest, size_t count,
                                            int waitMs) {
    size_t got = 0;
    while (got < count) {
        if (closed_.load()) return {got, End::Closed};
        int n = s.receive(dest + got, count - got, waitMs);
        if (n > 0) {
            got += static_cast<size_t>(n);
            continue;
        }
        // Our own shutdown (markClosed) also ends the read as a peer close would.
        if (closed_.load()) return {got, End::Closed};
        if (n == -2) return {got, End::Timeout};
        return {got, n == 0 ? End::PeerClosed : End::Error};
    }
    return {got, End::Done};
}

void SessionSocket::markClosed() {
    closed_.store(true);
    std::lock_guard lock(mutex_);
    // Only a connected socket can have a reader; one being connected is left alone.
    if (socket_ && connected_.load()) socket_->shutdown();
}

bool SessionSocket::close() {
    closed_.store(true);
    std::shared_ptr<plat::Socket> s;
    {
        std::lock_guard lock(mutex_);
        s.swap(socket_);
        connected_.store(false);
    }
    // Wakes a reader; the descriptor is closed when the last holder lets go (create()).
    if (s) s->shutdown();
    return true;
}

std::shared_ptr<plat::Socket> SessionSocket::connectedSocket() const {
    std::lock_guard lock(mutex_);
    return connected_.load() ? socket_ : nullptr;
}

void SessionSocket::dropConnection(const std::shared_ptr<plat::Socket>& s) {
    std::lock_guard lock(mutex_);
    if (socket_ != s) return;  // already replaced
    connected_.store(false);
    socket_->shutdown();
    socket_.reset();
}
