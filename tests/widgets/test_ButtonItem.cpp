// ButtonItem: size, painting of the normal and pressed looks, FIRE and stylus presses and
// the ButtonEvent they raise, the default command without a listener.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "ui/Command.h"
#include "ui/PaintSurface.h"
#include "ui/TestStyles.h"
#include "widgets/ButtonItem.h"

using namespace widgettest;

namespace {

Style* fixedButtonStyle() {
    Style* s = testsupport::heldForTest(createButtonStyle());
    s->font = uitest::fixedFont();
    if (Style* f = s->getStyleProperty(StylePropertyId::FocusedStyle)) f->font = s->font;
    return s;
}

struct CommandRecorder : ItemCommandListener {
    void commandAction(Command* c, Item* i) override {
        commands.push_back(c);
        items.push_back(i);
    }
    std::vector<Command*> commands;
    std::vector<Item*> items;
};

TEST(ButtonItem, ContentSizeFollowsCaptionAndPicture) {
    ButtonItem empty(u"", fixedButtonStyle());
    empty.layout(200, 200);
    EXPECT_EQ(empty.contentWidth, 0);
    EXPECT_EQ(empty.contentHeight, 0);

    ButtonItem ok(u"OK", fixedButtonStyle());
    ok.calcContentSize(200, 200);
    EXPECT_EQ(ok.contentWidth, 2 * 6 + 1);
    EXPECT_EQ(ok.contentHeight, 14 + 4);  // "T" plus 4
    ok.calcContentSize(8, 200);           // a caption wider than the first line is cut
    EXPECT_EQ(ok.contentWidth, 8);

    ok.imageLoaded(solidPicture(20, 30, 0x00FF00));
    EXPECT_FALSE(ok.isLayoutValid);
    ok.calcContentSize(200, 200);
    EXPECT_EQ(ok.contentWidth, 20 + 12 + 1);
    EXPECT_EQ(ok.contentHeight, 30);
    EXPECT_EQ(ok.id, u"OK");  // the id starts as the caption
}

TEST(ButtonItem, PaintsBackgroundInsideTheBorderAndThePressedLook) {
    ButtonItem b(u"OK", fixedButtonStyle());  // the fixed font draws no ink
    b.layout(100, 100);
    ASSERT_EQ(b.itemWidth, 13 + 2 * 1 + 2 * 2);  // content, paddings 1, border 2
    ASSERT_EQ(b.itemHeight, 18 + 2 * 1 + 2 * 2);
    uitest::PaintSurface s(20, 25);
    b.paint(0, 0, 0, 20, &s.g, false);
    EXPECT_EQ(s.at(0, 0), 0x743C00u);  // 2-pixel border
    EXPECT_EQ(s.at(1, 1), 0x743C00u);
    EXPECT_EQ(s.at(2, 2), 0xF7F7F7u);  // background within it
    EXPECT_EQ(s.at(16, 21), 0xF7F7F7u);
    EXPECT_EQ(s.at(18, 23), 0x743C00u);
    EXPECT_EQ(s.at(19, 24), 0xFFFFFFu);  // outside the item
    b.pressedLook = true;
    b.paint(0, 0, 0, 20, &s.g, false);
    EXPECT_EQ(s.at(2, 2), 0x030303u);
    EXPECT_EQ(s.at(0, 0), 0x743C00u);
}

TEST(ButtonItem, FireReleaseAfterAPressRaisesTheButtonEvent) {
    EventRecorder events;
    ButtonItem b(u"开始", fixedButtonStyle(), 75, 23, &events);
    b.id = u"start";
    b.script = u"test()";
    EXPECT_EQ(b.minWidth, 75);
    EXPECT_EQ(b.keyReleased(VK_RETURN, FIRE), 0);  // no press before it
    EXPECT_TRUE(events.events.empty());
    b.keyPressed(KEY_NUM5, FIRE);  // the digit '5' is a digit
    EXPECT_EQ(b.keyReleased(KEY_NUM5, FIRE), 0);
    EXPECT_TRUE(events.events.empty());
    b.keyPressed(VK_RETURN, FIRE);
    EXPECT_EQ(b.keyReleased(VK_RETURN, FIRE), 1);
    ASSERT_EQ(events.events.size(), 1u);
    const HeardEvent& e = events.events[0];
    EXPECT_EQ(e.type, "ButtonEvent");
    EXPECT_EQ(e.name, "start");
    EXPECT_EQ(e.href, "");
    EXPECT_EQ(e.script, "test()");
    EXPECT_EQ(e.text, "开始");
    EXPECT_FALSE(b.isPressed);
}

TEST(ButtonItem, WithoutAListenerTheReleaseGoesToTheDefaultCommand) {
    ButtonItem b(u"看不清楚 ", fixedButtonStyle());
    Command refresh(u"看不清楚", Command::OK, 2), other(u"其它", Command::OK, 3);
    b.setDefaultCommand(&refresh);
    b.setDefaultCommand(&other);  // a later one is only added to the commands
    EXPECT_EQ(b.defaultCommand, &refresh);
    EXPECT_EQ(b.getCommands().size(), 2u);
    CommandRecorder listener;
    b.setItemCommandListener(&listener);
    b.keyPressed(VK_RETURN, FIRE);
    EXPECT_EQ(b.keyReleased(VK_RETURN, FIRE), 1);
    ASSERT_EQ(listener.commands.size(), 1u);
    EXPECT_EQ(listener.commands[0], &refresh);
    EXPECT_EQ(listener.items[0], &b);
}

// A button alone on a shown form, and a point inside it.
struct ButtonOnForm : ::testing::Test {
    EventRecorder events;
    ButtonItem* b = new ButtonItem(u"OK", fixedButtonStyle(), 40, 20, &events);
    ShownForm f{{b}};
    int x = b->lastPaintX + 10, y = b->lastPaintY + 8;
    plat::COLORREF inside() const { return f.pixel(b->lastPaintX + 3, b->lastPaintY + 3); }
};

TEST_F(ButtonOnForm, StylusTapFiresAndShowsThePressedLookMeanwhile) {
    f.form->pointerPressed(x, y);
    EXPECT_TRUE(b->pressedLook);
    EXPECT_EQ(inside(), 0x030303u);  // painted at once
    f.form->pointerReleased(x, y);
    EXPECT_FALSE(b->pressedLook);
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].type, "ButtonEvent");
    EXPECT_EQ(events.events[0].text, "OK");
    EXPECT_NE(inside(), 0x030303u);
}

TEST_F(ButtonOnForm, PressDragOutAndReleaseOutsideFiresNothingAndEndsThePressedLook) {
    f.form->pointerPressed(x, y);
    f.form->pointerDragged(x, y + 200);
    f.form->pointerReleased(x, y + 200);
    EXPECT_TRUE(events.events.empty());
    EXPECT_FALSE(b->pressedLook);
    EXPECT_NE(inside(), 0x030303u);
}

TEST_F(ButtonOnForm, APressedLookLastsOneFullPaint) {
    f.form->pointerPressed(b->lastPaintX + 5, b->lastPaintY + 5);
    f.repaint();
    EXPECT_TRUE(b->pressedLook);
    f.repaint();  // the screen ends the look after one full paint
    EXPECT_FALSE(b->pressedLook);
    EXPECT_TRUE(b->isPressed);  // the FIRE press stays for the release
}

}  // namespace
