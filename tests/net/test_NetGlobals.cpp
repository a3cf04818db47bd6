/*
 * Checks how settings text becomes the request time-out and the gateway address, and which
 * transport mode numbers count as direct or gateway. The time-out and the addresses outlive a
 * test, so the tests that change them put the defaults back at the end.
 */
#include <gtest/gtest.h>

#include <climits>

#include "net/NetGlobals.h"

namespace {

TEST(NetGlobals, WaitTimeSettingSetsTheRequestTimeOut) {
    struct Case {
        const char16_t* setting;
        int32_t expected;
    };
    // The text is read as whole seconds: 2.9 gives 2 s, so 2000 ms. Zero, negative and unreadable
    // text end at 6000, and 99999999 s, too many milliseconds for an int32_t, stops at INT_MAX.
    const Case cases[] = {
        {u"10", 10000}, {u" 3", 3000}, {u"0", 6000},   {u"-4", 6000},
        {u"abc", 6000}, {u"", 6000},   {u"2.9", 2000}, {u"99999999", INT_MAX},
    };
    for (const Case& c : cases) {
        requestTimeoutMs.store(kDefaultRequestTimeoutMs);
        applyWaitTimeSetting(c.setting);
        EXPECT_EQ(requestTimeoutMs.load(), c.expected) << plat::toUtf8(c.setting);
    }
    requestTimeoutMs.store(kDefaultRequestTimeoutMs);
}

TEST(NetGlobals, TransportModeNumbers) {
    for (int m : {1, 3, 5}) EXPECT_TRUE(isDirectMode(m) && !isGatewayMode(m)) << m;
    for (int m : {2, 4, 6}) EXPECT_TRUE(isGatewayMode(m) && !isDirectMode(m)) << m;
    for (int m : {0, 7, -1}) EXPECT_FALSE(isGatewayMode(m) || isDirectMode(m)) << m;
}

TEST(NetGlobals, GatewayComesFromTheCarriersSetting) {
    struct Case {
        const char16_t* carrier;
        bool found;
        const char* host;
        int port;
    };
    // The first setting serves both CM and UNI, the second CT. An address without a port gets 80,
    // and spaces around it are dropped.
    setGatewayAddresses(u"10.0.0.172", u" 127.0.0.1:8080 ");
    const Case cases[] = {
        {kCarrierCM, true, "10.0.0.172", 80},
        {kCarrierUNI, true, "10.0.0.172", 80},
        {kCarrierCT, true, "127.0.0.1", 8080},
        {u"其他", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string host;
        int port = 0;
        EXPECT_EQ(gatewayFor(c.carrier, host, port), c.found) << plat::toUtf8(c.carrier);
        if (c.found) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
        }
    }
    for (const char16_t* bad : {u"", u"1.2.3.4:", u"1.2.3.4:x", u"1.2.3.4:70000", u":80"}) {
        setGatewayAddresses(bad, bad);
        std::string host;
        int port = 0;
        EXPECT_FALSE(gatewayFor(kCarrierCM, host, port)) << plat::toUtf8(bad);
    }
    setGatewayAddresses(kDefaultGatewayCm, kDefaultGatewayCt);
}

}  // namespace
