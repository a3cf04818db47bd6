// The in-page speed test that "speedtest(new)" shows: its sites (the current one first, the
// default chosen), what "setip" asks and stores, and a cancel by leaving the page, which
// returns at once and keeps the results measured so far.
#include "engine/speedtest/SpeetTestItem.h"

#include <gtest/gtest.h>

#include "BrowserPagesFixture.h"
#include "ProbePorts.h"
#include "engine/BrowserSettings.h"
#include "engine/BrowserSites.h"
#include "net/NetGlobals.h"
#include "platform/MessageBox.h"
#include "platform/Time.h"
#include "ui/Container.h"
#include "ui/Screen.h"
#include "ui/StringItem.h"
#include "widgets/ButtonItem.h"
#include "widgets/ChoiceGroup.h"

namespace {

using shelltest::BrowserPages;

class SpeedTestPage : public BrowserPages {
  protected:
    void SetUp() override {
        BrowserPages::SetUp();
        ASSERT_TRUE(showPageFrame("p"));
    }
    static plat::WString site(const char16_t* name, int port = 9) {
        return plat::format(u"127.0.0.1:1:%d:%s:", port, name);
    }
    // The three sites 甲, 乙, 丙 as the CM list; opens the page through the action.
    SpeetTestItem* open(const plat::WString& lastChoice, const plat::WString& current,
                        int ports[3] = nullptr, const plat::WString& script = u"speedtest(new)") {
        BrowserSettings& s = browser->settings();
        const char16_t* names[] = {u"甲", u"乙", u"丙"};
        plat::WString list;
        for (int i = 0; i < 3; ++i) list += (i ? u"," : u"") + site(names[i], ports ? ports[i] : 9);
        s.setSetting(u"sys-cm-iplist", list, 2, false, u"all");
        s.setSetting(u"sys-last-choice", lastChoice, 2, false, u"all");
        browser->sites().loadSiteLists(true);
        SiteEntry entry;
        entry.parse(current);
        browser->sites().setCurrentSite(entry);
        browser->runAction(script);
        pump(3);
        Screen* shown = shownScreen();
        if (!shown || shown->getTitle() != u"站点测速") return nullptr;
        return dynamic_cast<SpeetTestItem*>(shown->getContent()->getItems().at(0));
    }
    static std::vector<plat::WString> options(const SpeetTestItem& t) {
        std::vector<plat::WString> out;
        for (int i = 0; i < t.siteChoice->size(); ++i) out.push_back(t.siteChoice->getString(i));
        return out;
    }
    // The boxes shown since `from`: "caption: text".
    std::vector<std::string> boxesSince(size_t from) const {
        std::vector<std::string> out;
        for (size_t i = from; i < backend->closed.size(); ++i)
            out.push_back(plat::toUtf8(backend->closed[i].first.caption + u": " +
                                       backend->closed[i].first.text));
        return out;
    }
};

TEST_F(SpeedTestPage, ThePageListsTheCurrentSiteFirstWithTheDefaultChosen) {
    SpeetTestItem* test = open(site(u"丙"), site(u"乙"), nullptr, u"spt(NEW)");
    ASSERT_TRUE(test);
    // The working list starts at the default site: 丙, 甲, 乙.
    EXPECT_EQ(options(*test),
              (std::vector<plat::WString>{u"当前站点( 乙 )：等待测速", u"主站( 丙 )：等待测速",
                                          u"主站( 甲 )：等待测速"}));
    EXPECT_EQ(test->siteChoice->valueAt(0), site(u"乙"));
    EXPECT_EQ(test->siteChoice->getValue(), site(u"丙"));
    EXPECT_EQ(test->defaultLabel->getText(), u"默认主站：丙");
    EXPECT_EQ(test->startButton->getCaption(), u"开始");
    EXPECT_EQ(test->setDefaultButton->script, u"setip()");
}

TEST_F(SpeedTestPage, SetIpAsksOnlyForAnotherSiteAndStoresItOnYes) {
    SpeetTestItem* test = open(site(u"无"), u"");
    ASSERT_TRUE(test);
    auto setip = [&](int answer) {
        backend->answer = answer;
        const size_t from = backend->closed.size();
        test->setDefaultSite();
        return boxesSince(from);
    };
    // The default is not in the list: nothing is chosen yet.
    EXPECT_EQ(setip(plat::IDOK), std::vector<std::string>{"信息提示: 请先选择一个站点"});
    test->siteChoice->setValue(site(u"乙"));
    const std::string ask = "信息提示: 是否在下次启动时使用 乙 作为默认主站？";
    EXPECT_EQ(setip(plat::IDNO), std::vector<std::string>{ask});
    EXPECT_EQ(browser->settings().getSetting(u"sys-last-choice"), site(u"无"));
    EXPECT_EQ(setip(plat::IDYES), std::vector<std::string>{ask});
    EXPECT_EQ(browser->settings().getSetting(u"sys-last-choice"), site(u"乙"));
    EXPECT_EQ(test->defaultLabel->getText(), u"默认主站：乙");
    // The default already: nothing to ask.
    EXPECT_TRUE(setip(plat::IDYES).empty());
}

// The test's page has "返" back to the page it was opened from, also when that page is not
// kept in the history (the host chooser is not cached): the same page, as it was left.
TEST_F(SpeedTestPage, ItsBackKeyLeadsToThePageItCameFrom) {
    for (bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "a page of the history" : "a page not kept");
        const std::string title = kept ? "kept" : "chooser";
        const std::string markup =
            kept ? page(title) : "<qd cache=\"FALSE\"><head title=\"" + title + "\"/><body/></qd>";
        ASSERT_EQ(feedFrame(0, markup, 6), 1);
        ASSERT_TRUE(waitForTitle(title));
        Screen* from = shownScreen();
        const plat::WString fromKey = from->softKeys.getRightLabel();
        ASSERT_TRUE(open(site(u"甲"), site(u"甲")));
        EXPECT_EQ(plat::toUtf8(shownScreen()->softKeys.getRightLabel()), "返");
        // By the soft key as by the back key.
        browser->commandAction(shownScreen()->menu.getRightCommand(), shownScreen());
        pump(3);
        EXPECT_EQ(shownScreen(), from);
        EXPECT_EQ(shownScreen()->softKeys.getRightLabel(), fromKey);
    }
}

TEST_F(SpeedTestPage, LeavingThePageCancelsAtOnceAndKeepsTheResultsSoFar) {
    // Nothing recorded yet (the host chooser's test): the configured "net" gives direct
    // probes, which wait on the silent sites.
    recordedTransportMode = 255;
    setConnectionTypeText(u"net");
    shelltest::SilentPort silent;
    int ports[3] = {shelltest::closedPort(), silent.port, silent.port};
    SpeetTestItem* test = open(site(u"甲"), u"", ports);
    ASSERT_TRUE(test);
    backend->answer = plat::IDOK;
    const size_t boxes = backend->closed.size();
    test->startTest();
    EXPECT_EQ(test->startButton->getCaption(), u"取消");
    EXPECT_EQ(test->startButton->script, u"cancle()");
    ASSERT_TRUE(pumpUntil([&] { return options(*test)[0] != u"主站( 甲 )：等待测速"; }, 3000));
    EXPECT_EQ(options(*test)[0], u"主站( 甲 )：超时");
    pump(5);
    EXPECT_TRUE(test->testing());  // 乙's probe waits for an answer
    const size_t from = backend->closed.size();
    test->siteChoice->setValue(site(u"乙"));
    test->setDefaultSite();
    EXPECT_EQ(boxesSince(from),
              std::vector<std::string>{"信息提示: 测速过程中，不能设置站点，请稍后！"});

    const uint32_t start = plat::tickCount();
    ASSERT_TRUE(showPageFrame("q"));
    EXPECT_LT(plat::tickCount() - start, 1000u);
    EXPECT_FALSE(test->testing());
    EXPECT_EQ(test->startButton->getCaption(), u"测速");
    EXPECT_EQ(test->startButton->script, u"test()");
    pump(10);
    EXPECT_EQ(options(*test),
              (std::vector<plat::WString>{u"主站( 甲 )：超时", u"主站( 乙 )：等待测速",
                                          u"主站( 丙 )：等待测速"}));
    EXPECT_EQ(backend->closed.size(), boxes + 1);  // no "测速完成"
}

}  // namespace
