// The settings actions on a started engine: "save" stores the value of the field that
// raised the event under its name, "setfont" the font size, "resetnetdata" zeroes the
// traffic counters and "clearapp" rewrites the settings without their data and traffic.
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/PageBrowser.h"
#include "ui/Event.h"
#include "ui/Inputable.h"
#include "ui/StringItem.h"

namespace {

using shelltest::BrowserTest;

class Input : public StringItem, public Inputable {
  public:
    Input(const char16_t* fieldName, const char16_t* v) : StringItem(u"", v, 3, nullptr) {
        name = fieldName;
        value = v;
    }
    plat::WString getName() const override { return name; }
    void setName(const plat::WString& n) override { name = n; }
    plat::WString getValue() const override { return value; }
    void setValue(const plat::WString& v) override { value = v; }
    void reset() override {}
    plat::WString value;
};

class SettingsActions : public BrowserTest {
  protected:
    void SetUp() override {
        BrowserTest::SetUp();
        writeResource("QDConfigDefault.ini", "[info-system]\nsys-fontsize = 12\ncli-a = dflt\n");
        startBrowser();
    }
    // The script as the event of `source` runs it.
    void raise(const char16_t* script, Item* source) {
        Event e(script, source);
        browser->handleEvent(&e);
    }
    plat::WString setting(const char16_t* key) { return browser->settings().getSetting(key); }
};

TEST_F(SettingsActions, SaveStoresTheEventFieldsValueUnderItsName) {
    Input choice(u"cli_choice", u"2");
    StringItem plain(u"", u"text", 0, nullptr);
    plain.name = u"cli-plain";
    raise(u"save()", &choice);
    EXPECT_EQ(setting(u"cli-choice"), u"2");
    EXPECT_NE(readResource("QDConfig.ini").find("[info-data]\ncli-choice = 2\n"),
              std::string::npos);
    choice.value = u"3";
    raise(u"save(none)", &choice);  // stored, but not read before the next start
    EXPECT_EQ(setting(u"cli-choice"), u"2");
    EXPECT_NE(readResource("QDConfig.ini").find("cli-choice = 3\n"), std::string::npos);
    raise(u"save()", &plain);  // not a form field: an empty value
    EXPECT_NE(readResource("QDConfig.ini").find("cli-plain = \n"), std::string::npos);
    std::string before = readResource("QDConfig.ini");
    browser->runAction(u"save()");  // no field raised it
    Input unnamed(u"", u"x");
    raise(u"save()", &unnamed);
    EXPECT_EQ(readResource("QDConfig.ini"), before);
}

TEST_F(SettingsActions, SetFontTakesItsArgumentOrTheEventFieldsValue) {
    browser->runAction(u"setfont(20)");
    EXPECT_EQ(setting(u"sys-fontsize"), u"20");
    browser->runAction(u"sf(16)");
    EXPECT_EQ(setting(u"sys-fontsize"), u"16");
    Input size(u"size", u"24");
    raise(u"setfont()", &size);
    EXPECT_EQ(setting(u"sys-fontsize"), u"24");
    browser->runAction(u"setfont()");  // nothing to take it from
    Input empty(u"size", u"");
    raise(u"sf()", &empty);
    EXPECT_EQ(setting(u"sys-fontsize"), u"24");
}

TEST_F(SettingsActions, ResetNetDataZeroesTheCountersUntilTheExitSavesThem) {
    services.traffic = NetTraffic{4096, 2048};
    const std::string stored = readData("MyRegInfo.ini");
    browser->runAction(u"resetnetdata");
    EXPECT_EQ(setting(u"sys-sentcounth"), u"0.00K");
    EXPECT_EQ(setting(u"sys-recvcountn"), u"0.00K");  // this run's counters too
    EXPECT_EQ(readData("MyRegInfo.ini"), stored);     // nothing written yet
    services.traffic = NetTraffic{1024, 0};
    browser->saveAndExit();
    EXPECT_EQ(readData("MyRegInfo.ini"),
              "[info-RegInfo]\nsys-recvcounth = 0.00K\nsys-sentcounth = 1.00K\n");
}

TEST_F(SettingsActions, ClearAppRewritesTheSettingsWithoutDataAndTraffic) {
    browser->settings().setSetting(u"cli-a", u"mine", 2, false, u"all");
    browser->settings().setSetting(u"cli-form", u"kept?", 0, false, u"all");
    browser->settings().setSetting(u"sys-sentcounth", u"9.00K", 1, false, u"all");
    browser->runAction(u"cr");
    std::string user = readResource("QDConfig.ini");
    EXPECT_NE(user.find("cli-a = dflt\n"), std::string::npos) << user;
    EXPECT_NE(user.find("[info-data]\ncli-form = \n"), std::string::npos) << user;
    EXPECT_EQ(readData("MyRegInfo.ini"), "");
}

}  // namespace
