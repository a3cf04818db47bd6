/*
 * Plays the far end of a connection for tests, with blocking POSIX sockets on 127.0.0.1. The
 * accept thread polls the listener, records each accepted descriptor and starts a worker that runs
 * the handler on it; reads inside the handler wait with poll against a deadline. The mutex guards
 * the lists of descriptors and workers. An accepted socket is only shut down while its worker may
 * still run, and is closed by the server's destructor after the join. Other helpers make ports
 * that refuse or stall a connect.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace nettest {
namespace {

// Returns the listening descriptor and stores the bound port in `port`; if bind or listen fails it
// returns -1 and leaves `port` as it was.
int listenOn(int& port, int receiveBuffer = 0, int backlog = 16) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // Set before listen, so that accepted sockets inherit it.
    if (receiveBuffer > 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    // The zeroed address leaves sin_port at 0, so the kernel picks a free port; getsockname below
    // reads back which one.
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || listen(fd, backlog) != 0) {
        ::close(fd);
        return -1;
    }
    socklen_t len = sizeof sa;
    getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    port = ntohs(sa.sin_port);
    return fd;
}

// True means that recv will not block, not that data is there: poll also returns above 0 on a
// hang-up or a socket error.
bool readable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    int r;
    while ((r = poll(&p, 1, timeoutMs)) < 0 && errno == EINTR) {
    }
    return r > 0;
}

}  // namespace

std::optional<std::string> LoopbackConnection::read(size_t n, int timeoutMs) {
    std::string out(n, '\0');
    size_t got = 0;
    // One deadline covers all n bytes, so a peer that sends them one at a time cannot stretch the
    // wait. With n = 0 the loop is skipped and an empty string comes back.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got < n) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0 || !readable(fd_, static_cast<int>(left))) return std::nullopt;
        ssize_t r = ::recv(fd_, out.data() + got, n - got, 0);
        if (r <= 0) return std::nullopt;
        got += static_cast<size_t>(r);
    }
    return out;
}

std::optional<std::string> LoopbackConnection::readFrame(int timeoutMs) {
    auto header = read(4, timeoutMs);
    if (!header) return std::nullopt;
    auto* b = reinterpret_cast<const unsigned char*>(header->data());
    // The header bytes 00 00 01 02 give 256 + 2 = 258. The body read starts a time-out of its own,
    // so a call can take up to twice timeoutMs.
    size_t length = size_t(b[0]) << 24 | size_t(b[1]) << 16 | size_t(b[2]) << 8 | b[3];
    if (length == 0) return std::string();
    return read(length, timeoutMs);
}

// Reads one byte at a time so that nothing after the empty line is consumed; a body stays in the
// socket for the next read. The time-out applies to each byte, and a head that has not ended after
// 8192 bytes gives nullopt.
std::optional<std::string> LoopbackConnection::readHttpHead(int timeoutMs) {
    std::string head;
    while (head.size() < 8192) {
        auto byte = read(1, timeoutMs);
        if (!byte) return std::nullopt;
        head += *byte;
        if (head.size() >= 4 && head.compare(head.size() - 4, 4, "\r\n\r\n") == 0) return head;
    }
    return std::nullopt;
}

bool LoopbackConnection::write(std::string_view bytes) {
    while (!bytes.empty()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed peer into an error return; without it SIGPIPE would end the test process.
        ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool LoopbackConnection::writeFrame(std::string_view body) {
    auto n = static_cast<uint32_t>(body.size());
    char header[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    return write(std::string_view(header, 4)) && write(body);
}

// Peeks, so no byte is lost. Unread data makes this return false at once, so a handler has to read
// what it expects before it waits for the close.
bool LoopbackConnection::waitForClose(int timeoutMs) {
    char c;
    return readable(fd_, timeoutMs) && ::recv(fd_, &c, 1, MSG_PEEK) == 0;
}

// Ends both directions but keeps the descriptor open: the server still holds it in fds_ and closes
// it later.
void LoopbackConnection::close() {
    ::shutdown(fd_, SHUT_RDWR);
}

LoopbackServer::LoopbackServer(Handler handler, int receiveBuffer) : handler_(std::move(handler)) {
    // Listening comes before the thread starts, so port() and url() are valid and connects are
    // queued as soon as the constructor returns.
    listenFd_ = listenOn(port_, receiveBuffer);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

// The order matters. Joining the accept thread first means that no worker or descriptor is added
// afterwards. Shutting the sockets down then wakes handlers blocked in recv, and closing waits for
// the join so that no descriptor number is reused under a running handler.
LoopbackServer::~LoopbackServer() {
    stopping_.store(true);
    ::shutdown(listenFd_, SHUT_RDWR);
    acceptThread_.join();
    ::close(listenFd_);
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        for (int fd : fds_) ::shutdown(fd, SHUT_RDWR);
        workers.swap(workers_);
    }
    for (auto& t : workers) t.join();
    for (int fd : fds_) ::close(fd);
}

std::string LoopbackServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LoopbackServer::acceptLoop() {
    while (!stopping_.load()) {
        // The 50 ms limit bounds how long a set stopping_ can go unnoticed.
        if (!readable(listenFd_, 50)) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        connections_.fetch_add(1);
        std::lock_guard lock(mutex_);
        fds_.push_back(fd);
        // When the handler returns, the write side is shut down, so the peer sees the end of the
        // stream although the descriptor stays open until the server is destroyed.
        workers_.emplace_back([this, fd] {
            LoopbackConnection c(fd);
            handler_(c);
            ::shutdown(fd, SHUT_WR);
        });
    }
}

int closedPort() {
    int port = 0;
    int fd = listenOn(port);
    ::close(fd);
    return port;
}

StalledPort::StalledPort() {
    listenFd_ = listenOn(port_, 0, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons(static_cast<uint16_t>(port_));
    // A backlog of 0 still queues one connection; the later fillers wait in their handshake.
    for (int i = 0; i < 3; ++i) {
        // Non-blocking, because a connect that finds the queue full would otherwise hold up this
        // constructor.
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        fillers_.push_back(fd);
    }
    // Gives the handshakes time to fill the queue before a test connects.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

StalledPort::~StalledPort() {
    for (int fd : fillers_) ::close(fd);
    ::close(listenFd_);
}

std::string StalledPort::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

bool waitFor(const std::function<bool()>& pred, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The predicate is tested before the clock, so one that already holds succeeds even with a
    // time-out of 0.
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace nettest
