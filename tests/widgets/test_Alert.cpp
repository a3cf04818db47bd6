// Alert: its commands (the OK command until the caller adds one, back when the last goes),
// dismissal by any command to the screen it returns to, the time-out, and an alert with
// nothing to return to staying shown.
#include "widgets/Alert.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "WidgetFixture.h"
#include "platform/Time.h"
#include "ui/Command.h"
#include "ui/Container.h"
#include "ui/IconItem.h"

namespace {

// The time-out test moves this clock by hand. It is shared by the whole file and is not set back
// between tests, so a test should add to it and not count on it being 1000.
uint32_t fakeNow = 1000;
uint32_t fakeTicks() {
    return fakeNow;
}

// A command counts as offered on either soft key or in the menu list, so the tests do not depend
// on which of these places the screen picks for it.
bool offers(const Screen& s, Command* c) {
    const auto& menu = s.menu.getMenuCommands();
    return s.menu.getLeftCommand() == c || s.menu.getRightCommand() == c ||
           std::find(menu.begin(), menu.end(), c) != menu.end();
}

// The page is shown before each test, which gives an alert a screen to return to. It is declared
// after env and so is destroyed first, while the display still exists.
class AlertTest : public ::testing::Test {
  protected:
    void SetUp() override { env.show(&page); }
    uitest::ToolkitEnv env;
    Form page{u"page", new Style()};
};

TEST_F(AlertTest, TheOkCommandStandsInUntilTheCallerAddsOne) {
    Alert empty(u"警告", u"", nullptr, 0, new Style());
    EXPECT_EQ(empty.getContent()->size(), 0);
    EXPECT_EQ(empty.getTextItem(), nullptr);

    Alert a(u"警告", u"hello", nullptr, 0, new Style());
    ASSERT_NE(a.getTextItem(), nullptr);
    EXPECT_EQ(a.getTextItem()->getText(), u"hello");
    EXPECT_EQ(a.getTextItem()->appearanceMode, 0);
    EXPECT_TRUE(offers(a, okCommand()));
    Command back(u"返", Command::CANCEL, 0);
    a.addCommand(&back);
    EXPECT_EQ(a.menu.getRightCommand(), &back);
    EXPECT_FALSE(offers(a, okCommand()));  // "确定" went
    EXPECT_EQ(a.getTimeout(), Alert::FOREVER);
    a.removeCommand(&back);
    // The OK command is back by itself at this point. Removing it outright must still leave it
    // offered, because it would be the alert's last command.
    a.removeCommand(okCommand());
    EXPECT_FALSE(offers(a, &back));
    EXPECT_TRUE(offers(a, okCommand()));  // never without a command
}

TEST_F(AlertTest, AnyCommandDismissesItToTheScreenItReturnsTo) {
    // The labels differ in language and wording, and one equals the text of the OK command, to
    // show that dismissal does not depend on what a command is called.
    for (const char16_t* label : {u"返", u"确定", u"Cancel", u"abc", u"OK"}) {
        Alert a(u"警告", u"x", nullptr, 0, new Style());
        Command c(label, Command::CANCEL, 0);
        a.addCommand(&c);
        // With nullptr as the return screen the alert takes the one that is current at the call,
        // here the page that SetUp showed.
        Alert::setCurrent(&env.display, &a, nullptr);
        EXPECT_EQ(env.display.getCurrent(), &a);
        EXPECT_EQ(a.getReturnTo(), &page);
        a.menu.fireCommand(&c);
        EXPECT_EQ(env.display.getCurrent(), &page) << plat::toUtf8(label);
        // Dismissal also clears the return screen, so the alert does not keep a pointer to a page
        // it has already left.
        EXPECT_EQ(a.getReturnTo(), nullptr);
    }
}

TEST_F(AlertTest, WithNothingToReturnToTheAlertStays) {
    // SetUp has already shown the page. Without this the alert would find it as the screen to
    // return to.
    env.display.setCurrent(nullptr, false);
    Alert a(u"警告", u"x", nullptr, 0, new Style());
    env.show(&a);
    EXPECT_EQ(a.getReturnTo(), nullptr);
    a.menu.fireCommand(okCommand());
    EXPECT_EQ(env.display.getCurrent(), &a);
}

TEST_F(AlertTest, ATimedAlertDismissesItselfOnTheTickAfterItsTime) {
    plat::setTickSourceForTest(&fakeTicks);
    Alert a(u"警告", u"x", nullptr, 0, new Style());
    a.setTimeout(500);
    Alert::setCurrent(&env.display, &a, &page);
    // Exactly 500 after showing is still too early: the alert goes only once more than 500 has
    // passed, so the tick at 501 dismisses it.
    fakeNow += 500;
    a.tick();
    EXPECT_EQ(env.display.getCurrent(), &a);
    fakeNow += 1;
    a.tick();
    EXPECT_EQ(env.display.getCurrent(), &page);
    // The tick source is set outside the fixture and would outlast this test, so the fake is taken
    // out here. The EXPECT lines above do not return on failure, so this line is still reached.
    plat::setTickSourceForTest(nullptr);
}

}  // namespace
