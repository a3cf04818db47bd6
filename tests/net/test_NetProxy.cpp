#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "NetFixture.h"
#include "net/HttpClient.h"
#include "net/NetConnection.h"

namespace {

using nettest::LoopbackConnection;
using nettest::LoopbackServer;
using nettest::makeRequest;
using nettest::RecordingListener;
using Call = RecordingListener::Call;

std::string response(const std::string& status, const std::string& type, const std::string& body,
                     const std::string& length = "") {
    return "HTTP/1.0 " + status + "\r\nContent-Type: " + type +
           "\r\nContent-Length: " + (length.empty() ? std::to_string(body.size()) : length) +
           "\r\n\r\n" + body;
}

// A WAP gateway: records each request head and answers the n-th GET with answers[n]
// (the last one repeats). An answer starting with kStall is written without it and the
// connection then kept open, silent, until the test ends.
constexpr std::string_view kStall = "STALL:";

class Gateway {
  public:
    explicit Gateway(std::vector<std::string> answers)
        : answers_(std::move(answers)), server_([this](LoopbackConnection& c) { serve(c); }) {
        setGatewayAddresses(plat::fromUtf8("127.0.0.1:" + std::to_string(server_.port())),
                            plat::fromUtf8("127.0.0.1:" + std::to_string(server_.port())));
    }
    ~Gateway() { done_.store(true); }

    std::vector<std::string> heads() {
        std::lock_guard lock(mutex_);
        return heads_;
    }
    std::atomic<bool>& done() { return done_; }

  private:
    void serve(LoopbackConnection& c) {
        auto head = c.readHttpHead();
        if (!head) return;
        std::string answer;
        {
            std::lock_guard lock(mutex_);
            heads_.push_back(*head);
            answer = answers_[std::min(heads_.size(), answers_.size()) - 1];
        }
        bool stall = answer.rfind(kStall, 0) == 0;
        c.write(stall ? answer.substr(kStall.size()) : answer);
        if (stall) nettest::waitFor([this] { return done_.load(); }, 3000);
    }

    std::atomic<bool> done_{false};
    std::mutex mutex_;
    std::vector<std::string> answers_;
    std::vector<std::string> heads_;
    LoopbackServer server_;
};

class NetProxyTest : public nettest::NetFixture {
  protected:
    void SetUp() override {
        NetFixture::SetUp();
        transportMode.store(2);
    }
};

TEST_F(NetProxyTest, GetGoesToTheGatewayNamingTheServer) {
    Gateway gateway({response("200 OK", "application/octet-stream", "frame-bytes")});
    RecordingListener listener;
    NetConnection conn(&listener);
    ASSERT_TRUE(conn.send(makeRequest("http://S:8080/a/b?x=1", 9)));
    ASSERT_TRUE(listener.waitForCalls(1));
    EXPECT_EQ(listener.calls()[0], (Call{'d', -1, "frame-bytes"}));
    // The request is in the table when its body is handed over, for the router to find.
    EXPECT_EQ(listener.tableSizeAtData(), 1u);
    ASSERT_EQ(gateway.heads().size(), 1u);
    const std::string head = gateway.heads()[0];
    EXPECT_EQ(head.rfind("GET /a/b?x=1 HTTP/1.0\r\nHost: S:8080\r\nX-Online-Host: S:8080\r\n", 0),
              0u);
    EXPECT_NE(head.find("\r\nUser-Agent: Tamix/5.1.65/WAP1.2 "), std::string::npos);
    EXPECT_TRUE(nettest::waitFor([&] { return conn.getTraffic().bytesReceived > 0; }));
    EXPECT_EQ(conn.getTraffic().bytesSent, double(head.size()));
    // Nothing took the request, so the worker gives it up next: the listener must outlive it.
    listener.waitForCalls(2);
}

TEST_F(NetProxyTest, ModeFourIsTheGatewayToo) {
    transportMode.store(4);
    Gateway gateway({response("200 OK", "a/b", "x")});
    RecordingListener listener;
    NetConnection conn(&listener);
    ASSERT_TRUE(conn.send(makeRequest("http://S:1/p", 1)));
    ASSERT_TRUE(listener.waitForCalls(1));
    EXPECT_EQ(gateway.heads().size(), 1u);
    // Nothing took the request, so the worker gives it up next: the listener must outlive it.
    listener.waitForCalls(2);
}

TEST_F(NetProxyTest, FailedGetsAreGivenUpAtOnce) {
    struct Case {
        const char* name;
        std::string answer;
    };
    const Case cases[] = {
        {"404", response("404 Not Found", "text/html", "gone")},
        {"no length", "HTTP/1.0 200 OK\r\nContent-Type: a/b\r\n\r\nbody"},
        {"empty body", response("200 OK", "a/b", "")},
        {"body shorter than announced", response("200 OK", "a/b", "abc", "10")},
        {"length over the limit",
         response("200 OK", "a/b", "abc", std::to_string(HttpResponse::kMaxContentLength + 1))},
        {"stalled body", std::string(kStall) + response("200 OK", "a/b", "abc", "10")},
        {"no answer", std::string(kStall)},
    };
    // A silent gateway is given up after 5 waits for the head.
    TransportTimeouts t = transportTimeouts();
    t.httpWaitMs = 100;
    setTransportTimeouts(t);
    for (const Case& c : cases) {
        Gateway gateway({c.answer});
        RecordingListener listener;
        NetConnection conn(&listener);
        ASSERT_TRUE(conn.send(makeRequest("http://S:80/p", 5))) << c.name;
        ASSERT_TRUE(listener.waitForCalls(1)) << c.name;
        EXPECT_EQ(listener.calls(), (std::vector<Call>{{'t', 5, {}}})) << c.name;
        EXPECT_TRUE(pendingRequests().empty()) << c.name;
        gateway.done().store(true);
    }
}

TEST_F(NetProxyTest, AGatewayPageLeadsToExactlyOneMoreGet) {
    Gateway gateway({response("200 OK", "text/VND.WAP.WML; charset=utf-8", "<wml/>"),
                     response("200 OK", "text/vnd.wap.wml", "real")});
    RecordingListener listener;
    listener.takeOnData = true;
    NetConnection conn(&listener);
    ASSERT_TRUE(conn.send(makeRequest("http://S:80/p", 1)));
    ASSERT_TRUE(listener.waitForCalls(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(listener.calls(), (std::vector<Call>{{'d', -1, "real"}}));
    EXPECT_EQ(gateway.heads().size(), 2u);
}

TEST_F(NetProxyTest, AFailedSecondGetIsResentUnlessAlreadyResent) {
    for (bool resent : {false, true}) {
        Gateway gateway(
            {response("200 OK", "text/vnd.wap.wml", "<wml/>"), response("500 Error", "a/b", "x")});
        RecordingListener listener;
        NetConnection conn(&listener);
        NetRequest r = makeRequest("http://S:80/p", 4);
        r.resent = resent;
        ASSERT_TRUE(conn.send(r));
        ASSERT_TRUE(listener.waitForCalls(1));
        EXPECT_EQ(listener.calls()[0].kind, resent ? 't' : 'r');
    }
}

TEST_F(NetProxyTest, ARefusedBodyIsATimeOut) {
    Gateway gateway({response("200 OK", "a/b", "x")});
    RecordingListener listener;
    listener.accept = 0;
    NetConnection conn(&listener);
    ASSERT_TRUE(conn.send(makeRequest("http://S:80/p", 2)));
    ASSERT_TRUE(listener.waitForCalls(2));
    EXPECT_EQ(listener.calls()[1], (Call{'t', 2, {}}));
}

// The gateway's answer is the request's only one: an answer that the listener took but
// that served no request (too short to be a frame, say) gives it up too, while one that
// served it does not.
TEST_F(NetProxyTest, AnAnswerThatServedNoRequestIsATimeOut) {
    for (bool served : {false, true}) {
        Gateway gateway({response("200 OK", "a/b", "short")});
        RecordingListener listener;
        listener.takeOnData = served;
        NetConnection conn(&listener);
        ASSERT_TRUE(conn.send(makeRequest("http://S:80/p", 6)));
        ASSERT_TRUE(listener.waitForCalls(served ? 1 : 2));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::vector<Call> expected = {{'d', -1, "short"}};
        if (!served) expected.push_back({'t', 6, {}});
        EXPECT_EQ(listener.calls(), expected) << served;
        EXPECT_TRUE(pendingRequests().empty());
    }
}

// A gateway that takes the request and holds the head is given up when the request time-out
// has passed, not after the waits of a slow gateway (five of 100 s).
TEST_F(NetProxyTest, AHeldHeadIsGivenUpAfterTheRequestTimeOut) {
    requestTimeoutMs.store(300);
    Gateway gateway({std::string(kStall)});
    RecordingListener listener;
    NetConnection conn(&listener);
    ASSERT_TRUE(conn.send(makeRequest("http://S:80/p", 7)));
    ASSERT_TRUE(listener.waitForCalls(1, 5000));
    EXPECT_EQ(listener.calls(), (std::vector<Call>{{'t', 7, {}}}));
    EXPECT_TRUE(pendingRequests().empty());
    gateway.done().store(true);
}

TEST_F(NetProxyTest, ACarrierWithoutAGatewayCannotConnect) {
    Gateway gateway({response("200 OK", "a/b", "x")});
    setCarrierName(u"其他运营商");
    RecordingListener listener;
    NetConnection conn(&listener);
    ASSERT_TRUE(conn.send(makeRequest("http://S:80/p", 3)));
    ASSERT_TRUE(listener.waitForCalls(1));
    EXPECT_EQ(listener.calls()[0], (Call{'t', 3, {}}));
    EXPECT_TRUE(gateway.heads().empty());
}

TEST_F(NetProxyTest, HttpGetForTheSpeedTest) {
    Gateway gateway({response("200 OK", "text/plain", "pong")});
    RecordingListener listener;
    NetConnection conn(&listener);
    std::vector<uint8_t> body;
    std::string type;
    ASSERT_TRUE(conn.httpGet(u"http://S:80/vela_k1/CheckNetServlet", body, type));
    EXPECT_EQ(std::string(body.begin(), body.end()), "pong");
    EXPECT_EQ(type, "text/plain");
    // A path too long for the request head is refused before connecting.
    EXPECT_FALSE(conn.httpGet(u"http://S:80/" + std::u16string(2000, u'p'), body, type));
    EXPECT_EQ(gateway.heads().size(), 1u);
}

}  // namespace
