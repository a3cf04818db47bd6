/*
 * Runs TCP connections over non-blocking descriptors, using poll for the waits so that they can
 * keep to a deadline. Connecting parses or resolves the host, starts the connection, waits for
 * writability and then asks the kernel for the outcome. Sending and receiving try the system call
 * first and wait only when it would block. The descriptor and last error are atomics, which lets
 * shutdown() wake a thread that is waiting in another call. The start-up flag is process-wide
 * state that the Socket methods do not consult.
 */
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/UiThread.h"

namespace plat {
namespace {

std::atomic<bool> startupFailsForTest{false};
std::atomic<bool> started{false};

using Clock = std::chrono::steady_clock;

// Loops take one deadline at the start, so retries do not extend the caller's time-out. Zero or
// negative gives a deadline of now, which makes the wait a single poll.
Clock::time_point deadlineAfter(int timeoutMs) {
    return Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
}

// Rounds up, so 0.4 ms left becomes 1; rounding down would give 0 and report a time-out early. The
// upper clamp fits poll's int argument.
int msUntil(Clock::time_point deadline) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : (left > INT_MAX ? INT_MAX : static_cast<int>(left));
}

bool parseDotted(const std::string& host, in_addr& addr) {
    return inet_pton(AF_INET, host.c_str(), &addr) == 1;
}

}  // namespace

bool socketStartup() {
    const char* env = std::getenv("QD_SOCKET_STARTUP_FAIL");
    bool fails = startupFailsForTest.load() || (env && std::strcmp(env, "1") == 0);
    // Rewritten on each call, so a failed start-up also clears an earlier success.
    started.store(!fails);
    return !fails;
}

void failSocketStartupForTest(bool fail) {
    startupFailsForTest.store(fail);
}

bool socketsStarted() {
    return started.load();
}

Socket::~Socket() {
    close();
}

// The exchange leaves the source at -1, so its destructor does not close the descriptor that moved
// here.
Socket::Socket(Socket&& o) noexcept : fd_(o.fd_.exchange(-1)), lastError_(o.lastError_.load()) {}

Socket& Socket::operator=(Socket&& o) noexcept {
    // Without this test, self-assignment would close the connection it is meant to keep.
    if (this != &o) {
        close();
        fd_ = o.fd_.exchange(-1);
        lastError_.store(o.lastError_.load());
    }
    return *this;
}

// The constant false lets callers record the error and return in one statement.
bool Socket::fail(int error) {
    lastError_.store(error);
    return false;
}

bool Socket::create() {
    close();
    // Non-blocking mode leaves the waiting to poll. Close-on-exec keeps the connection out of
    // programs the process starts, such as the URL launcher's.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return fail(errno);
    fd_ = fd;
    return true;
}

bool Socket::connect(const std::string& host, int port, int timeoutMs) {
    assertMayBlock("a socket connect");
    in_addr addr{};
    if (host.empty() || port < 1 || port > 65535) {
        close();
        return fail(EINVAL);
    }
    // A dotted address skips the resolver. A failed look-up returns empty text, which does not
    // parse either and so ends here.
    if (!parseDotted(host, addr) && !parseDotted(resolveHost(host), addr)) {
        close();
        return fail(EHOSTUNREACH);
    }
    if (!isOpen() && !create()) return false;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(port));
    sa.sin_addr = addr;
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0) return true;
    // An interrupted non-blocking connect goes on in the background, like one in progress.
    if (errno != EINPROGRESS && errno != EINTR) {
        // Saved first because the calls inside close() can overwrite errno.
        int error = errno;
        close();
        return fail(error);
    }
    WaitResult w = waitFor(POLLOUT, timeoutMs);
    // When the wait is Ready this value is provisional: a refused connection also polls as
    // writable, and SO_ERROR then replaces it with ECONNREFUSED, or with 0 on success.
    int error = w == WaitResult::Timeout ? ETIMEDOUT : lastError_.load();
    if (w == WaitResult::Ready) {
        socklen_t len = sizeof error;
        if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &len) != 0) error = errno;
    }
    if (error == 0) return true;
    // Closing comes before fail() so that an error from close() cannot replace the connect error.
    close();
    return fail(error);
}

void Socket::shutdown() {
    int fd = fd_.load();
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

bool Socket::close() {
    // Taking the descriptor out atomically means a second close finds -1 and succeeds. The object
    // counts as closed even if the system call below reports an error.
    int fd = fd_.exchange(-1);
    if (fd < 0) return true;
    ::shutdown(fd, SHUT_RDWR);
    int r = ::close(fd);
    // Linux releases the descriptor even when close is interrupted.
    if (r != 0 && errno != EINTR) return fail(errno);
    return true;
}

WaitResult Socket::waitFor(short events, int timeoutMs) {
    if (fd_ < 0) {
        fail(EBADF);
        return WaitResult::Error;
    }
    auto deadline = deadlineAfter(timeoutMs);
    pollfd p{fd_.load(), events, 0};
    int r;
    // After a signal the remaining time is worked out again, so interruptions do not lengthen the
    // wait.
    while ((r = poll(&p, 1, msUntil(deadline))) < 0 && errno == EINTR) {
    }
    if (r < 0) {
        fail(errno);
        return WaitResult::Error;
    }
    if (r == 0) return WaitResult::Timeout;
    // Tested before the readiness rule below, which would otherwise call an invalid descriptor
    // ready for reading.
    if (p.revents & POLLNVAL) {
        fail(EBADF);
        return WaitResult::Error;
    }
    // For reading, a hang-up or error is "ready": the receive reports the close or error.
    if ((events & POLLIN) || (p.revents & POLLOUT)) return WaitResult::Ready;
    // Here a write wait ended with a hang-up or error and no POLLOUT. EPIPE stands in when the
    // socket has no pending error to give.
    int error = 0;
    socklen_t len = sizeof error;
    getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &len);
    fail(error ? error : EPIPE);
    return WaitResult::Error;
}

WaitResult Socket::waitReadable(int timeoutMs) {
    // With zero or less the poll returns at once, so the assertion is not needed.
    if (timeoutMs > 0) assertMayBlock("a socket wait");
    return waitFor(POLLIN, timeoutMs);
}

WaitResult Socket::waitWritable(int timeoutMs) {
    if (timeoutMs > 0) assertMayBlock("a socket wait");
    return waitFor(POLLOUT, timeoutMs);
}

bool Socket::sendAll(const void* data, size_t len, int timeoutMs) {
    if (timeoutMs > 0) assertMayBlock("a socket send");
    if (fd_ < 0) return fail(EBADF);
    auto deadline = deadlineAfter(timeoutMs);
    const char* p = static_cast<const char*>(data);
    while (len > 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into EPIPE instead of a SIGPIPE, which by
        // default ends the process.
        ssize_t n = ::send(fd_, p, len, MSG_NOSIGNAL);
        if (n > 0) {
            p += n;
            len -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            WaitResult w = waitFor(POLLOUT, msUntil(deadline));
            // Bytes from earlier rounds may already have gone out; the result does not say how
            // many.
            if (w == WaitResult::Timeout) return fail(ETIMEDOUT);
            if (w == WaitResult::Error) return false;
            continue;
        }
        return fail(n < 0 ? errno : EPIPE);
    }
    return true;
}

int Socket::receive(void* buf, size_t len, int timeoutMs) {
    if (timeoutMs > 0) assertMayBlock("a socket receive");
    if (fd_ < 0) return fail(EBADF), -1;
    // A zero-length read would return 0, which callers take to mean that the peer closed.
    if (len == 0) return fail(EINVAL), -1;
    if (len > INT_MAX) len = INT_MAX;
    auto deadline = deadlineAfter(timeoutMs);
    for (;;) {
        // Reading before waiting returns data that is already buffered, even with a time-out of 0.
        ssize_t n = ::recv(fd_, buf, len, 0);
        if (n >= 0) return static_cast<int>(n);
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return fail(errno), -1;
        WaitResult w = waitFor(POLLIN, msUntil(deadline));
        if (w == WaitResult::Timeout) return -2;
        if (w == WaitResult::Error) return -1;
    }
}

// One deadline covers the whole read, and each receive gets what is left of it. On failure, the
// bytes already read are gone from the stream and remain in buf. A len of 0 succeeds without
// touching the socket.
bool Socket::receiveAll(void* buf, size_t len, int timeoutMs) {
    auto deadline = deadlineAfter(timeoutMs);
    char* p = static_cast<char*>(buf);
    size_t got = 0;
    while (got < len) {
        int n = receive(p + got, len - got, msUntil(deadline));
        if (n == 0) return fail(ECONNRESET);
        if (n == -2) return fail(ETIMEDOUT);
        if (n < 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

std::string resolveHost(const std::string& host) {
    if (host.empty()) return {};
    assertMayBlock("a host name look-up");
    addrinfo hints{};
    // IPv4 only, matching the AF_INET sockets made by create().
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0 || !list) return {};
    std::string dotted;
    for (addrinfo* a = list; a && dotted.empty(); a = a->ai_next) {
        if (a->ai_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        auto* sin = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        if (inet_ntop(AF_INET, &sin->sin_addr, text, sizeof text)) dotted = text;
    }
    freeaddrinfo(list);
    return dotted;
}

}  // namespace plat
