// "alert" on a live engine: a "警告" alert over the page with the message and "返", which
// brings the page back; calls of the wrong form show nothing.
#include <gtest/gtest.h>

#include "BrowserPagesFixture.h"
#include "ui/Container.h"
#include "ui/Display.h"
#include "ui/IconItem.h"
#include "widgets/Alert.h"

namespace {

using shelltest::BrowserPages;

class AlertAction : public BrowserPages {
  protected:
    void SetUp() override {
        BrowserPages::SetUp();
        ASSERT_TRUE(showPageFrame("p"));
        page = shownScreen();
    }
    Alert* shownAlert() const { return dynamic_cast<Alert*>(window->display()->getCurrent()); }
    Screen* page = nullptr;
};

TEST_F(AlertAction, ShowsTheMessageOverThePageUntilBack) {
    for (const char16_t* script : {u"alert(你好)", u"al(a,b,c,d)", u"alert()"}) {
        browser->runAction(script);
        EXPECT_EQ(shownAlert(), nullptr) << plat::toUtf8(script);
    }
    browser->runAction(u"alert(你好,WARNING_MESSAGE)");
    browser->runAction(u"al(再见,1,extra)");  // over the first: back still goes to the page
    Alert* a = shownAlert();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getTitle(), u"警告");
    EXPECT_EQ(a->getTextItem()->getText(), u"再见");
    EXPECT_EQ(a->softKeys.getRightLabel(), u"返");
    feedKey(plat::VK_F2);
    pump(3);
    EXPECT_EQ(window->display()->getCurrent(), page);
}

}  // namespace
