/*
 * Checks how the data connection is asked for and how the outcome sets the transport mode. The
 * tests set the connection type, the carrier and a simulated platform state, call connectInternet,
 * then read back transportMode, the recorded message boxes or the last platform request. The
 * fixture resets this shared state around each test, so the cases within one test have to set what
 * they depend on themselves.
 */
#include <gtest/gtest.h>

#include "NetFixture.h"
#include "net/ConnMgrConnection.h"
#include "net/NetConnection.h"
#include "net/PageTimings.h"
#include "platform/Time.h"

namespace {

class ConnMgrTest : public nettest::NetFixture {};

TEST(ConnMgrGuid, ParsesTheRegistryForm) {
    auto g = ConnMgrConnection::parseGuid(kInternetDestination);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->data1, 0x436EF144u);
    EXPECT_EQ(g->data2, 0xB4FB);
    EXPECT_EQ(g->data3, 0x4863);
    const uint8_t tail[8] = {0xA0, 0x41, 0x8F, 0x90, 0x5A, 0x62, 0xC5, 0x72};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(g->data4[i], tail[i]) << i;
    // Lower-case digits have to give the same value as the upper-case form.
    EXPECT_EQ(ConnMgrConnection::parseGuid(u"{436ef144-b4fb-4863-a041-8f905a62c572}"), g);
    // Each text breaks one rule: empty, no braces, a digit short, a digit too many, an underscore
    // for a hyphen, a G among the hex digits, and round brackets for braces.
    for (const char16_t* bad :
         {u"", u"436EF144-B4FB-4863-A041-8F905A62C572", u"{436EF144-B4FB-4863-A041-8F905A62C57}",
          u"{436EF144-B4FB-4863-A041-8F905A62C5722}", u"{436EF144_B4FB-4863-A041-8F905A62C572}",
          u"{436EF14G-B4FB-4863-A041-8F905A62C572}", u"(436EF144-B4FB-4863-A041-8F905A62C572)"})
        EXPECT_FALSE(ConnMgrConnection::parseGuid(bad)) << plat::toUtf8(bad);
}

TEST_F(ConnMgrTest, ConnectionTypeAndCarrierSetTheTransportMode) {
    struct Case {
        const char16_t* type;
        const char16_t* carrier;
        int32_t mode;
        const char16_t* typeAfter;
    };
    // The platform state is the fixture's "ok", so type and carrier decide. The type is compared
    // without regard to case and keeps its spelling; an empty one counts as net and is stored as
    // such. For wap, kCarrierCT gives mode 6 and the other carriers here give 2.
    const Case cases[] = {
        {u"net", kCarrierCM, 1, u"net"},     {u"NET", kCarrierCT, 1, u"NET"},
        {u"", kCarrierCM, 1, u"net"},        {u"wap", kCarrierCM, 2, u"wap"},
        {u"WAP", kCarrierUNI, 2, u"WAP"},    {u"wap", kCarrierCT, 6, u"wap"},
        {u"cmwap", kCarrierCT, 6, u"cmwap"},
    };
    for (const Case& c : cases) {
        setConnectionTypeText(c.type);
        setCarrierName(c.carrier);
        // Cleared so that a mode left by the case before cannot make this one pass.
        transportMode.store(0);
        EXPECT_TRUE(connectInternet()) << plat::toUtf8(c.type);
        EXPECT_EQ(transportMode.load(), c.mode) << plat::toUtf8(c.type);
        EXPECT_EQ(connectionTypeText(), c.typeAfter);
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ConnMgrTest, AKnownAccessPointDecides) {
    struct Case {
        const char* platformMode;
        const char16_t* type;
        const char16_t* carrier;
        int32_t mode;
    };
    // The platform's answer wins over the configured type: "net" with a type of wap gives mode 1,
    // and "wap" with a type of net gives 2 or 6 by carrier.
    const Case cases[] = {
        {"wap", u"net", kCarrierCM, 2},
        {"wap", u"net", kCarrierCT, 6},
        {"net", u"wap", kCarrierCT, 1},
    };
    for (const Case& c : cases) {
        plat::setDataConnectionModeForTest(c.platformMode);
        setConnectionTypeText(c.type);
        setCarrierName(c.carrier);
        EXPECT_TRUE(connectInternet());
        EXPECT_EQ(transportMode.load(), c.mode) << c.platformMode;
    }
}

TEST_F(ConnMgrTest, BreakConnectionSettingChoosesExclusiveOrShared) {
    // 0 asks for an exclusive connection; 1 and 7 both ask for a shared one, so the value is
    // tested for zero rather than matched against 1.
    for (int32_t setting : {0, 1, 7}) {
        breakConnectionMode.store(setting);
        ASSERT_TRUE(connectInternet());
        plat::DataConnectionRequest asked = plat::lastDataConnectionRequest();
        EXPECT_EQ(asked.exclusive, setting == 0) << setting;
        EXPECT_EQ(asked.timeoutMs, 60000);
        EXPECT_EQ(asked.destination, *ConnMgrConnection::parseGuid(kInternetDestination));
    }
}

TEST_F(ConnMgrTest, AFailedConnectShowsTheAccessPointHintEveryTime) {
    plat::setDataConnectionModeForTest("fail");
    // Set to 2, which differs from the fixture's 1, to show that a failed connect leaves the mode
    // alone.
    transportMode.store(2);
    EXPECT_FALSE(connectInternet());
    EXPECT_FALSE(connectInternet());
    EXPECT_EQ(transportMode.load(), 2);
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].text, u"请在\"设置－连接－网络管理\"中，对接入点进行正确的设置。");
    EXPECT_EQ(boxes()[0].caption, u"提示信息");
    EXPECT_FALSE(connMgrConnection().holdsConnection());
}

TEST_F(ConnMgrTest, AHeldConnectionIsReleasedByDeletion) {
    // With "off" the first check reports no connection, so the later true comes from the
    // connection that connect obtained.
    plat::setDataConnectionModeForTest("off");
    EXPECT_FALSE(connMgrConnection().isConnected());
    ASSERT_TRUE(connectInternet());
    EXPECT_TRUE(connMgrConnection().holdsConnection());
    EXPECT_TRUE(connMgrConnection().isConnected());
    // A second connect releases the first handle before asking again.
    ASSERT_TRUE(connMgrConnection().connect(kInternetDestination));
    deleteConnMgrConnection();
    // The accessor is usable again after the deletion and reports no connection.
    EXPECT_FALSE(connMgrConnection().isConnected());
    EXPECT_FALSE(connMgrConnection().connect(u"not a guid"));
}

TEST_F(ConnMgrTest, IsConnectedStampsTheRequestTick) {
    pageTimings().requestTick.store(0);
    pageTimings().receivedTick.store(0);
    NetConnection conn(nullptr);
    uint32_t before = plat::tickCount();
    EXPECT_TRUE(conn.isConnected());
    // The subtraction is unsigned, so it holds across a wrap of the tick counter, while a stamp
    // older than `before` becomes a huge number and fails.
    EXPECT_LT(pageTimings().requestTick.load() - before, 1000u);
    // netTime is the received tick less the request tick, here 25.
    pageTimings().receivedTick.store(pageTimings().requestTick.load() + 25);
    EXPECT_EQ(pageTimings().netTime(), 25);
}

}  // namespace
