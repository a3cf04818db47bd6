// SwitchContainer: the child whose id is the selector's value is the one shown.
#include <gtest/gtest.h>

#include "ui/Inputable.h"
#include "ui/ToolkitFixture.h"
#include "widgets/SwitchContainer.h"

namespace {

// A form input with a value; reset is counted.
struct Field : uitest::BoxItem, Inputable {
    explicit Field(const char16_t* itemId) : BoxItem(10, 10) { id = itemId; }
    plat::WString getName() const override { return u"f"; }
    void setName(const plat::WString&) override {}
    plat::WString getValue() const override { return value; }
    void setValue(const plat::WString& v) override { value = v; }
    void reset() override { ++resets; }
    plat::WString value;
    int resets = 0;
};

TEST(SwitchContainer, TheSelectorsValueShowsTheChildOfThatIdAndHidesTheOneBefore) {
    SwitchContainer box;
    auto* selector = new Field(u"");
    auto* cm = new Field(u"中国移动(CM)");
    auto* ct = new Field(u"中国电信(CT)");
    cm->setVisible(false);
    ct->setVisible(false);
    box.setItems(selector, cm, ct, nullptr);
    EXPECT_EQ(box.size(), 3);
    // Nothing chosen: no site list; the selector's own empty id does not count, so that
    // choosing does not hide the selector.
    EXPECT_EQ(box.getShown(), nullptr);
    selector->value = u"中国移动(cm)";  // without regard to case
    Event changed(u"onchange");
    box.handleEvent(&changed);
    EXPECT_EQ(box.getShown(), cm);
    EXPECT_TRUE(cm->isVisible());
    EXPECT_TRUE(selector->isVisible());
    EXPECT_EQ(selector->resets, 0);
    selector->value = u"中国电信(CT)";
    box.handleEvent(&changed);
    EXPECT_FALSE(cm->isVisible());
    EXPECT_EQ(cm->resets, 1);
    EXPECT_TRUE(ct->isVisible());
    box.handleEvent(&changed);  // the same carrier again: hidden, reset and shown
    EXPECT_EQ(ct->resets, 1);
    EXPECT_TRUE(ct->isVisible());
    selector->value = u"中国联通(UNI)";  // no such child: nothing changes
    EXPECT_FALSE(box.showMatching());
    EXPECT_EQ(box.getShown(), ct);
}

}  // namespace
