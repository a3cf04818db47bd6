// ProgressBarItem: values and their bounds, the segments painted for a value, the text
// positions, keys and taps, and the empty bar of a zero maximum.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "ui/PaintSurface.h"
#include "ui/TestStyles.h"
#include "widgets/ProgressBarItem.h"

using namespace widgettest;

namespace {

// Paddings 0 except the horizontal gap of 2; the fixed font makes "60" 12 pixels wide.
Style* barStyle(int layout = 0) {
    Style* s = uitest::plainStyle(0, 2, layout);
    s->fontColor = 0;
    return s;
}

int segmentsIn(const uitest::PaintSurface& s, int y) {
    int count = 0;
    for (int x = 0; x + 1 < s.bitmap.width(); ++x)
        if (s.at(x, y) != uitest::kBlue && s.at(x + 1, y) == uitest::kBlue) ++count;
    return count + (s.at(0, y) == uitest::kBlue ? 1 : 0);
}

TEST(ProgressBarItem, ValuesAreKeptWithinTheRange) {
    ProgressBarItem bar(u"", true, 100, 150, barStyle());
    EXPECT_EQ(bar.getValue(), 100);
    EXPECT_EQ(bar.valueText, u"100");
    bar.setValue(-5);
    EXPECT_EQ(bar.getValue(), 0);
    EXPECT_EQ(bar.appearanceMode, INTERACTIVE);
    ProgressBarItem plain(u"", false, 10, 3, barStyle());
    EXPECT_EQ(plain.appearanceMode, PLAIN);
    EXPECT_EQ(plain.keyPressed(VK_RIGHT, RIGHT), 0);
}

TEST(ProgressBarItem, SixtyOfAHundredFillsNineSegmentsAfterItsText) {
    ProgressBarItem bar(u"", true, 100, 60, barStyle());
    bar.calcContentSize(166, 166);
    bar.contentWidth = 150;  // as in a 150-pixel content box
    EXPECT_EQ(bar.textWidth, 12 + 2);
    EXPECT_EQ(bar.textPosition, 0);
    EXPECT_EQ(bar.contentHeight, 14);  // the text is higher than the 10-pixel bar
    uitest::PaintSurface s(170, 14);
    bar.paintContent(0, 0, 0, 170, &s.g);
    // (150 - 14) x 60 / 100 = 81 pixels; (81 + 0) / 9 = 9 segments from x = 14.
    EXPECT_EQ(segmentsIn(s, 5), 9);
    EXPECT_EQ(s.at(14, 5), uitest::kBlue);
    EXPECT_EQ(s.at(19, 5), uitest::kBlue);
    EXPECT_EQ(s.at(20, 5), uitest::kWhite);  // the gap after the first segment
    EXPECT_EQ(s.at(14 + 9 * 9, 5), uitest::kWhite);
}

TEST(ProgressBarItem, ValueZeroAndMaximumZeroPaintNoSegment) {
    for (int maximum : {100, 0}) {
        ProgressBarItem bar(u"", true, maximum, 0, barStyle());
        bar.calcContentSize(100, 100);
        uitest::PaintSurface s(110, 14);
        bar.paintContent(0, 0, 0, 110, &s.g);
        EXPECT_EQ(segmentsIn(s, 5), 0) << "maximum " << maximum;
    }
    ProgressBarItem empty(u"", true, 0, 7, barStyle());
    empty.layout(100, 100);
    EXPECT_EQ(empty.getValue(), 0);
    EXPECT_EQ(empty.keyPressed(VK_RIGHT, RIGHT), 1);  // consumed, nothing to add
    EXPECT_EQ(empty.pointerPressed(1, 1), 1);
    EXPECT_EQ(empty.getValue(), 0);
}

TEST(ProgressBarItem, AnIndefiniteBarPastItsRangeIsFullAndNoMore) {
    // The page's value of an indefinite bar is not clamped; past the range of 20 the bar is
    // as full as at 20: (100 + 100 mod 9) / 9 = 11 segments, the last ending at x = 96.
    for (int value : {20, 21, 1000000000, 2147483647}) {
        ProgressBarItem bar(u"", true, ProgressBarItem::kIndefinite, value, barStyle());
        bar.calcContentSize(100, 100);
        uitest::PaintSurface s(110, 14);
        bar.paintContent(0, 0, 0, 110, &s.g);
        EXPECT_EQ(segmentsIn(s, 5), 11) << "value " << value;
        EXPECT_EQ(s.at(95, 5), uitest::kBlue) << "value " << value;
        EXPECT_NE(s.at(100, 5), uitest::kBlue) << "value " << value;
    }
}

TEST(ProgressBarItem, KeysStepByOneAndStopAtTheEnds) {
    ProgressBarItem bar(u"", true, 3, 2, barStyle());
    bar.layout(100, 100);
    EXPECT_EQ(bar.keyPressed(VK_RIGHT, RIGHT), 1);
    EXPECT_EQ(bar.getValue(), 3);
    EXPECT_EQ(bar.keyPressed(VK_RIGHT, RIGHT), 1);  // at the maximum: consumed, unchanged
    EXPECT_EQ(bar.getValue(), 3);
    EXPECT_EQ(bar.pointerPressed(2, 2), 1);  // a tap at the maximum wraps to 0
    EXPECT_EQ(bar.getValue(), 0);
    EXPECT_EQ(bar.keyPressed(VK_LEFT, LEFT), 1);
    EXPECT_EQ(bar.getValue(), 0);
    EXPECT_EQ(bar.pointerPressed(2, 2), 1);
    EXPECT_EQ(bar.getValue(), 1);
    EXPECT_EQ(bar.pointerPressed(-1, 2), 0);  // outside the item
    EXPECT_EQ(bar.keyPressed(VK_UP, UP), 0);
}

TEST(ProgressBarItem, WidthAndTextPositionFollowTheLayoutFlags) {
    ProgressBarItem expand(u"", true, 100, 5, barStyle(LAYOUT_EXPAND | LAYOUT_RIGHT));
    expand.layout(90, 120);
    expand.calcContentSize(90, 120);
    EXPECT_EQ(expand.contentWidth, 120);
    EXPECT_EQ(expand.textPosition, 1);
    ProgressBarItem shrink(u"", true, 100, 5, barStyle(LAYOUT_SHRINK | LAYOUT_CENTER));
    shrink.layout(90, 120);
    shrink.calcContentSize(90, 21);
    EXPECT_EQ(shrink.contentWidth, 10);  // a third of the line, at least 10
    EXPECT_EQ(shrink.textPosition, 2);
    ProgressBarItem indefinite(u"", true, ProgressBarItem::kIndefinite, 2, barStyle());
    indefinite.layout(90, 90);
    EXPECT_FALSE(indefinite.showValue);
    EXPECT_EQ(indefinite.maxValue, 20);
    EXPECT_EQ(indefinite.animate(), 1);  // running
    EXPECT_EQ(indefinite.step, 1);
}

}  // namespace
