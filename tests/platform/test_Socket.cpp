/*
 * Checks plat::Socket over real loopback connections: start-up, connecting, name lookup, timed
 * reads and writes, and closing from either end. Listener plays the server on a port the kernel
 * picks. SocketTest connects a client to it and keeps the accepted end as a plain descriptor, so
 * that only one side of the traffic is the code under test. Where a call has to wait for the other
 * side, a second thread plays that part and is joined before the data it shares is compared.
 * Failures are judged by lastError(), read after the failing call as an errno value.
 */
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// A loopback listener for the test's side of the connection (plain blocking descriptors).
class Listener {
  public:
    explicit Listener(int rcvBuf = 0, int backlog = 8) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // Set before listen because accepted connections take over the listener's buffer size, and
        // the window offered to the client depends on it.
        if (rcvBuf > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &rcvBuf, sizeof rcvBuf);
        // The zeroed sin_port asks the kernel for a free port, so parallel runs do not clash.
        // getsockname reads the chosen number back.
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        listen(fd_, backlog);
        socklen_t len = sizeof sa;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len);
        port_ = ntohs(sa.sin_port);
    }
    ~Listener() {
        closePeer();
        if (fd_ >= 0) close(fd_);
    }
    int port() const { return port_; }
    // Accepts one connection (waiting at most 5 s); the peer descriptor or -1.
    int accept() {
        // The time limit turns a connection that never comes into a failed test instead of a hang.
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 5000) != 1) return -1;
        // The descriptor stays owned by the Listener; callers must not close it themselves. Only
        // the latest one is remembered, so close a peer before accepting another.
        peer_ = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        return peer_;
    }
    void closePeer() {
        if (peer_ >= 0) close(peer_);
        // Forgetting the number keeps the destructor from closing it again, when it may already
        // belong to another file.
        peer_ = -1;
    }
    // port_ is kept, so a test can still aim at a port that nobody listens on any more.
    void closeListener() {
        close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
    int peer_ = -1;
    int port_ = 0;
};

// ASSERT_EQ leaves only this helper, not the calling test. The messages are a few bytes long, so
// one send is expected to take them whole.
void sendRaw(int fd, const std::string& bytes) {
    ASSERT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
}

class SocketTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Connect can finish before accept is called because the kernel completes it in the listen
        // queue, so one thread is enough for both.
        ASSERT_TRUE(client.connect("127.0.0.1", server.port(), 2000)) << client.lastError();
        peer = server.accept();
        ASSERT_GE(peer, 0);
    }
    Listener server;
    plat::Socket client;
    // A copy of the descriptor that server owns, no longer usable after server.closePeer().
    int peer = -1;
};

TEST(SocketStartup, CanBeMadeToFail) {
    // Removes a value inherited from the environment, which would otherwise decide the first
    // check.
    unsetenv("QD_SOCKET_STARTUP_FAIL");
    EXPECT_TRUE(plat::socketStartup());
    EXPECT_TRUE(plat::socketsStarted());
    // There are two ways to force the failure: this switch and the environment variable. The
    // switch is cleared again before the variable is tried, so each is tested alone.
    plat::failSocketStartupForTest(true);
    EXPECT_FALSE(plat::socketStartup());
    EXPECT_FALSE(plat::socketsStarted());
    plat::failSocketStartupForTest(false);
    setenv("QD_SOCKET_STARTUP_FAIL", "1", 1);
    EXPECT_FALSE(plat::socketStartup());
    // The value counts, not just the presence of the variable: "0" means do not fail.
    setenv("QD_SOCKET_STARTUP_FAIL", "0", 1);
    EXPECT_TRUE(plat::socketStartup());
    unsetenv("QD_SOCKET_STARTUP_FAIL");
}

TEST(SocketConnect, FailuresCloseTheSocketAndSayWhy) {
    // Opening and closing a listener yields a port that was free a moment ago, so connecting to it
    // is refused.
    Listener gone;
    int port = gone.port();
    gone.closeListener();
    struct Case {
        std::string host;
        int port;
        int error;
    };
    // An empty host and ports outside 1 to 65535 give EINVAL, while a name that cannot be resolved
    // gives EHOSTUNREACH.
    const Case cases[] = {
        {"127.0.0.1", port, ECONNREFUSED},
        {"no-such-host.invalid", 80, EHOSTUNREACH},
        {"", 80, EINVAL},
        {"127.0.0.1", 0, EINVAL},
        {"127.0.0.1", 65536, EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host + ":" + std::to_string(c.port));
        plat::Socket s;
        EXPECT_FALSE(s.connect(c.host, c.port, 2000));
        EXPECT_EQ(s.lastError(), c.error);
        EXPECT_FALSE(s.isOpen());
    }
}

TEST(SocketConnect, ByNameAndAfterCreate) {
    Listener server;
    plat::Socket s;
    // connect must also work on a socket already opened by create.
    ASSERT_TRUE(s.create());
    EXPECT_TRUE(s.isOpen());
    ASSERT_TRUE(s.connect("localhost", server.port(), 2000)) << s.lastError();
    EXPECT_GE(server.accept(), 0);
    EXPECT_TRUE(s.close());
    EXPECT_FALSE(s.isOpen());
    EXPECT_TRUE(s.close());  // closing twice is harmless
}

TEST(SocketConnect, TimesOutWhenThePeerNeverAnswers) {
    // A listener that never accepts, with its queue already full, drops further SYNs.
    Listener server(0, 0);
    std::vector<plat::Socket> fill(3);
    // The results are ignored, since some of these may time out themselves. The vector keeps the
    // sockets open so that they go on filling the queue.
    for (auto& s : fill) s.connect("127.0.0.1", server.port(), 100);
    plat::Socket s;
    auto start = std::chrono::steady_clock::now();
    bool connected = s.connect("127.0.0.1", server.port(), 150);
    if (connected) GTEST_SKIP() << "the host's TCP stack accepted beyond the backlog";
    EXPECT_EQ(s.lastError(), ETIMEDOUT);
    // A loose upper bound for slow machines. It only has to show that the 150 ms limit was used
    // and not the system's own, much longer one.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(SocketResolve, DottedTextOrEmpty) {
    EXPECT_EQ(plat::resolveHost("127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(plat::resolveHost("localhost"), "127.0.0.1");
    EXPECT_EQ(plat::resolveHost(""), "");
    EXPECT_EQ(plat::resolveHost("no-such-host.invalid"), "");
}

TEST_F(SocketTest, FrameArrivingInPiecesIsJoined) {
    std::thread writer([this] {
        // The length is given because the text holds zero bytes. The header is the number 5 in
        // four bytes, highest byte first, so only header[3] is not zero.
        sendRaw(peer, std::string("\x00\x00\x00\x05", 4));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        sendRaw(peer, "he");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        sendRaw(peer, "llo");
    });
    unsigned char header[4];
    ASSERT_TRUE(client.receiveAll(header, 4, 2000));
    EXPECT_EQ(header[3], 5);
    char body[6] = {};
    // The body comes as two and then three bytes, so receiveAll has to keep reading past the first
    // piece. The sixth byte of the array stays zero and ends the string.
    ASSERT_TRUE(client.receiveAll(body, 5, 2000));
    EXPECT_STREQ(body, "hello");
    writer.join();
}

TEST_F(SocketTest, TimeOutsAndPeerClose) {
    char buf[16];
    EXPECT_EQ(client.waitReadable(10), plat::WaitResult::Timeout);
    // receive tells its outcomes apart by value: -2 for a time-out, 0 for a closed peer, -1 for an
    // error, otherwise the number of bytes.
    EXPECT_EQ(client.receive(buf, sizeof buf, 10), -2);
    EXPECT_EQ(client.waitWritable(10), plat::WaitResult::Ready);

    sendRaw(peer, "abc");
    EXPECT_EQ(client.waitReadable(2000), plat::WaitResult::Ready);
    EXPECT_FALSE(client.receiveAll(buf, 5, 50));  // three of five bytes, then nothing
    EXPECT_EQ(client.lastError(), ETIMEDOUT);

    sendRaw(peer, "de");
    server.closePeer();
    // Gets "de" only: the failed receiveAll has used up "abc". Bytes sent before the close are
    // still delivered, and the end is reported afterwards.
    EXPECT_EQ(client.receive(buf, sizeof buf, 2000), 2);
    EXPECT_EQ(client.receive(buf, sizeof buf, 2000), 0);  // closed
    // The end of the stream is a failure here, reported as ECONNRESET, because the byte asked for
    // can no longer come.
    EXPECT_FALSE(client.receiveAll(buf, 1, 2000));
    EXPECT_EQ(client.lastError(), ECONNRESET);
}

TEST_F(SocketTest, LargeSendContinuesUntilAllIsSent) {
    std::string data(4 << 20, '\0');
    // 131 * i repeats every 256 bytes, and i >> 12 adds one more every 4096. Byte 0 is 0 and byte
    // 4096 is 1, so a lost or swapped 4 KiB block shows up.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 131 + (i >> 12));
    std::string got;
    std::thread reader([&] {
        char buf[65536];
        while (got.size() < data.size()) {
            ssize_t n = recv(peer, buf, sizeof buf, 0);
            if (n <= 0) break;
            got.append(buf, size_t(n));
        }
    });
    EXPECT_TRUE(client.sendAll(data.data(), data.size(), 10000)) << client.lastError();
    reader.join();
    // Not EXPECT_EQ, which would print both 4 MiB strings on a mismatch.
    EXPECT_TRUE(got == data);
}

TEST(SocketSend, TimesOutWhenThePeerDoesNotRead) {
    Listener server(4096);
    plat::Socket client;
    ASSERT_TRUE(client.connect("127.0.0.1", server.port(), 2000));
    ASSERT_GE(server.accept(), 0);
    // 64 MiB is meant to exceed what both kernels' buffers hold, so sendAll must run into its
    // limit while the peer reads nothing.
    std::string data(64 << 20, 'x');
    EXPECT_FALSE(client.sendAll(data.data(), data.size(), 100));
    EXPECT_EQ(client.lastError(), ETIMEDOUT);
}

TEST_F(SocketTest, SendToAClosedPeerFailsWithoutASignal) {
    server.closePeer();
    bool failed = false;
    // The first sends can succeed, because the kernel takes the bytes before the peer's reset
    // arrives. An unhandled SIGPIPE would end the whole test program here.
    for (int i = 0; i < 100 && !failed; ++i) {
        failed = !client.sendAll("frame", 5, 1000);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(failed);
    EXPECT_TRUE(client.lastError() == EPIPE || client.lastError() == ECONNRESET)
        << client.lastError();
}

TEST_F(SocketTest, ShutdownEndsAWaitOnAnotherThread) {
    // 99 cannot come from receive, whose buffer holds 8 bytes, so it would show that no result was
    // stored.
    std::atomic<int> result{99};
    std::thread reader([&] {
        char buf[8];
        result = client.receive(buf, sizeof buf, 20000);
    });
    // Gives the reader time to be inside its wait before the shutdown.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    auto start = std::chrono::steady_clock::now();
    client.shutdown();
    reader.join();
    EXPECT_EQ(result.load(), 0);
    // Well under the reader's own 20 s limit, so it was the shutdown that ended the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(SocketTest, ClosedAndMovedSockets) {
    plat::Socket moved(std::move(client));
    EXPECT_FALSE(client.isOpen());
    EXPECT_TRUE(moved.isOpen());
    sendRaw(peer, "x");
    char c = 0;
    EXPECT_EQ(moved.receive(&c, 1, 2000), 1);
    EXPECT_EQ(c, 'x');

    char buf[4];
    // A moved-from socket behaves like a closed one: calls fail with EBADF and leave the
    // connection now held by moved alone.
    EXPECT_EQ(client.receive(buf, sizeof buf, 10), -1);
    EXPECT_EQ(client.lastError(), EBADF);
    EXPECT_FALSE(client.sendAll("a", 1, 10));
    EXPECT_EQ(client.waitReadable(10), plat::WaitResult::Error);
    // A zero length is refused, since a result of 0 would look like a closed peer.
    EXPECT_EQ(moved.receive(buf, 0, 10), -1);
    EXPECT_EQ(moved.lastError(), EINVAL);
}

}  // namespace
