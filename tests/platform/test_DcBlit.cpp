// Block copies: plain, stretched, 8-bit palettised (bottom-up DIB rows) and alpha blended.
#include <gtest/gtest.h>

#include "platform/Dc.h"
#include "support/PixelArt.h"

using namespace pixelart;
using plat::Bitmap;
using plat::Dc;
using plat::PaletteEntry;
using plat::Rect;

namespace {

// A 2 x 2 source: red green / blue black.
Bitmap quad() {
    Bitmap b(2, 2);
    b.setPixel(0, 0, Bitmap::toPixel(kRed));
    b.setPixel(1, 0, Bitmap::toPixel(kGreen));
    b.setPixel(0, 1, Bitmap::toPixel(kBlue));
    b.setPixel(1, 1, Bitmap::toPixel(kBlack));
    return b;
}

TEST(DcBlit, BitBltCopiesWhatOverlapsSourceAndClip) {
    Bitmap dst = canvas(6, 4);
    Dc dc(&dst);
    const Bitmap src = quad();
    dc.bitBlt(0, 0, 2, 2, src, 0, 0);
    dc.bitBlt(3, 1, 5, 5, src, -1, 0);  // the source column -1 does not exist
    dc.setClipRect(Rect{0, 3, 6, 4});
    dc.bitBlt(0, 2, 2, 2, src, 0, 0);  // only its second row is inside the clip
    EXPECT_EQ(render(dst), join({
                               "RG....",
                               "B#..RG",
                               "....B#",
                               "B#....",
                           }));
}

TEST(DcBlit, BitBltWithinOneBitmapScrolls) {
    Bitmap b = canvas(3, 4);
    for (int x = 0; x < 3; ++x)
        b.setPixel(x, 0, Bitmap::toPixel(kRed)), b.setPixel(x, 1, Bitmap::toPixel(kBlue));
    Dc dc(&b);
    dc.bitBlt(0, 1, 3, 3, b, 0, 0);  // down by one: rows must not be read after being written
    EXPECT_EQ(render(b), join({"RRR", "RRR", "BBB", "..."}));
    dc.bitBlt(0, 0, 3, 3, b, 0, 1);  // and back up
    EXPECT_EQ(render(b), join({"RRR", "BBB", "...", "..."}));
}

TEST(DcBlit, StretchBltNearestNeighbour) {
    Bitmap up = canvas(5, 4);
    Dc dc(&up);
    dc.stretchBlt(0, 0, 4, 4, quad(), 0, 0, 2, 2);
    EXPECT_EQ(render(up), join({
                              "RRGG.",
                              "RRGG.",
                              "BB##.",
                              "BB##.",
                          }));
    // Shrinking takes the source pixel under each destination pixel's centre.
    Bitmap stripes = canvas(4, 1);
    stripes.setPixel(1, 0, Bitmap::toPixel(kBlack));
    stripes.setPixel(3, 0, Bitmap::toPixel(kBlack));
    Bitmap down = canvas(2, 1);
    Dc small(&down);
    small.stretchBlt(0, 0, 2, 1, stripes, 0, 0, 4, 1);
    EXPECT_EQ(render(down), "##");
    // Negative or empty sizes draw nothing.
    small.stretchBlt(0, 0, -2, 1, quad(), 0, 0, 2, 2);
    small.stretchBlt(0, 0, 2, 1, quad(), 0, 0, 0, 2);
    EXPECT_EQ(render(down), "##");
}

TEST(DcBlit, StretchDib8ReadsBottomUpPaddedRowsThroughThePalette) {
    // 3 x 2 pixels, rows padded to 4 bytes, the bottom row first. Index 3 is beyond the
    // palette and shows black.
    const uint8_t pixels[] = {
        2, 3, 0, 0xEE,  // bottom row: blue, (none), white
        0, 1, 2, 0xEE,  // top row: white, red, blue
    };
    const PaletteEntry palette[] = {{255, 255, 255, 0}, {0, 0, 255, 0}, {255, 0, 0, 0}};
    Bitmap dst = canvas(4, 3);
    Dc dc(&dst);
    dc.stretchDib8(0, 0, 3, 2, pixels, 3, 2, true, palette, 3, 0, 0, 3, 2);
    EXPECT_EQ(render(dst), join({".RB.", "B#..", "...."}));

    Bitmap twice = canvas(6, 2);
    Dc dc2(&twice);
    dc2.stretchDib8(0, 0, 6, 2, pixels, 3, 2, false, palette, 3, 0, 0, 3, 1);  // top-down
    EXPECT_EQ(render(twice), join({"BB##..", "BB##.."}));
}

TEST(DcBlit, AlphaBlendUsesStraightAlpha) {
    Bitmap dst = canvas(3, 1);
    Bitmap src(3, 1);
    src.setPixel(0, 0, 0xff0000ffu);  // opaque blue
    src.setPixel(1, 0, 0x80ff0000u);  // half red
    src.setPixel(2, 0, 0x00000000u);  // transparent
    Dc dc(&dst);
    dc.alphaBlend(0, 0, 3, 1, src, 0, 0, 3, 1);
    EXPECT_EQ(dc.getPixel(0, 0), kBlue);
    const plat::COLORREF half = dc.getPixel(1, 0);
    EXPECT_EQ(plat::GetRValue(half), 255);
    EXPECT_NEAR(plat::GetGValue(half), 127, 1);
    EXPECT_NEAR(plat::GetBValue(half), 127, 1);
    EXPECT_EQ(dc.getPixel(2, 0), kWhite);
}

}  // namespace
