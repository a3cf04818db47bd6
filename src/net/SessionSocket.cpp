#include "net/SessionSocket.h"

#include "net/NetGlobals.h"
#include "platform/Socket.h"

namespace {

constexpr int kErrFrameRead = 1;
constexpr int kErrCreate = 6;
constexpr int kErrResolve = 7;
constexpr int kErrSend = 8;
constexpr int kErrClose = 9;

}  // namespace

// The frame reader's bytes from the socket; a close of ours (markClosed) ends a read as a
// peer close would.
class SessionSocket::SocketSource : public FrameSource {
  public:
    SocketSource(plat::Socket& socket, const std::atomic<bool>& closed)
        : socket_(socket), closed_(closed) {}

    Read read(uint8_t* dest, size_t count, int waitMs) override {
        size_t got = 0;
        while (got < count) {
            if (closed_.load()) return {got, End::Closed};
            int n = socket_.receive(dest + got, count - got, waitMs);
            if (n > 0) {
                got += static_cast<size_t>(n);
                continue;
            }
            if (closed_.load()) return {got, End::Closed};
            if (n == -2) return {got, End::Timeout};
            return {got, n == 0 ? End::PeerClosed : End::Error};
        }
        return {got, End::Done};
    }

  private:
    plat::Socket& socket_;
    const std::atomic<bool>& closed_;
};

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
    return receiveFrame(out, transportTimeouts().frameStartMs);
}

SessionSocket::Receive SessionSocket::receiveFrame(Frame& out, int startWaitMs) {
    std::shared_ptr<plat::Socket> s = connectedSocket();
    if (!s || closed_.load()) return Receive::Idle;
    TransportTimeouts t = transportTimeouts();
    SocketSource source(*s, closed_);
    switch (FrameReader::read(source, startWaitMs, t.framePieceMs, out)) {
        case FrameReader::Result::Frame:
            return Receive::Frame;
        case FrameReader::Result::Discarded:
            return Receive::Discarded;
        case FrameReader::Result::Idle:
            return Receive::Idle;
        case FrameReader::Result::NoMemory:
            errors_.report(kErrFrameRead);
            break;
        case FrameReader::Result::Broken:
            break;
    }
    // The stream is out of step: only a new connection gets back in step.
    dropConnection(s);
    return Receive::Broken;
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
