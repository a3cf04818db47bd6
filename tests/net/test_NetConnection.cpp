#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "NetFixture.h"
#include "net/NetConnection.h"
#include "platform/CodePage.h"
#include "util/QDException.h"

namespace {

using nettest::LoopbackConnection;
using nettest::LoopbackServer;
using nettest::makeRequest;
using nettest::RecordingListener;
using Call = RecordingListener::Call;

// Answers every request frame with "re:" and the request text, unless told to stay quiet.
class EchoServer {
  public:
    explicit EchoServer(bool answer = true)
        : server_([this, answer](LoopbackConnection& conn) {
              while (auto frame = conn.readFrame(3000)) {
                  {
                      std::lock_guard lock(mutex_);
                      frames_.push_back(*frame);
                  }
                  if (answer) conn.writeFrame("re:" + *frame);
              }
          }) {}

    std::string url(const std::string& path = "/p") const { return server_.url(path); }
    int connections() const { return server_.connections(); }
    std::vector<std::string> frames() {
        std::lock_guard lock(mutex_);
        return frames_;
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> frames_;
    LoopbackServer server_;
};

class NetConnectionTest : public nettest::NetFixture {};

TEST_F(NetConnectionTest, DirectSendFramesTheUrlAndDeliversTheAnswer) {
    EchoServer server;
    RecordingListener listener;
    NetConnection conn(&listener);
    for (int mode : {1, 3, 5}) {
        transportMode.store(mode);
        std::string url = server.url("/股票?pageid=" + std::to_string(mode));
        ASSERT_TRUE(conn.send(makeRequest(url, mode))) << mode;
    }
    ASSERT_TRUE(listener.waitForCalls(3));
    // Each one was outstanding before its frame left (the listener leaves them there).
    for (int mode : {1, 3, 5}) EXPECT_TRUE(pendingRequests().contains(mode)) << mode;
    std::string gbk = plat::wideToMultiByte(plat::CP_GBK, plat::fromUtf8(server.url("/股票")));
    EXPECT_EQ(server.frames().at(0), gbk + "?pageid=1");  // the system code page, no zero
    EXPECT_EQ(listener.calls().at(2), (Call{'d', -1, "re:" + gbk + "?pageid=5"}));
    // One socket for every request to the same host and port.
    EXPECT_EQ(server.connections(), 1);
    NetTraffic traffic = conn.getTraffic();
    EXPECT_EQ(traffic.bytesSent, 3.0 * double(gbk.size() + 9));
    EXPECT_EQ(traffic.bytesReceived, 3.0 * double(gbk.size() + 12));
    conn.resetTraffic();
    EXPECT_EQ(conn.getTraffic().bytesSent, 0.0);
}

TEST_F(NetConnectionTest, AnotherPortOrACloseOpensANewSocket) {
    EchoServer a, b;
    RecordingListener listener;
    NetConnection conn(&listener);
    // Each answer is awaited: a new socket drops what the old one still had in flight.
    ASSERT_TRUE(conn.send(makeRequest(a.url(), 1)));
    ASSERT_TRUE(listener.waitForCalls(1));
    ASSERT_TRUE(conn.send(makeRequest(b.url(), 2)));
    ASSERT_TRUE(listener.waitForCalls(2));
    ASSERT_TRUE(conn.send(makeRequest(b.url(), 3)));
    ASSERT_TRUE(listener.waitForCalls(3));
    conn.close();
    ASSERT_TRUE(conn.send(makeRequest(b.url(), 4)));
    ASSERT_TRUE(listener.waitForCalls(4));
    EXPECT_EQ(a.connections(), 1);
    EXPECT_EQ(b.connections(), 2);
}

TEST_F(NetConnectionTest, FailedConnectReachesTheListenerAndLeavesNothingPending) {
    RecordingListener listener;
    NetConnection conn(&listener);
    const std::string closed = "http://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/p";
    int id = 0;
    for (const std::string& url : {closed, std::string("http://127.0.0.1/noport")}) {
        // Queued at once; the send thread finds out.
        EXPECT_TRUE(conn.send(makeRequest(url, ++id))) << url;
        ASSERT_TRUE(listener.waitForCalls(size_t(id))) << url;
        EXPECT_EQ(listener.calls().back(), (Call{'f', id, {}}));
        EXPECT_TRUE(pendingRequests().empty()) << url;
        EXPECT_EQ(conn.errors().messageFor(10), u"由于网络原因，暂时无法完成连接");
    }
    EXPECT_FALSE(conn.receiveThreadRunning());
}

TEST_F(NetConnectionTest, SendQueuesWhileTheSendThreadConnectsInOrder) {
    // The fixture's connect time-out is 1 s; a port that takes no connection uses it up.
    nettest::StalledPort stalled;
    EchoServer server;
    RecordingListener listener;
    NetConnection conn(&listener);
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(conn.send(makeRequest(stalled.url("/a"), 1)));
    ASSERT_TRUE(conn.send(makeRequest(server.url("/b"), 2)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_TRUE(listener.calls().empty());
    // The second request leaves only after the first one's connect gave up.
    ASSERT_TRUE(listener.waitForCalls(2, 4000));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    std::vector<Call> calls = listener.calls();
    EXPECT_EQ(calls[0], (Call{'f', 1, {}}));
    EXPECT_EQ(calls[1].kind, 'd');
    EXPECT_EQ(conn.errors().messageFor(10), u"由于网络原因，暂时无法完成连接");
    EXPECT_FALSE(pendingRequests().contains(1));
}

TEST_F(NetConnectionTest, NoDataConnectionIsErrorOneWithTheHintOnce) {
    plat::setDataConnectionModeForTest("fail");
    RecordingListener listener;
    NetConnection conn(&listener);
    EXPECT_TRUE(conn.send(makeRequest("http://127.0.0.1:1/p", 1)));
    ASSERT_TRUE(listener.waitForCalls(1));
    EXPECT_EQ(listener.calls()[0], (Call{'f', 1, {}}));
    EXPECT_TRUE(pendingRequests().empty());
    EXPECT_EQ(conn.errors().messageFor(1), u"由于网络原因，暂时无法完成连接");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].caption, u"提示信息");
}

TEST_F(NetConnectionTest, ADownDataConnectionIsBroughtUpBeforeSending) {
    plat::setDataConnectionModeForTest("off");
    EchoServer server;
    RecordingListener listener;
    NetConnection conn(&listener);
    transportMode.store(2);  // connectInternet sets it from the connection type "net"
    ASSERT_TRUE(conn.send(makeRequest(server.url(), 1)));
    ASSERT_TRUE(listener.waitForCalls(1));
    EXPECT_EQ(listener.calls()[0].kind, 'd');
    EXPECT_EQ(transportMode.load(), 1);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(NetConnectionTest, OddAndDiscardedAnswers) {
    // A 6-byte answer never reaches the listener; a zero length puts the stream out of
    // step, so the connection is dropped and the next send connects anew.
    std::atomic<int> served{0};
    LoopbackServer server([&](LoopbackConnection& c) {
        int n = served.fetch_add(1);
        c.readFrame();
        if (n == 0) {
            c.writeFrame("sixsix");
            c.writeFrame("first");
            c.write(std::string(4, '\0') + "junk");
        } else {
            c.writeFrame("second answer");
        }
        c.waitForClose(2000);
    });
    RecordingListener listener;
    NetConnection conn(&listener);
    ASSERT_TRUE(conn.send(makeRequest(server.url("/a"), 1)));
    ASSERT_TRUE(listener.waitForCalls(1));
    ASSERT_TRUE(nettest::waitFor([&] { return conn.getTraffic().bytesReceived > 0; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(conn.send(makeRequest(server.url("/b"), 2)));
    ASSERT_TRUE(listener.waitForCalls(2));
    EXPECT_EQ(listener.calls(),
              (std::vector<Call>{{'d', -1, "first"}, {'d', -1, "second answer"}}));
    EXPECT_EQ(server.connections(), 2);
}

TEST_F(NetConnectionTest, AnswersWhileInactiveAreDelivered) {
    EchoServer server;
    RecordingListener listener;
    NetConnection conn(&listener);
    appActive.store(false);
    ASSERT_TRUE(conn.send(makeRequest(server.url(), 1)));
    EXPECT_TRUE(listener.waitForCalls(1));
}

TEST_F(NetConnectionTest, ARefusedAnswerIsErrorOne) {
    EchoServer server;
    RecordingListener listener;
    listener.accept = 0;
    NetConnection conn(&listener);
    ASSERT_TRUE(conn.send(makeRequest(server.url(), 1)));
    ASSERT_TRUE(listener.waitForCalls(1));
    EXPECT_TRUE(nettest::waitFor([&] { return !conn.errors().messageFor(1).empty(); }));
}

TEST_F(NetConnectionTest, TimeOutResendsOnceThenGivesUpEveryRequest) {
    requestTimeoutMs.store(200);
    EchoServer server(false);
    RecordingListener listener;
    NetConnection conn(&listener);
    // As the engine does: a new id, the old one out of the table, close, send again.
    listener.resend = [&](const NetRequest& r) {
        pendingRequests().erase(r.requestId);
        NetRequest again = r;
        again.requestId += 100;
        again.resent = true;
        conn.close();
        conn.send(again);
    };
    ASSERT_TRUE(conn.send(makeRequest(server.url("/1"), 1)));
    ASSERT_TRUE(conn.send(makeRequest(server.url("/2"), 2)));
    ASSERT_TRUE(listener.waitForCalls(4, 2500));
    EXPECT_EQ(listener.calls(),
              (std::vector<Call>{{'r', 1, {}}, {'r', 2, {}}, {'t', 101, {}}, {'t', 102, {}}}));
    EXPECT_TRUE(pendingRequests().empty());
    EXPECT_EQ(server.frames().size(), 4u);
}

TEST_F(NetConnectionTest, ARequestLeftInPlaceByTheListenerStillEnds) {
    // A listener that neither re-sends nor removes: one re-send call, then one give-up
    // that takes the request out, so the scan does not fire forever.
    requestTimeoutMs.store(100);
    EchoServer server(false);
    RecordingListener listener;
    listener.removeOnTimeout = false;
    NetConnection conn(&listener);
    ASSERT_TRUE(conn.send(makeRequest(server.url(), 7)));
    ASSERT_TRUE(listener.waitForCalls(2, 2000));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(listener.calls(), (std::vector<Call>{{'r', 7, {}}, {'t', 7, {}}}));
    EXPECT_TRUE(pendingRequests().empty());
}

TEST_F(NetConnectionTest, AFrameThatCouldNotBeWrittenWaitsForItsTimeOut) {
    requestTimeoutMs.store(150);
    TransportTimeouts t = transportTimeouts();
    t.frameSendMs = 100;
    setTransportTimeouts(t);
    // A server that never reads, with a small receive buffer: a frame larger than the
    // sender's buffer cannot leave.
    std::atomic<bool> done{false};
    LoopbackServer server(
        [&](LoopbackConnection&) { nettest::waitFor([&] { return done.load(); }); });
    RecordingListener listener;
    NetConnection conn(&listener);
    NetRequest r = makeRequest(server.url("/"), 3);
    r.url += std::u16string(5 << 20, u'q');
    r.resent = true;  // no re-send: the first time-out gives up
    EXPECT_TRUE(conn.send(r));
    // The send thread converts 5 MB first, slowly in the sanitizer builds.
    ASSERT_TRUE(listener.waitForCalls(1, 10000));
    EXPECT_EQ(listener.calls()[0], (Call{'t', 3, {}}));
    // The time-out is handled when it falls due, which under load can come before the
    // write's own time-out ends; the write's failure is recorded in any case.
    EXPECT_TRUE(
        nettest::waitFor([&] { return conn.socketErrors().messages().count(8) > 0; }, 10000));
    done.store(true);
}

TEST_F(NetConnectionTest, DeletingStopsTheReceiveThreadPromptly) {
    EchoServer server;
    RecordingListener listener;
    auto conn = std::make_unique<NetConnection>(&listener);
    ASSERT_TRUE(conn->send(makeRequest(server.url(), 1)));
    ASSERT_TRUE(listener.waitForCalls(1));
    EXPECT_TRUE(conn->receiveThreadRunning());
    auto started = std::chrono::steady_clock::now();
    conn->stopReceiveThread();
    EXPECT_FALSE(conn->receiveThreadRunning());
    conn.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
}

TEST_F(NetConnectionTest, AnUnknownTransportModeSendsNothing) {
    RecordingListener listener;
    NetConnection conn(&listener);
    transportMode.store(7);
    EXPECT_TRUE(conn.send(makeRequest("http://127.0.0.1:1/p", 1)));
    ASSERT_TRUE(listener.waitForCalls(1));
    EXPECT_EQ(listener.calls()[0], (Call{'f', 1, {}}));
    EXPECT_TRUE(pendingRequests().empty());
}

}  // namespace
