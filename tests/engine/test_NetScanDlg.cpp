// The speed-test dialog: the current site's line first, lines mapped back to the sites of
// the list, and closing the dialog while a probe waits on a silent site, which returns at
// once and leaves nothing running against the dialog.
#include "engine/speedtest/NetScanDlg.h"

#include <gtest/gtest.h>

#include "ProbePorts.h"
#include "ShellFixture.h"
#include "net/NetGlobals.h"
#include "platform/Time.h"
#include "platform/UiThread.h"

namespace {

using shelltest::SilentPort;

SiteList threeSites(const plat::WString& port) {
    SiteList list;
    const plat::WString a = u"127.0.0.1:1:" + port + u":甲:", b = u"127.0.0.1:1:" + port + u":乙:",
                        c = u"127.0.0.1:1:" + port + u":丙:";
    list.load(a, a + u"," + b + u"," + c, u"", u"", 0);
    return list;
}

class NetScanDlgTest : public shelltest::ShellTest {};

TEST_F(NetScanDlgTest, TheCurrentSiteComesFirstAndLinesMapBackToTheList) {
    SiteList list = threeSites(u"9");
    SiteEntry current = list.siteAt(1), dflt = list.siteAt(2);
    NetScanDlg dlg;
    dlg.init(dflt, current, list, SpeedTestContext{});
    EXPECT_EQ(dlg.siteLines(),
              (std::vector<plat::WString>{u"当前站点( 乙 )：等待测速", u"主站( 甲 )：等待测速",
                                          u"主站( 丙 )：等待测速"}));
    EXPECT_EQ(dlg.siteIndexOfLine(0), 1);
    EXPECT_EQ(dlg.siteIndexOfLine(1), 0);  // the first site of the list
    EXPECT_EQ(dlg.siteIndexOfLine(2), 2);  // the third
}

TEST_F(NetScanDlgTest, ClosingWhileAProbeWaitsReturnsAtOnce) {
    SilentPort silent;
    transportMode = 1;
    SiteList list = threeSites(plat::format(u"%d", silent.port));
    auto dlg = std::make_unique<NetScanDlg>();
    dlg->init(list.siteAt(0), list.siteAt(0), list, SpeedTestContext{});
    feedKey(plat::VK_RIGHT), feedKey(plat::VK_RIGHT), feedKey(plat::VK_RETURN);  // "测速"
    feed(plat::InputEvent{plat::InputEvent::Kind::KeyDown, plat::VK_ESCAPE, 1, 0});
    const uint32_t start = plat::tickCount();
    // The escape's release comes once the test runs.
    bool wasTesting = false;
    plat::post([&] {
        wasTesting = dlg->testing();
        feed(plat::InputEvent{plat::InputEvent::Kind::KeyUp, plat::VK_ESCAPE, 1,
                              plat::KF_REPEAT | plat::KF_UP});
    });
    dlg->doModal();
    EXPECT_TRUE(wasTesting);
    EXPECT_LT(plat::tickCount() - start, 3000u);
    EXPECT_FALSE(dlg->testing());
    dlg.reset();  // reports still on their way reach nothing
    pump(5);
}

}  // namespace
