/*
 * Drives SessionSocket against loopback servers whose handlers write chosen bytes, stall or hang
 * up. The reading tests compare the results of receiveFrame: Frame hands over a body, Discarded
 * skips one, Broken means the connection was dropped, and Idle means that nothing came or that the
 * socket is not open on this side. The sending tests try sendFrame with a slow reader and with no
 * connection. The last two tests close or replace the socket while another thread is reading from
 * it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "NetFixture.h"
#include "net/SessionSocket.h"

namespace {

using nettest::LoopbackConnection;
using nettest::LoopbackServer;
using Receive = SessionSocket::Receive;

class SessionSocketTest : public nettest::NetFixture {
  protected:
    bool connectTo(SessionSocket& s, const LoopbackServer& server) {
        return s.create() && s.connect("127.0.0.1", static_cast<unsigned>(server.port()));
    }
};

// The first waits for a frame's start (50 ms) may pass before the server wrote.
Receive receiveSoon(SessionSocket& s, SessionSocket::Frame& frame) {
    // Idle is the one result that is tried again; any other ends the loop. With waits of 50 ms, 20
    // tries give the server about a second.
    Receive r = Receive::Idle;
    for (int i = 0; i < 20 && r == Receive::Idle; ++i) r = s.receiveFrame(frame);
    return r;
}

// Four bytes, highest first: 10001 is 0x2711 and goes out as 00 00 27 11.
std::string lengthField(uint32_t n) {
    return {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
}

TEST_F(SessionSocketTest, FrameLengthsAtTheLimits) {
    struct Case {
        uint32_t length;
        Receive result;
        bool stillConnected;
    };
    // Lengths from 1 to 10000 are accepted, but a 6-byte body is read and dropped with the
    // connection kept. Zero and anything above 10000 cost the connection, since the reader can no
    // longer tell where the next frame starts.
    const Case cases[] = {
        {0, Receive::Broken, false},     {1, Receive::Frame, true},
        {6, Receive::Discarded, true},   {10000, Receive::Frame, true},
        {10001, Receive::Broken, false}, {0xFFFFFFFFu, Receive::Broken, false},
    };
    for (const Case& c : cases) {
        // The cap keeps the 0xFFFFFFFF case from building a 4 GB string; the other lengths are
        // below it, so their bodies are sent whole.
        std::string body(std::min<uint32_t>(c.length, 20000), 'b');
        LoopbackServer server([&](LoopbackConnection& conn) {
            conn.write(lengthField(c.length) + body);
            // The server stays open, so a lost connection in this test is the client's own doing.
            conn.waitForClose(2000);
        });
        SessionSocket s;
        ASSERT_TRUE(connectTo(s, server));
        SessionSocket::Frame frame;
        EXPECT_EQ(receiveSoon(s, frame), c.result) << c.length;
        EXPECT_EQ(s.isConnected(), c.stillConnected) << c.length;
        if (c.result == Receive::Frame) {
            ASSERT_EQ(frame.length, c.length);
            EXPECT_EQ(std::string(reinterpret_cast<char*>(frame.bytes.get()), frame.length), body);
            // The buffer is one byte longer than the frame, so this index is valid.
            EXPECT_EQ(frame.bytes[frame.length], 0);  // zero after the body
        }
    }
}

// The 100 ms pauses are longer than the 50 ms wait for a frame's start but shorter than the 300 ms
// piece wait, so the body arrives whole only if the longer wait applies once the frame has begun.
TEST_F(SessionSocketTest, ABodyInPiecesIsJoined) {
    LoopbackServer server([](LoopbackConnection& conn) {
        conn.write(lengthField(9) + "abc");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        conn.write("def");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        conn.write("ghi");
        conn.waitForClose(2000);
    });
    SessionSocket s;
    ASSERT_TRUE(connectTo(s, server));
    SessionSocket::Frame frame;
    ASSERT_EQ(receiveSoon(s, frame), Receive::Frame);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(frame.bytes.get()), frame.length), "abcdefghi");
}

TEST_F(SessionSocketTest, StallsAndLossesInsideAFrameDropTheConnection) {
    struct Case {
        const char* name;
        std::string sent;
        bool closeAfter;
    };
    // Waits are 50 ms for a frame's start and 300 ms for each further piece.
    const Case cases[] = {
        {"body stalls past the piece wait", lengthField(10) + "abc", false},
        {"length field cut short", std::string("\0\0", 2), false},
        {"server closes inside the body", lengthField(10) + "abc", true},
        {"server closes before a frame", "", true},
    };
    for (const Case& c : cases) {
        LoopbackServer server([&](LoopbackConnection& conn) {
            conn.write(c.sent);
            // Returning from the handler ends the connection; waiting here leaves it open and
            // silent, so that the reader's own time-out has to notice.
            if (!c.closeAfter) conn.waitForClose(2000);
        });
        SessionSocket s;
        ASSERT_TRUE(connectTo(s, server));
        SessionSocket::Frame frame;
        EXPECT_EQ(receiveSoon(s, frame), Receive::Broken) << c.name;
        EXPECT_FALSE(frame.bytes) << c.name;  // no padded part-frame
        EXPECT_FALSE(s.isConnected()) << c.name;
    }
}

TEST_F(SessionSocketTest, NothingWithinTheWaitIsIdle) {
    LoopbackServer server([](LoopbackConnection& conn) { conn.waitForClose(2000); });
    SessionSocket s;
    ASSERT_TRUE(connectTo(s, server));
    SessionSocket::Frame frame;
    EXPECT_EQ(s.receiveFrame(frame), Receive::Idle);
    EXPECT_TRUE(s.isConnected());
    // A socket that was never created gives Idle as well, so Idle alone does not show that there
    // is a connection; isConnected tells the two apart.
    SessionSocket unconnected;
    EXPECT_EQ(unconnected.receiveFrame(frame), Receive::Idle);
}

TEST_F(SessionSocketTest, SendFrameWritesLengthAndBodyWhole) {
    std::promise<std::string> received;
    // Large enough that the kernel takes it in several sends while the server is slow.
    const std::string body(4 << 20, 'u');
    LoopbackServer server([&](LoopbackConnection& conn) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The fallback text makes sure the promise is fulfilled even if no frame arrives, so the
        // get below fails the comparison instead of hanging. The 4 MB body also shows that the
        // 10000-byte limit on received frames does not apply to sending.
        received.set_value(conn.readFrame(3000).value_or("none"));
    });
    SessionSocket s;
    ASSERT_TRUE(connectTo(s, server));
    EXPECT_TRUE(s.sendFrame(body));
    // Compared as a bool, so that a mismatch does not print 4 MB of text.
    EXPECT_TRUE(received.get_future().get() == body);
}

TEST_F(SessionSocketTest, SendWithoutAConnectionReportsTheFrameNotWritten) {
    SessionSocket s;
    EXPECT_FALSE(s.sendFrame("http://h:1/p"));
    EXPECT_TRUE(s.errors().has(8));
    // Creating the socket is not enough: without a connect the frame is still refused.
    ASSERT_TRUE(s.create());
    EXPECT_FALSE(s.sendFrame("x"));
}

TEST_F(SessionSocketTest, RefusedConnectFails) {
    SessionSocket s;
    ASSERT_TRUE(s.create());
    EXPECT_FALSE(s.connect("127.0.0.1", static_cast<unsigned>(nettest::closedPort())));
    EXPECT_FALSE(s.isConnected());
    EXPECT_FALSE(s.connect("", 80));
}

TEST_F(SessionSocketTest, ConnectTwiceKeepsTheConnection) {
    LoopbackServer server([](LoopbackConnection& conn) { conn.waitForClose(2000); });
    SessionSocket s;
    ASSERT_TRUE(connectTo(s, server));
    // Connecting again while connected succeeds and leaves the existing connection in use. It
    // takes a create to get a fresh socket, and the connect after that is the server's second
    // connection.
    EXPECT_TRUE(s.connect("127.0.0.1", static_cast<unsigned>(server.port())));
    ASSERT_TRUE(nettest::waitFor([&] { return server.connections() == 1; }));
    EXPECT_TRUE(s.create());
    EXPECT_TRUE(s.connect("127.0.0.1", static_cast<unsigned>(server.port())));
    EXPECT_TRUE(nettest::waitFor([&] { return server.connections() == 2; }));
}

TEST_F(SessionSocketTest, MarkAndCloseWakeAWaitingReader) {
    TransportTimeouts t = transportTimeouts();
    // With waits of 3 s, a reader that returns within 1.5 s was woken by the close and not by its
    // time-out.
    t.frameStartMs = 3000;
    t.framePieceMs = 3000;
    setTransportTimeouts(t);
    for (bool fullClose : {false, true}) {
        // The server sends half a frame, so the reader waits inside the body.
        LoopbackServer server([](LoopbackConnection& conn) {
            conn.write(lengthField(10) + "abc");
            conn.waitForClose(4000);
        });
        SessionSocket s;
        ASSERT_TRUE(connectTo(s, server));
        auto started = std::chrono::steady_clock::now();
        auto reader = std::async(std::launch::async, [&] {
            SessionSocket::Frame frame;
            Receive r = s.receiveFrame(frame);
            return std::make_pair(r, frame.bytes == nullptr);
        });
        // Gives the reader time to take the length and three bytes, so that it is waiting for the
        // other seven when the socket is closed.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (fullClose)
            s.close();
        else
            s.markClosed();
        auto [result, noFrame] = reader.get();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
        EXPECT_EQ(result, Receive::Idle);  // the half frame is dropped, not padded
        EXPECT_TRUE(noFrame);
        SessionSocket::Frame frame;
        EXPECT_EQ(s.receiveFrame(frame), Receive::Idle);  // reads fail at once while closed
    }
}

TEST_F(SessionSocketTest, NewSocketsUnderARunningReaderAreClosedAfterItLetGo) {
    // The receive thread reads on while the send thread replaces the socket (a new host, a
    // re-send); each old socket is closed only once the reader has let go of it.
    TransportTimeouts t = transportTimeouts();
    // Short waits make the reader pick up and let go of the socket many times while it is being
    // replaced.
    t.frameStartMs = 5;
    setTransportTimeouts(t);
    LoopbackServer server([](LoopbackConnection& conn) { conn.waitForClose(3000); });
    SessionSocket s;
    ASSERT_TRUE(connectTo(s, server));
    std::atomic<bool> stop{false};
    std::atomic<int> frames{0};
    std::thread reader([&] {
        while (!stop.load()) {
            SessionSocket::Frame frame;
            if (s.receiveFrame(frame) == Receive::Frame) frames.fetch_add(1);
        }
    });
    // Paced, so that the server's accept queue keeps up.
    constexpr int kSockets = 60;
    // Counts the connection made above, so the loop adds 59 to reach kSockets.
    int connected = 1;
    for (int i = 1; i < kSockets; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        // Odd rounds close the old socket first; even rounds leave it open, so that create has to
        // replace a live one under the reader.
        if (i % 2) s.close();
        connected += connectTo(s, server) ? 1 : 0;
    }
    stop.store(true);
    // The reader uses s, stop and frames by reference, so it has to end before they are checked or
    // destroyed.
    reader.join();
    EXPECT_EQ(connected, kSockets);
    // The server never writes, so a frame here could only come from a mixed-up socket or buffer.
    EXPECT_EQ(frames.load(), 0);
    EXPECT_TRUE(nettest::waitFor([&] { return server.connections() == kSockets; }));
    EXPECT_FALSE(s.errors().has(9));
}

}  // namespace
