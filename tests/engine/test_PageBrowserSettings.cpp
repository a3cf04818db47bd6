/*
 * Checks how the browser's settings are read from ini files, looked up, changed and written back,
 * and what they set elsewhere in the program. A test writes its files first, because
 * startBrowser() reads them, and then asks the settings or reads the files again.
 * QDConfigDefault.ini holds the defaults and must exist for anything to load, QDConfig.ini holds
 * the user's values and MyRegInfo.ini the counters kept between runs. Some values end in
 * process-wide objects such as uiMetrics(), which outlive a test.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/EngineGlobals.h"
#include "engine/SplashView.h"
#include "engine/ThemeColourTable.h"
#include "net/NetGlobals.h"
#include "platform/Image.h"
#include "platform/ScreenSurface.h"
#include "ui/UiMetrics.h"
#include "util/FieldScrambler.h"

namespace {

using shelltest::BrowserTest;

class PageBrowserSettings : public BrowserTest {};

TEST_F(PageBrowserSettings, ComputedKeysAndTrafficTotals) {
    writeResource("QDConfigDefault.ini", "[info-system]\nsys-a = 1\n");
    // One total is a plain byte count and the other has a K, and the keys are in mixed case; both
    // forms must be read.
    writeData("MyRegInfo.ini", "[info-RegInfo]\nsys-sentCountH = 2048\nsys-recvcounth = 3.5K\n");
    services.traffic = NetTraffic{1024, 512};
    PageBrowser& b = startBrowser();
    EXPECT_EQ(b.settings().getSetting(u"sys_clientver"), u"2.2.0.11");
    // A lookup ignores case and takes "_" for "-".
    EXPECT_EQ(b.settings().getSetting(u"SYS-CLIENTVER"), u"2.2.0.11");
    EXPECT_EQ(b.settings().getSetting(u"sys-sentcountn"), u"1.00K");
    EXPECT_EQ(b.settings().getSetting(u"sys-recvcountn"), u"0.50K");
    // Old plain byte counts and kilobyte values, each plus this run.
    EXPECT_EQ(b.settings().getSetting(u"sys-sentcounth"), u"3.00K");
    EXPECT_EQ(b.settings().getSetting(u"sys-recvcounth"), u"4.00K");
    EXPECT_EQ(b.settings().getSetting(u"sys_a"), u"1");
    EXPECT_EQ(b.settings().getSetting(u"missing"), u"");
}

TEST_F(PageBrowserSettings, SetSettingWritesNewKeysToTheirSection) {
    writeResource("QDConfigDefault.ini", "[info-system]\nsys-a = 1\n");
    PageBrowser& b = startBrowser();
    // The 1 sends a new key to MyRegInfo.ini, and the 0 on the next line sends one to [info-data]
    // in QDConfig.ini. The files are written within the call, and "_" is saved as "-".
    b.settings().setSetting(u"my_counter", u"7", 1, false, u"");
    b.settings().setSetting(u"my-data", u"d", 0, false, u"all");
    b.settings().setSetting(u"sys-a", u"2", 0, false, u"none");
    EXPECT_NE(readData("MyRegInfo.ini").find("my-counter = 7"), std::string::npos);
    std::string user = readResource("QDConfig.ini");
    EXPECT_EQ(user.find("my-counter"), std::string::npos);
    EXPECT_NE(user.find("[info-data]\nmy-data = d\n"), std::string::npos) << user;
    EXPECT_NE(user.find("sys-a = 2"), std::string::npos);  // an old key keeps its section
    // Only mode "all" changes what the program reads.
    EXPECT_EQ(b.settings().getSetting(u"my-data"), u"d");
    EXPECT_EQ(b.settings().getSetting(u"sys-a"), u"1");
    EXPECT_EQ(b.settings().getSetting(u"my-counter"), u"");
}

// A server storing ever new keys stops at the bound, so the files stay small enough to read;
// the keys kept still change. Memory variables are bounded the same way.
TEST_F(PageBrowserSettings, NewKeysAndMemoryVariablesStopAtTheirBounds) {
    writeResource("QDConfigDefault.ini", "[info-system]\nsys-a = 1\n");
    PageBrowser& b = startBrowser();
    // The map is filled directly, which goes past the check in setSetting and writes no file. The
    // loop tests the size and not i, because the map already holds the loaded settings.
    SettingsMap& saved = b.settings().savedSettings();
    for (int i = 0; saved.size() < BrowserSettings::kMaxSettings - 1; ++i)
        putSetting(saved, plat::format(u"page-key-%d", i), u"v");
    // This key takes the last free place, so the bound itself is still allowed.
    b.settings().setSetting(u"page-last", u"1", 2, false, u"all");
    EXPECT_EQ(saved.size(), BrowserSettings::kMaxSettings);
    // Capturing has to start before the refused call, whose message goes to stderr.
    testing::internal::CaptureStderr();
    b.settings().setSetting(u"page-one-more", u"1", 2, false, u"all");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("setting page-one-more refused: 500 settings are kept at most"),
              std::string::npos)
        << err;
    EXPECT_EQ(b.settings().getSetting(u"page-one-more"), u"");
    EXPECT_EQ(readResource("QDConfig.ini").find("page-one-more"), std::string::npos);
    // The map is full, but a key it already holds can still change.
    b.settings().setSetting(u"sys-a", u"2", 2, false, u"all");
    EXPECT_EQ(b.settings().getSetting(u"sys-a"), u"2");

    BrowserVariables& vars = b.variables();
    // The loop runs one past the bound: v0 to v999 fill the 1000 places and v1000 is refused.
    for (size_t i = 0; i <= BrowserVariables::kMaxMemoryVariables; ++i)
        vars.setMemoryVariable(plat::format(u"v%d", int(i)), u"x");
    EXPECT_EQ(vars.memoryVariable(u"v999"), u"x");
    EXPECT_EQ(vars.memoryVariable(u"v1000"), u"");
    vars.setMemoryVariable(u"v0", u"y");
    EXPECT_EQ(vars.memoryVariable(u"v0"), u"y");
}

TEST_F(PageBrowserSettings, ApplyConfigSetsTheProcessWideValues) {
    writeResource("QDConfigDefault.ini",
                  "[info-system]\nsys-screenw = 480\nsys-screenh = 64O\ncli-breakconn = x\n"
                  "cli-timeout = 12\ncli-model = _DEBUG\nsys-menu-bc = #102030\n"
                  "sys-menu-fc = nonsense\nsys-wap-gateway-cm = 127.0.0.1:8080\n"
                  "sys-crypt-key1 = 11111111\nsys-crypt-key4 = 44444444\nsys-waittime = 9\n");
    // Sets known sizes first, so that the 320 found below shows that the bad sys-screenh, which
    // ends in a letter O, changed nothing.
    uiMetrics().compute(240, 320, 14);
    PageBrowser& b = startBrowser();
    EXPECT_EQ(uiMetrics().shortSide, 480);
    EXPECT_EQ(uiMetrics().longSide, 320);  // not all digits: ignored
    // A value that is no number gives mode 0.
    EXPECT_EQ(breakConnectionMode.load(), 0);
    // Two waits are set apart: cli-timeout gives these 12 seconds, while sys-waittime = 9 becomes
    // the request timeout, kept in milliseconds as 9000.
    EXPECT_EQ(b.settings().getSyncWaitSeconds(), 12);
    EXPECT_TRUE(debugTimingsEnabled);
    EXPECT_EQ(b.settings().getSetting(u"sys-rowscount"),
              plat::format(u"%d", uiMetrics().visibleRows));
    EXPECT_EQ(ThemeColourTable::shared().colour(u"sys-menu-bc"), plat::RGB(0x10, 0x20, 0x30));
    // A text that is no colour reads as white.
    EXPECT_EQ(ThemeColourTable::shared().colour(u"sys-menu-fc"), plat::RGB(255, 255, 255));
    std::string host;
    int port = 0;
    ASSERT_TRUE(gatewayFor(kCarrierCM, host, port));
    EXPECT_EQ(host + ":" + std::to_string(port), "127.0.0.1:8080");
    // The configuration names no gateway for this carrier, so the built-in one answers.
    ASSERT_TRUE(gatewayFor(kCarrierCT, host, port));
    EXPECT_EQ(host + ":" + std::to_string(port), "10.0.0.200:80");
    EXPECT_EQ(ScramblerKeys::shared().fixedKey(1), u"11111111");
    EXPECT_EQ(ScramblerKeys::shared().defaultSnKey(), u"44444444");
    EXPECT_EQ(requestTimeoutMs.load(), 9000);
    // Both values are process-wide, so they are put back for the tests that follow.
    debugTimingsEnabled = false;
    uiMetrics().compute(240, 320, 14);
}

TEST_F(PageBrowserSettings, FontSizeNames) {
    // Even without keys the file has to be there, or no settings load.
    writeResource("QDConfigDefault.ini", "[info-system]\n");
    PageBrowser& b = startBrowser();
    const int h = uiMetrics().fontHeight;
    // The casts cut the fraction off: a height of 14 would give 17 for the large font and 11 for
    // the small one.
    const std::pair<const char16_t*, int> cases[] = {
        {u"大字体", int(h * 1.23)}, {u"中字体", h}, {u"小字体", int(h * 0.83)}};
    for (const auto& [name, height] : cases) {
        // Each size is worked out from the base height and not from the size applied before it, so
        // the order of the names does not matter.
        b.settings().applyFontSize(name);
        EXPECT_EQ(b.settings().pageFont()->logFont().height, height);
    }
}

TEST_F(PageBrowserSettings, WithoutDefaultsNothingLoadsAndNoFileIsOverwritten) {
    writeResource("QDConfig.ini", "[info-system]\nsys-a = mine\n");
    writeData("MyRegInfo.ini", "[info-RegInfo]\nsys-sentcounth = 5.00K\n");
    testing::internal::CaptureStderr();
    PageBrowser& b = startBrowser();
    // Neither this change nor the save at exit may touch a file. Writing now would replace the
    // user's settings with a set that never loaded, so both files are compared whole below.
    b.settings().setSetting(u"sys-b", u"x", 2, false, u"all");
    b.saveAndExit();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(b.settings().settingsLoaded());
    EXPECT_EQ(b.settings().getSetting(u"sys-a"), u"");
    EXPECT_NE(err.find("QDConfigDefault.ini is missing"), std::string::npos) << err;
    EXPECT_EQ(readResource("QDConfig.ini"), "[info-system]\nsys-a = mine\n");
    EXPECT_EQ(readData("MyRegInfo.ini"), "[info-RegInfo]\nsys-sentcounth = 5.00K\n");
    // The exit itself still goes through.
    EXPECT_EQ(exits, 1);
}

TEST_F(PageBrowserSettings, TrafficCountersAddUpOverTwoRuns) {
    writeResource("QDConfigDefault.ini", "[info-system]\nsys-a = 1\n");
    services.traffic = NetTraffic{2048, 1024};
    // The fixture keeps the browser after the exit, so the lines below can see that its splash and
    // transport are gone.
    startBrowser().saveAndExit();
    EXPECT_EQ(readData("MyRegInfo.ini"),
              "[info-RegInfo]\nsys-recvcounth = 1.00K\nsys-sentcounth = 2.00K\n");
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(services.releaseCalls, 1);
    EXPECT_EQ(browser->getSplash(), nullptr);
    EXPECT_EQ(browser->getTransport(), nullptr);

    // The second run starts from the saved totals: 3072 received bytes and 1.00K make 4.00K, 512
    // sent bytes and 2.00K make 2.50K.
    services.traffic = NetTraffic{512, 3072};
    startBrowser().saveAndExit();
    EXPECT_EQ(readData("MyRegInfo.ini"),
              "[info-RegInfo]\nsys-recvcounth = 4.00K\nsys-sentcounth = 2.50K\n");
    EXPECT_NE(readResource("QDConfig.ini").find("cli-machine = "), std::string::npos);
}

TEST_F(PageBrowserSettings, AnExitBeforeTheConfigurationKeepsTheSettings) {
    writeResource("QDConfigDefault.ini", "[info-system]\nsys-b = d\n");
    writeResource("QDConfig.ini", "[info-system]\nsys-a = mine\n");
    // Built by hand and not with startBrowser(), so that the exit comes right after the files are
    // loaded and before the later startup steps.
    browser = std::make_unique<PageBrowser>(services);
    browser->setExitHandler([this] { ++exits; });
    browser->startup().loadConfigAndSplash();
    browser->saveAndExit();
    std::string user = readResource("QDConfig.ini");
    // The user's own key is kept, and the default that was missing from the file is added.
    EXPECT_NE(user.find("sys-a = mine\nsys-b = d\n"), std::string::npos) << user;
    EXPECT_EQ(exits, 1);
}

TEST_F(PageBrowserSettings, CurrentHostGoesToTheKeyOfTheHostMode) {
    writeResource("QDConfigDefault.ini",
                  "[info-system]\nsys-hostset-mode = 0\nsys-cm-iplist = a:80:1:A:,b:80:2:B:\n");
    PageBrowser& b = startBrowser();
    b.sites().loadSiteLists(false);
    // Index 1 is the second site of the list. In host mode 0 the choice is stored under
    // sys-last-choice, in the settings and in the file.
    b.sites().chooseSite(1);
    b.sites().chooseSite(7);  // outside the list: ignored
    std::string chosen = plat::toUtf8(b.sites().getSiteList().siteAt(1).toText());
    EXPECT_EQ(plat::toUtf8(b.settings().getSetting(u"sys-last-choice")), chosen);
    EXPECT_NE(readResource("QDConfig.ini").find("sys-last-choice = " + chosen), std::string::npos);
    // The preferred site of the next build is the last choice.
    b.sites().loadSiteLists(false);
    // The rebuilt list puts the remembered site first, so its index has changed from 1 to 0.
    EXPECT_EQ(plat::toUtf8(b.sites().getSiteList().siteAt(0).toText()), chosen);
    // In host mode 1 the current host goes to sys-curhost instead.
    b.settings().setSetting(u"sys-hostset-mode", u"1", 2, false, u"all");
    b.sites().setCurrentHost(u"h:1:2:H:");
    EXPECT_EQ(b.settings().getSetting(u"sys-curhost"), u"h:1:2:H:");
}

TEST_F(PageBrowserSettings, SplashTakesItsTextsColoursAndTheLogoOfTheOrientation) {
    writeResource("QDConfigDefault.ini",
                  "[info-system]\nsys-version = V9 测试\nsys-spcolor = #00ff00\n");
    plat::Bitmap pic(4, 4);
    ASSERT_TRUE(plat::writePng(pic, program / "QD Resource/logo.png"));
    ASSERT_TRUE(plat::writePng(pic, program / "QD Resource/320_240logo.png"));
    // A screen higher than wide gives the portrait layout.
    uiMetrics().compute(240, 320, 14);
    SplashView* splash = startBrowser().getSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getVersionText(), u"V9 测试");
    EXPECT_EQ(splash->getLayout(), SplashView::kPortrait);
    EXPECT_NE(splash->getLogo(), nullptr);
    EXPECT_EQ(splash->getProgress(), 27);  // the configuration step ran
    plat::ScreenSurface::instance().resize(320, 240);
    // The resize is followed by a new browser, whose splash takes its layout from the new size,
    // 320 by 240.
    EXPECT_EQ(startBrowser().getSplash()->getLayout(), SplashView::kLandscape);
}

}  // namespace
