// HyperlinkItem: wrapping, underlines, picture links, and the HyperEvent raised by FIRE
// and by the command "确定选择".
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "ui/Command.h"
#include "ui/DefaultStyles.h"
#include "ui/PaintSurface.h"
#include "ui/TestStyles.h"
#include "widgets/HyperlinkItem.h"

using namespace widgettest;

namespace {

Style* linkStyle(bool underline) {
    Style* s = testsupport::heldForTest(createHyperlinkStyle());
    s->font = uitest::fixedFont();
    s->fontColor = 0x0000FF;  // red underlines
    if (underline) s->setProperty(StylePropertyId::Underline, StyleBoxedInt{1});
    return s;
}

TEST(HyperlinkItem, EmptyLinkHasNoSizeAndPaintsNothing) {
    // Underlining is on here, so the blank surface also shows that an empty text gets no line
    // under it.
    HyperlinkItem link(u"", u"u", linkStyle(true));
    link.layout(100, 100);
    EXPECT_EQ(link.contentWidth, 0);
    EXPECT_EQ(link.contentHeight, 0);
    uitest::PaintSurface s(10, 10);
    link.paintContent(0, 0, 0, 10, &s.g);
    EXPECT_EQ(s.art(), uitest::join(std::vector<std::string>(10, "..........")));
}

TEST(HyperlinkItem, LongTextWrapsAndEveryLineIsUnderlined) {
    HyperlinkItem link(u"aaaa bbbb cccc", u"u", linkStyle(true));
    link.calcContentSize(40, 40);  // 4 letters of 6 pixels and a blank fit, not 9 letters
    ASSERT_EQ(link.lines.size(), 3u);
    // Three lines of 14 with a gap of 3 between them: 51 - 3 = 48, as no gap is counted below the
    // last line.
    EXPECT_EQ(link.contentHeight, 3 * (14 + 3) - 3);  // lines of " " height with the gap
    EXPECT_EQ(link.underline, 1);
    uitest::PaintSurface s(40, 60);
    link.paintContent(0, 0, 0, 40, &s.g);
    for (int line = 0; line < 3; ++line) {
        // The lines begin at 0, 17 and 34, so their underlines lie in rows 14, 31 and 48. Row 48
        // is just past contentHeight, which is why the surface is taller than the text.
        int y = line * (14 + 3) + 14;  // under each line's text
        EXPECT_EQ(s.at(0, y), uitest::kRed) << "line " << line;
        EXPECT_EQ(s.at(0, y - 1), uitest::kWhite) << "line " << line;
    }
    link.calcContentSize(200, 200);  // lines are made again at every layout
    EXPECT_EQ(link.lines.size(), 1u);
    HyperlinkItem plain(u"aaaa", u"u", linkStyle(false));
    plain.calcContentSize(100, 100);
    uitest::PaintSurface t(30, 20);
    plain.paintContent(0, 0, 0, 30, &t.g);
    EXPECT_EQ(t.at(0, 14), uitest::kWhite);
}

TEST(HyperlinkItem, FireAndTheMenuCommandReportTheSameEvent) {
    EventRecorder events;
    HyperlinkItem link(u"行情", u"qdml://quote", linkStyle(false));
    link.id = u"n1";
    link.script = u"forward(x)";
    link.eventListener = &events;
    ASSERT_EQ(link.getCommands().size(), 1u);
    EXPECT_EQ(link.getCommands()[0], linkSelectCommand());
    // The digit 5 comes with the action FIRE too, yet its release returns 0 and raises nothing:
    // the key code counts as well as the action.
    link.keyPressed(KEY_NUM5, FIRE);
    EXPECT_EQ(link.keyReleased(KEY_NUM5, FIRE), 0);
    EXPECT_TRUE(events.events.empty());
    link.keyPressed(VK_RETURN, FIRE);
    EXPECT_EQ(link.keyReleased(VK_RETURN, FIRE), 1);
    EXPECT_EQ(link.handleCommand(linkSelectCommand()), 1);
    link.itemCommandListener->commandAction(linkSelectCommand(), &link);
    // One event each from releasing Return, from handleCommand and from the item's command
    // listener.
    ASSERT_EQ(events.events.size(), 3u);
    for (const HeardEvent& e : events.events) {
        EXPECT_EQ(e.type, "HyperEvent");
        EXPECT_EQ(e.name, "n1");
        EXPECT_EQ(e.href, "qdml://quote");
        EXPECT_EQ(e.script, "forward(x)");
    }
    Command other(u"x", Command::ITEM, 1);
    link.itemCommandListener->commandAction(&other, &link);  // nothing, and no loop
    EXPECT_EQ(events.events.size(), 3u);
}

TEST(HyperlinkItem, PictureBeforeTheTextAndAPictureThatArrivesLater) {
    HyperlinkItem link(u"ab", u"u", nullptr, linkStyle(false));
    link.calcContentSize(100, 100);
    EXPECT_EQ(link.contentWidth, 12 + 1);
    // Set by hand, since only calcContentSize has run: the check after imageLoaded then proves
    // that imageLoaded itself cleared the flag.
    link.isLayoutValid = true;
    link.imageLoaded(solidPicture(20, 30, uitest::kGreen));
    EXPECT_FALSE(link.isLayoutValid);  // lays itself out again
    link.calcContentSize(100, 100);
    // 20 of picture, two letters of 6 and the 1 pixel that is counted even without a picture make
    // 33. The height is that of the taller part, 30 against 14.
    EXPECT_EQ(link.contentWidth, 20 + 12 + 1);
    EXPECT_EQ(link.contentHeight, 30);
    uitest::PaintSurface s(40, 32);
    link.paintContent(0, 0, 0, 40, &s.g);
    EXPECT_EQ(s.at(19, 29), uitest::kGreen);
    EXPECT_EQ(s.at(20, 0), uitest::kWhite);  // the text starts one pixel after it
}

TEST(HyperlinkItem, TapOnAShownLinkFires) {
    // Declared before the form, so it is destroyed after it: the link holds a pointer to this
    // recorder.
    EventRecorder events;
    auto* link = new HyperlinkItem(u"link", u"http://x/", linkStyle(false));
    link->eventListener = &events;
    ShownForm f({link});
    f.tap(link, 4, 4);
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].href, "http://x/");
    EXPECT_NE(link->traits() & TRAIT_HYPERLINK, 0u);
}

}  // namespace
