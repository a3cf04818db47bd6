// Pixel-exact tests of the background and border painters on tiny bitmaps.
#include <gtest/gtest.h>

#include "PaintSurface.h"
#include "ui/Background.h"
#include "ui/Border.h"
#include "ui/Style.h"

using namespace uitest;

namespace {

TEST(Backgrounds, PlainAndColourFillExactlyTheBox) {
    PaintSurface s(6, 4);
    // The surface starts black because a plain Background fills with white, which would not show
    // on a fresh one. plat::Rect holds edges, while paint takes a width and a height.
    s.dc.fillRect(plat::Rect{0, 0, 6, 4}, kBlack);
    Background().paint(1, 1, 2, 2, &s.g);
    ColorBackground(kRed).paint(3, 1, 2, 3, &s.g);
    EXPECT_EQ(s.art(), join({"######", "#..RR#", "#..RR#", "###RR#"}));
    ColorValue green(kGreen);
    ColorBackground fromValue(&green);
    EXPECT_EQ(fromValue.getColor(), kGreen);
    EXPECT_EQ(fromValue.insets(), 0);
}

// The arguments are the fill, the light colour, the dark colour and the width. The top line stops
// before column 5 and the left one before row 4, so the dark lines take those two corners.
TEST(Backgrounds, BevelLightsTopLeftAndDarkensBottomRight) {
    PaintSurface s(7, 6);
    BevelBackground(kRed, kGreen, kBlue, 1).paint(1, 1, 5, 4, &s.g);
    // Lines leave out their end pixel, so the bottom-right corner keeps the fill.
    EXPECT_EQ(s.art(), join({".......", ".GGGGB.", ".GRRRB.", ".GRRRB.", ".BBBBR.", "......."}));
}

// A pen of 3 centred on the edge would spill one pixel over it; drawn inside, it leaves 8 - 2 x 3
// = 2 red pixels each way.
TEST(Backgrounds, FrameKeepsAWidePenInsideTheBox) {
    PaintSurface s(10, 10);
    FrameBackground frame(kRed, kBlack, 3);
    frame.paint(1, 1, 8, 8, &s.g);
    EXPECT_EQ(frame.insets(), 3);
    EXPECT_EQ(s.art(),
              join({"..........", ".########.", ".########.", ".########.", ".###RR###.",
                    ".###RR###.", ".########.", ".########.", ".########.", ".........."}));
}

TEST(Backgrounds, RoundRectLeavesTheCornersOut) {
    PaintSurface s(12, 12);
    RoundRectBackground(kBlue, 6, 6).paint(0, 0, 12, 12, &s.g);
    EXPECT_EQ(s.at(0, 0), kWhite);
    EXPECT_EQ(s.at(11, 11), kWhite);
    // Pixels halfway along the edges show that the shape still reaches the sides of the box.
    EXPECT_EQ(s.at(6, 0), kBlue);
    EXPECT_EQ(s.at(0, 6), kBlue);
    EXPECT_EQ(s.at(6, 6), kBlue);
}

TEST(Backgrounds, RoundTopSquaresTheLowerCornersInsideTheBox) {
    PaintSurface s(12, 14);
    // The odd height tests the whole-number halving: 1 + 11 / 2 is 6. The last row is 1 + 11 - 1 =
    // 11, so row 12 would show any spill.
    RoundTopBackground(kBlue, 6, 6).paint(0, 1, 12, 11, &s.g);
    EXPECT_EQ(s.at(0, 1), kWhite);  // round top corner
    EXPECT_EQ(s.at(0, 6), kBlue);   // lower half filled from y + 11 / 2
    EXPECT_EQ(s.at(0, 11), kBlue);  // square bottom corner, the box's last row
    EXPECT_EQ(s.at(11, 11), kBlue);
    for (int x = 0; x < 12; ++x) EXPECT_EQ(s.at(x, 12), kWhite) << x;  // nothing below
}

// Zero means no border at all, not the thinnest line.
TEST(Borders, LineBorderOfWidthZeroDrawsNothing) {
    PaintSurface s(6, 6);
    LineBorder(kBlack, 0).paint(0, 0, 6, 6, &s.g);
    EXPECT_EQ(s.art(), join({"......", "......", "......", "......", "......", "......"}));
}

TEST(Borders, LineBorderStaysInsideTheBox) {
    PaintSurface s(10, 10);
    LineBorder(kBlack, 1).paint(1, 1, 8, 8, &s.g);
    EXPECT_EQ(s.art(),
              join({"..........", ".########.", ".#......#.", ".#......#.", ".#......#.",
                    ".#......#.", ".#......#.", ".#......#.", ".########.", ".........."}));
    PaintSurface wide(10, 10);
    LineBorder border(kRed, 3);
    border.paint(1, 1, 8, 8, &wide.g);
    EXPECT_EQ(border.insets(), 3);
    // Each line is centred one pixel inside the edge, so three pixels cover the edge.
    EXPECT_EQ(wide.art(),
              join({"..........", ".RRRRRRRR.", ".RRRRRRRR.", ".RRRRRRRR.", ".RRR..RRR.",
                    ".RRR..RRR.", ".RRRRRRRR.", ".RRRRRRRR.", ".RRRRRRRR.", ".........."}));
}

TEST(Borders, DashedBorderRepeatsItsPatternAndLeavesTheInside) {
    PaintSurface s(40, 6);
    s.dc.fillRect(plat::Rect{5, 2, 30, 4}, kRed);
    DashedBorder(kBlack, 1).paint(0, 0, 40, 6, &s.g);
    std::string top = s.art().substr(0, 40);
    // The last of the 40 pixels stays blank, so 39 are left for a dash, a gap and a second dash
    // that goes on to the end of the line.
    EXPECT_EQ(top, std::string(plat::kDashOn, '#') + std::string(plat::kDashOff, '.') +
                       std::string(39 - plat::kDashOn - plat::kDashOff, '#') + ".");
    EXPECT_EQ(s.at(10, 2), kRed);  // the inside is left as it is
    EXPECT_EQ(s.at(0, 2), kBlack);
}

TEST(Borders, RoundBorderIsHollow) {
    PaintSurface s(12, 12);
    s.dc.fillRect(plat::Rect{0, 0, 12, 12}, kGreen);
    // The middle and the corner keep the green laid down first, so the border neither fills its
    // shape nor touches what lies outside the curve.
    RoundBorder(kBlack, 1, 6, 6).paint(0, 0, 12, 12, &s.g);
    EXPECT_EQ(s.at(6, 6), kGreen);
    EXPECT_EQ(s.at(6, 0), kBlack);
    EXPECT_EQ(s.at(0, 0), kGreen);  // the corner is cut off
}

TEST(Borders, UnderlineUsesItsOwnColourInsideTheBox) {
    PaintSurface s(8, 7);
    s.dc.selectPen(plat::Pen{plat::PenStyle::Solid, 1, kGreen});  // must not be used
    // The box covers rows 1 to 5, so a line of 2 takes rows 4 and 5 and leaves row 6 blank.
    UnderlineBorder(kRed, 2).paint(1, 1, 6, 5, &s.g);
    EXPECT_EQ(s.art(), join({"........", "........", "........", "........", ".RRRRRR.", ".RRRRRR.",
                             "........"}));
    EXPECT_EQ(s.dc.pen().color, kGreen);
}

// Pen and brush belong to the shared drawing context, so a painter that left its own selected
// would change what is drawn next. One check at the end is enough: later painters put back what
// they found, a leftover included.
TEST(Borders, PaintersPutBackTheSelectedObjects) {
    PaintSurface s(10, 10);
    plat::Pen pen{plat::PenStyle::Solid, 2, kGreen};
    plat::Brush brush{false, kBlue};
    s.dc.selectPen(pen);
    s.dc.selectBrush(brush);
    LineBorder(kBlack, 2).paint(0, 0, 10, 10, &s.g);
    DashedBorder(kBlack, 1).paint(0, 0, 10, 10, &s.g);
    RoundBorder(kBlack, 1, 4, 4).paint(0, 0, 10, 10, &s.g);
    FrameBackground(kRed, kBlack, 1).paint(0, 0, 10, 10, &s.g);
    RoundRectBackground(kRed, 4, 4).paint(0, 0, 10, 10, &s.g);
    EXPECT_EQ(s.dc.pen(), pen);
    EXPECT_EQ(s.dc.brush(), brush);
}

// The width is kept as given and only the insets are limited to 0; negative ones would make the
// content larger than its box.
TEST(Borders, InsetsAreNeverNegative) {
    LineBorder b(kBlack, -4);
    EXPECT_EQ(b.insets(), 0);
    EXPECT_EQ(b.getWidth(), -4);
    Background plain;
    EXPECT_EQ(plain.insets(), 0);
}

}  // namespace
