// BulletList: marker texts and sizes, the marker column, focus moves with UP and DOWN,
// scrolling the focused entry into view, and the painted shapes.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "ui/PaintSurface.h"
#include "ui/StringItem.h"
#include "ui/TestStyles.h"
#include "widgets/BulletList.h"
#include "widgets/HyperlinkItem.h"

using namespace widgettest;

namespace {

// The default of -1 leaves the indent property unset, which is not the same as setting it to 0;
// zero and above are written to the style.
Style* listStyle(int indent = -1) {
    Style* s = uitest::plainStyle(4, 4);
    if (indent >= 0) s->setProperty(StylePropertyId::TextIndent, StyleIntValue{indent});
    return s;
}

// The default style argument is evaluated afresh on each call that omits it. Children are named
// t0, t1 and so on, two characters each up to t9, which the width checks rely on.
std::unique_ptr<BulletList> listOf(int texts, int type, Style* style = listStyle()) {
    auto list = std::make_unique<BulletList>();
    list->setStyle(style);
    list->setListType(type);
    for (int i = 0; i < texts; ++i)
        list->add(new StringItem(u"", plat::format(u"t%d", i), uitest::plainStyle(0)));
    return list;
}

TEST(BulletList, RomanNumerals) {
    // 1994 splits into M, CM, XC and IV. The second argument only adds the closing dot.
    EXPECT_EQ(formatRoman(1994, true), u"MCMXCIV.");
    EXPECT_EQ(formatRoman(4, false), u"IV");
    // Zero has no numeral, so only the dot remains, or nothing at all without it.
    EXPECT_EQ(formatRoman(0, true), u".");
    EXPECT_EQ(formatRoman(0, false), u"");
    EXPECT_EQ(formatRoman(3888, false), u"MMMDCCCLXXXVIII");
}

TEST(BulletList, OrdinalMarkersCountTheChildren) {
    // 53 children are needed to reach index 52, where the scheme shows: the letter is index % 26
    // and it is repeated index / 26 + 1 times. So 52 gives "a" three times, where counting in base
    // 26 would give "ba".
    auto alpha = listOf(53, BulletList::LOWER_ALPHA);
    alpha->layout(200, 200);
    EXPECT_EQ(alpha->markerText(0), u"a.");
    EXPECT_EQ(alpha->markerText(25), u"z.");
    EXPECT_EQ(alpha->markerText(26), u"aa.");
    EXPECT_EQ(alpha->markerText(52), u"aaa.");
    // "aaa." has four characters of 6 pixels, which makes 24. One long marker widens the column
    // for the whole list, so a child added later can move the others.
    EXPECT_EQ(alpha->markerWidth, 4 * 6);  // the widest text in the fixed font
    EXPECT_EQ(alpha->markerHeight, 14);
    auto upper = listOf(3, BulletList::UPPER_ALPHA);
    upper->layout(200, 200);
    EXPECT_EQ(upper->markerText(2), u"C.");
    auto roman = listOf(4, BulletList::LOWER_ROMAN);
    roman->layout(200, 200);
    EXPECT_EQ(roman->markerText(3), u"iv.");
    auto decimal = listOf(2, BulletList::DECIMAL);
    decimal->setStartNumber(5);
    decimal->layout(200, 200);
    EXPECT_EQ(decimal->markerText(0), u"5.");
    EXPECT_EQ(decimal->markerText(1), u"6.");
    auto early = listOf(2, BulletList::DISC);
    early->setStartNumber(5);  // before the type: no effect
    early->setListType(BulletList::DECIMAL);
    early->layout(200, 200);
    EXPECT_EQ(early->markerText(0), u"1.");
    // A type the list does not know falls back to NONE, which draws no marker and takes no column.
    auto unknown = listOf(1, 42);
    unknown->layout(200, 200);
    EXPECT_EQ(unknown->listType, BulletList::NONE);
    EXPECT_EQ(unknown->markerWidth, 0);
}

TEST(BulletList, ChildrenStandAfterTheMarkerColumnWidenedByTheIndent) {
    auto list = listOf(2, BulletList::DISC, listStyle(2));
    list->layout(200, 200);
    // The disc takes 10 pixels and the indent of 2 adds two character widths of 6, so the column
    // is 22 wide.
    EXPECT_EQ(list->markerWidth, 10 + 2 * 6);
    // The 4 is the gap given to plainStyle in listStyle, so the child starts at 26.
    EXPECT_EQ(list->get(0)->relativeX, 22 + 4);
    EXPECT_EQ(list->get(0)->relativeY, 0);
    EXPECT_EQ(list->get(1)->relativeY, 14 + 4);    // the child's height and the line gap
    EXPECT_EQ(list->contentHeight, 2 * (14 + 4));  // each row with its gap
    // The column of 22, the gap of 4 and the two characters of "t0" at 6 pixels each add up to 38.
    EXPECT_EQ(list->contentWidth, 22 + 4 + 2 * 6);
}

TEST(BulletList, PlainChildrenMakeAPlainList) {
    auto list = listOf(3, BulletList::DISC);
    list->layout(200, 200);
    EXPECT_EQ(list->appearanceMode, PLAIN);
    // One interactive child is enough to make the list interactive. The mode is checked after a
    // new layout, since adding the child comes after the first one.
    list->add(new HyperlinkItem(u"x", u"u", uitest::plainStyle(0)));
    list->layout(200, 200);
    EXPECT_EQ(list->appearanceMode, INTERACTIVE);
}

TEST(BulletList, UpAndDownMoveTheFocusBetweenTheInteractiveChildren) {
    auto* list = new BulletList();
    list->setListType(BulletList::DECIMAL);
    std::vector<HyperlinkItem*> links;
    for (int i = 0; i < 3; ++i) {
        links.push_back(new HyperlinkItem(plat::format(u"link %d", i), u"u", nullptr));
        list->add(links.back());
        // A plain text follows each link, so the focus has to skip entries: the links stand at
        // indexes 0, 2 and 4 of the list.
        list->add(new StringItem(u"", u"text", uitest::plainStyle(0)));
    }
    ShownForm f({list});
    EXPECT_TRUE(links[0]->isFocused);
    // A result of 1 says the list used the key; 0 leaves it to others, as at the end of the list
    // below.
    EXPECT_EQ(list->keyPressed(VK_DOWN, DOWN), 1);
    EXPECT_TRUE(links[1]->isFocused);
    EXPECT_FALSE(links[0]->isFocused);
    // The digit 8 arrives with the DOWN action too, so the list has to look at the key code as
    // well. The focus stays on the second link, which is why the next DOWN reaches the third.
    EXPECT_EQ(list->keyPressed(KEY_NUM8, DOWN), 0);  // digits stay digits
    list->keyPressed(VK_DOWN, DOWN);
    EXPECT_TRUE(links[2]->isFocused);
    EXPECT_EQ(list->keyPressed(VK_DOWN, DOWN), 0);  // no wrap at the end
    list->keyPressed(VK_UP, UP);
    EXPECT_TRUE(links[1]->isFocused);
}

TEST(BulletList, TheFocusedEntryIsScrolledIntoView) {
    auto* list = new BulletList();
    std::vector<HyperlinkItem*> links;
    for (int i = 0; i < 30; ++i) {
        links.push_back(new HyperlinkItem(plat::format(u"entry %d", i), u"u", nullptr));
        list->add(links.back());
    }
    ShownForm f({list});
    // The first entry has the focus at the start, so 29 presses lead to the last of the 30.
    for (int i = 0; i < 29; ++i) f.key(VK_DOWN);
    ASSERT_TRUE(links[29]->isFocused);
    Screen& s = *f.form;
    int bottom = links[29]->lastPaintY + links[29]->itemHeight;
    // The offset is 0 at the top of the page and becomes negative as the content moves up.
    EXPECT_LT(s.column.getScrollOffset(), 0);
    // Both edges are checked in painted positions: the entry must end within the visible area and
    // must not start above it.
    EXPECT_LE(bottom, s.contentY + s.visibleHeight);
    EXPECT_GE(links[29]->lastPaintY, s.contentY);
    for (int i = 0; i < 29; ++i) f.key(VK_UP);
    ASSERT_TRUE(links[0]->isFocused);
    EXPECT_GE(links[0]->lastPaintY, s.contentY);
}

TEST(BulletList, PaintsDiscsCirclesAndSquaresBeforeEachChild) {
    for (int type : {BulletList::DISC, BulletList::CIRCLE, BulletList::SQUARE}) {
        auto list = listOf(1, type);
        // Marker, background and untouched surface have three different colours, so one pixel is
        // enough to tell which of them was painted there.
        list->markerColour = uitest::kRed;
        list->markerBackground = uitest::kBlue;
        list->hasMarkerBackground = true;
        list->layout(100, 100);
        // The surface is one text line high. A marker of 10 pixels in 14 leaves two rows free
        // above it and two below, so it covers rows 2 to 11.
        uitest::PaintSurface s(12, 14);
        list->paintContent(0, 0, 0, 100, &s.g);
        int top = (14 - 10) / 2;                         // centred against a text line
        EXPECT_EQ(s.at(0, top), uitest::kBlue) << type;  // the background square
        // Pixel (4, 6) is near the middle of the marker: disc and square fill it, while the circle
        // is only an outline and lets the background through.
        EXPECT_EQ(s.at(4, top + 4), type == BulletList::CIRCLE ? uitest::kBlue : uitest::kRed)
            << type;
        // Pixel (9, 11) is the last corner of the marker box. The square reaches it, though it
        // leaves the first corner blue; the round shapes leave both corners to the background.
        EXPECT_EQ(s.at(9, top + 9), type == BulletList::SQUARE ? uitest::kRed : uitest::kBlue)
            << type;
        // Row 12 lies just below the box, so the background must not have spilled into it.
        EXPECT_EQ(s.at(0, top + 10), uitest::kWhite) << type;
    }
}

}  // namespace
