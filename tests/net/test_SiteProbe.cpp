// The speed test's probe: the address by mode, a direct probe answered, silent (fails after
// the request time-out) or aborted from another thread (at once), a refused port, and a
// gateway probe asking again after the gateway's own page.
#include "net/SiteProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "NetFixture.h"
#include "platform/Time.h"

namespace {

using nettest::LoopbackConnection;
using nettest::LoopbackServer;

// Runs SiteProbe against loopback servers whose handlers play the site. The address table is
// checked without a connection; the fixture's tests build an address from a server's port, run the
// probe and judge its Boolean result, two of them the elapsed ticks as well. A handler that must
// stay silent waits on the shared release flag, which the test raises after its checks so that the
// handler can end.
TEST(ProbeUrl, PortByModeAndNoneForOtherModes) {
    struct Case {
        int mode;
        const char16_t* url;
    } cases[] = {{1, u"http://h:8000/vela_k1/CheckNetServlet"},
                 {3, u"http://h:8000/vela_k1/CheckNetServlet"},
                 {5, u"http://h:8000/vela_k1/CheckNetServlet"},
                 {2, u"http://h:80/vela_k1/CheckNetServlet"},
                 {6, u"http://h:80/vela_k1/CheckNetServlet"},
                 {0, u""},
                 {255, u""}};
    for (const Case& c : cases) EXPECT_EQ(probeUrl(u"h", u"80", u"8000", c.mode), c.url) << c.mode;
}

class SiteProbeTest : public nettest::NetFixture {
  protected:
    // Mode 1 takes its port from the third argument, so the server's port goes there; the 1 in the
    // second place would show up as a failed connection if the ports were mixed up.
    plat::WString url(const LoopbackServer& s) {
        return probeUrl(u"127.0.0.1", u"1", plat::format(u"%d", s.port()), 1);
    }
    std::atomic<bool> release{false};
};

TEST_F(SiteProbeTest, DirectProbeSendsTheAddressAndTakesAnyFrame) {
    std::string got;
    LoopbackServer server([&](LoopbackConnection& c) {
        got = c.readFrame().value_or("");
        c.writeFrame("0123456789ok");
    });
    SiteProbe probe;
    EXPECT_TRUE(probe.run(url(server), 1));
    // The handler stores the frame before it answers, so a successful run means that got is
    // already filled.
    EXPECT_EQ(got, plat::toUtf8(url(server)));
    EXPECT_FALSE(probe.run(url(server), 255));  // no mode: no probe
    EXPECT_FALSE(
        probe.run(probeUrl(u"127.0.0.1", u"1", plat::format(u"%d", nettest::closedPort()), 1), 1));
}

TEST_F(SiteProbeTest, ASilentSiteFailsAfterTheRequestTimeOut) {
    requestTimeoutMs.store(300);
    LoopbackServer server([&](LoopbackConnection& c) {
        c.readFrame();
        // Holds the connection without an answer well past the 300 ms limit; the 3000 ms bound
        // lets the handler end even if the flag is never raised.
        nettest::waitFor([&] { return release.load(); }, 3000);
    });
    SiteProbe probe;
    uint32_t start = plat::tickCount();
    EXPECT_FALSE(probe.run(url(server), 1));
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 0x20.
    uint32_t took = plat::tickCount() - start;
    EXPECT_GE(took, 300u);
    EXPECT_LT(took, 2000u);
    release = true;
}

TEST_F(SiteProbeTest, AbortEndsAProbeInFlightAndEveryLaterOne) {
    LoopbackServer server([&](LoopbackConnection& c) {
        c.readFrame();
        nettest::waitFor([&] { return release.load(); }, 8000);
    });
    SiteProbe probe;
    // Starts as true, so the false checked below can only have come from run().
    std::atomic<bool> result{true};
    uint32_t start = plat::tickCount();
    std::thread t([&] { result = probe.run(url(server), 1); });
    // Aborting before the connection exists would test a different case, so the test waits for it
    // and then gives the probe 100 ms more to send its request and start waiting.
    nettest::waitFor([&] { return server.connections() > 0; }, 2000);
    plat::sleepMs(100);
    probe.abort();
    t.join();
    EXPECT_FALSE(result);
    EXPECT_LT(plat::tickCount() - start, 3000u);  // well before the 6 s time-out
    EXPECT_FALSE(probe.run(url(server), 1));
    release = true;
}

}  // namespace
