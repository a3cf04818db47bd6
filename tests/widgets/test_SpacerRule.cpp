// Spacer keeps its size; RuleItem draws `thickness` lines, solid or dashed, as long as the
// line when it expands.
#include <gtest/gtest.h>

#include "ui/DefaultStyles.h"
#include "ui/PaintSurface.h"
#include "widgets/RuleItem.h"
#include "widgets/Spacer.h"

namespace {

// The width given to the constructor wins over the line width passed to layout, here 240 on a line
// of 320, and a height left out becomes kDefaultHeight.
TEST(Spacer, KeepsItsSizeThroughEveryLayout) {
    Spacer gap(240);
    gap.layout(240, 240);
    EXPECT_EQ(gap.itemWidth, 240);
    EXPECT_EQ(gap.itemHeight, Spacer::kDefaultHeight);
    gap.layout(320, 320);  // rotated
    EXPECT_EQ(gap.itemWidth, 240);
    Spacer small(10, 3);
    small.layout(100, 100);
    EXPECT_EQ(small.itemHeight, 3);
    EXPECT_EQ(small.appearanceMode, PLAIN);
}

// A negative lineType leaves the LineType property unset, which differs from setting it to 0, so
// the check is for >= 0.
Style* ruleStyle(int layout, plat::COLORREF colour, int lineType = -1) {
    auto* s = new Style();
    s->layout = layout;
    s->fontColor = colour;
    if (lineType >= 0) s->setProperty(StylePropertyId::LineType, StyleIntValue{lineType});
    return s;
}

TEST(RuleItem, ExpandingRuleSpansTheLineInTheStyleColour) {
    RuleItem rule(0, 2, 0xFFFFFF, ruleStyle(LAYOUT_EXPAND, uitest::kRed));
    rule.layout(8, 8);
    EXPECT_EQ(rule.contentWidth, 8);
    EXPECT_EQ(rule.contentHeight, 2);
    EXPECT_EQ(rule.colour, uitest::kRed);  // the style's colour replaces the constructor's
    uitest::PaintSurface s(10, 4);
    // Painted at y = 1, the two lines cover rows 1 and 2. The line of 8 pixels leaves columns 8
    // and 9 of the surface untouched.
    rule.paint(0, 1, 0, 8, &s.g, false);
    EXPECT_EQ(s.art(), uitest::join({"..........", "RRRRRRRR..", "RRRRRRRR..", ".........."}));
}

TEST(RuleItem, WidthsThicknessAndDashes) {
    RuleItem none(0, 1, 0xFFFFFF, ruleStyle(0, uitest::kRed));  // "hr" without expand: width 0
    none.layout(100, 100);
    EXPECT_EQ(none.contentWidth, 0);
    RuleItem wide(500, 1, 0xFFFFFF, ruleStyle(0, uitest::kRed));
    wide.layout(100, 100);
    EXPECT_EQ(wide.contentWidth, 100);  // cut to the line
    // Expanding affects only the width, so a thickness of 0 still gives a content height of 0.
    RuleItem flat(0, 0, 0xFFFFFF, ruleStyle(LAYOUT_EXPAND, uitest::kRed));
    flat.layout(100, 100);
    EXPECT_EQ(flat.contentHeight, 0);
    RuleItem dashed(0, 1, 0xFFFFFF, ruleStyle(LAYOUT_EXPAND, uitest::kBlue, 1));
    dashed.layout(30, 30);
    EXPECT_EQ(dashed.penStyle, 1);
    uitest::PaintSurface s(30, 1);
    dashed.paintContent(0, 0, 0, 30, &s.g);
    // A dash is 18 pixels and its gap 6, so 30 pixels hold one dash, one gap and the first 6
    // pixels of the next dash.
    EXPECT_EQ(s.art(), std::string(18, 'B') + std::string(6, '.') + std::string(6, 'B'));
    RuleItem solid(0, 1, 0xFFFFFF, ruleStyle(LAYOUT_EXPAND, uitest::kBlue, 0));
    solid.layout(30, 30);
    EXPECT_EQ(solid.penStyle, 0);
}

TEST(RuleItem, AHugeThicknessDrawsOnlyWhatIsVisible) {
    // Over a billion lines start 100 rows above the surface. They cover its three rows, and the
    // test ends in reasonable time only if the lines out of view are skipped.
    RuleItem thick(0, 1 << 30, 0xFFFFFF, ruleStyle(LAYOUT_EXPAND, uitest::kBlue));
    thick.layout(5, 5);
    uitest::PaintSurface s(5, 3);
    thick.paintContent(0, -100, 0, 5, &s.g);
    EXPECT_EQ(s.art(), uitest::join({"BBBBB", "BBBBB", "BBBBB"}));
}

}  // namespace
