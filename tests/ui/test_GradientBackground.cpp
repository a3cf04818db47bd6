/*
 * Checks gradient painting down to single pixels, first the colour ramp and then the backgrounds
 * that draw it row by row. A ramp holds one colour per row, with both end colours included, and
 * paint takes x, y, width and height and maps row y to the first entry. Each test paints on a
 * small white surface, so pixels left white prove that nothing was drawn there.
 */
#include <gtest/gtest.h>

#include "PaintSurface.h"
#include "ui/GradientBackground.h"

using namespace uitest;

namespace {

TEST(ColorRamp, InterpolatesEachByteInFixedPoint) {
    using Ramp = std::vector<plat::COLORREF>;
    // Both ends belong to the ramp, so n colours have n - 1 steps between them. With 6 colours
    // from 0 to 255 each step is 255 / 5 = 51, or 0x33. A single colour has no step to divide by
    // and is just the first one.
    EXPECT_EQ(makeColorRamp(0x000000, 0x0000FF, 2), (Ramp{0x000000, 0x0000FF}));
    EXPECT_EQ(makeColorRamp(0x123456, 0xFFFFFF, 1), (Ramp{0x123456}));
    EXPECT_TRUE(makeColorRamp(0x000000, 0xFFFFFF, 0).empty());
    EXPECT_EQ(makeColorRamp(0x000000, 0x0000FF, 6),
              (Ramp{0x000000, 0x000033, 0x000066, 0x000099, 0x0000CC, 0x0000FF}));
    // Falling bytes truncate toward zero too: 255 -> 0 over 3 steps.
    EXPECT_EQ(makeColorRamp(0xFF0000, 0x000000, 3), (Ramp{0xFF0000, 0x7F0000, 0x000000}));
    // The fourth byte is interpolated like the others.
    EXPECT_EQ(makeColorRamp(0x00000000, 0xFF000000, 2).back(), 0xFF000000u);
}

TEST(GradientBackground, RampsFromTheFirstToTheLastColour) {
    PaintSurface s(4, 8);
    GradientBackground(0x000000, 0x0000FF).paint(1, 1, 2, 6, &s.g);
    EXPECT_EQ(s.at(1, 1), 0x000000u);
    // The box starts at row 1, so surface row 3 is ramp entry 2: 2 x 51 = 102, or 0x66.
    EXPECT_EQ(s.at(2, 3), 0x000066u);
    EXPECT_EQ(s.at(1, 6), 0x0000FFu);
    EXPECT_EQ(s.at(0, 3), kWhite);  // only the box is painted
    EXPECT_EQ(s.at(3, 3), kWhite);
    EXPECT_EQ(s.at(1, 7), kWhite);
}

TEST(GradientBackground, PercentRangeLeavesTheOtherRowsInTheFirstColour) {
    PaintSurface s(2, 100);
    GradientBackground(kRed, kBlue, 0, 25, 75, true).paint(0, 0, 2, 100, &s.g);
    for (int y : {0, 10, 24, 75, 90, 99}) EXPECT_EQ(s.at(0, y), kRed) << y;
    // On 100 rows the range from 25 to 75 percent covers rows 25 to 74, which is 50 rows. The end
    // is exclusive, so row 75 is back in the first colour.
    std::vector<plat::COLORREF> ramp = makeColorRamp(kRed, kBlue, 50);
    for (int y = 25; y < 75; ++y) EXPECT_EQ(s.at(1, y), ramp[size_t(y - 25)]) << y;
}

TEST(GradientBackground, RecomputesItsRampWhenTheHeightChanges) {
    GradientBackground gradient(0x000000, 0x0000FF);
    PaintSurface a(1, 6), b(1, 2);
    gradient.paint(0, 0, 1, 6, &a.g);
    gradient.paint(0, 0, 1, 2, &b.g);
    EXPECT_EQ(a.at(0, 5), 0x0000FFu);
    // With two rows the last colour must already appear in row 1. A ramp kept from the 6-row paint
    // would give 0x33 there, so the same object is used for both heights and then for the first
    // height again.
    EXPECT_EQ(b.at(0, 1), 0x0000FFu);
    gradient.paint(0, 0, 1, 6, &a.g);
    EXPECT_EQ(a.at(0, 1), 0x000033u);
}

TEST(SplitGradientBackground, PaintsTwoBandsAndLeavesAnOddLastRow) {
    PaintSurface s(2, 7);
    // Each band has its own pair of colours and gets 7 / 2 = 3 rows: red to green in rows 0 to 2,
    // blue to black in rows 3 to 5.
    SplitGradientBackground(kRed, kGreen, kBlue, kBlack).paint(0, 0, 2, 7, &s.g);
    EXPECT_EQ(s.at(0, 0), kRed);
    EXPECT_EQ(s.at(0, 2), kGreen);
    EXPECT_EQ(s.at(0, 3), kBlue);
    EXPECT_EQ(s.at(0, 5), kBlack);
    EXPECT_EQ(s.at(0, 6), kWhite);  // 7 rows: two bands of 3, the last row unpainted
    auto split = createDefaultSplitGradient();
    // Four rows make two bands of two, so every row shows one of the four end colours unmixed.
    PaintSurface t(1, 4);
    split->paint(0, 0, 1, 4, &t.g);
    EXPECT_EQ(t.at(0, 0), 0xA18389u);
    EXPECT_EQ(t.at(0, 1), 0x644D52u);
    EXPECT_EQ(t.at(0, 2), 0x4F3A3Eu);
    EXPECT_EQ(t.at(0, 3), 0x261A1Au);
}

TEST(GradientBackground, DashedPenStyleDrawsDashedRows) {
    PaintSurface s(30, 2);
    // Both colours are black, so a white pixel within a row can come from the dash gap and not
    // from the ramp.
    GradientBackground(kBlack, kBlack, 1).paint(0, 0, 30, 2, &s.g);
    EXPECT_EQ(s.at(0, 0), kBlack);
    EXPECT_EQ(s.at(plat::kDashOn, 0), kWhite);  // the gap of the dash pattern
}

}  // namespace
