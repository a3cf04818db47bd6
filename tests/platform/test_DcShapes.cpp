// Pixel-exact tests of lines and shapes on tiny bitmaps: every pixel is checked.
#include <gtest/gtest.h>

#include "platform/Dc.h"
#include "support/PixelArt.h"

using namespace pixelart;
using plat::Bitmap;
using plat::Brush;
using plat::Dc;
using plat::Pen;
using plat::PenStyle;
using plat::Point;
using plat::Rect;

namespace {

// A drawing surface with a one-pixel black pen and a red brush, shown as "#" and "R" in the art.
// `bitmap` has to stay declared before `dc`: members are initialised in that order, and `dc` draws
// through a pointer to the bitmap.
struct Surface {
    explicit Surface(int w = 10, int h = 10) : bitmap(canvas(w, h)), dc(&bitmap) {
        dc.selectPen(Pen{PenStyle::Solid, 1, kBlack});
        dc.selectBrush(Brush{false, kRed});
    }
    std::string art() const { return render(bitmap); }
    Bitmap bitmap;
    Dc dc;
};

// The missing pixel is at the end of the drawing direction, not at the right or the bottom: from 1
// to 8 the line covers columns 1 to 7, and from 8 back to 3 it covers 8 to 4.
TEST(DcLines, LeaveOutTheirEndPixel) {
    Surface s;
    s.dc.moveTo(1, 1), s.dc.lineTo(8, 1);  // horizontal
    s.dc.moveTo(1, 3), s.dc.lineTo(1, 9);  // vertical
    s.dc.moveTo(3, 3), s.dc.lineTo(8, 8);  // diagonal
    s.dc.moveTo(8, 9), s.dc.lineTo(3, 9);  // right to left
    EXPECT_EQ(s.art(), join({
                           "..........",
                           ".#######..",
                           "..........",
                           ".#.#......",
                           ".#..#.....",
                           ".#...#....",
                           ".#....#...",
                           ".#.....#..",
                           ".#........",
                           "....#####.",
                       }));
    // The position is the end point itself although its pixel was left out. A following lineTo
    // starts by drawing it, so joined segments have neither a gap nor a pixel drawn twice.
    EXPECT_EQ(s.dc.currentPosition(), (Point{3, 9}));
}

// Step i lies on the row nearest i * 3 / 10, a half rounding down the screen; the end
// point (10, 3) itself is left out.
TEST(DcLines, ShallowSlopeTakesTheNearestRow) {
    // The tie is step 5: 5 * 3 / 10 is 1.5 and goes to row 2. Steps 2 to 4 (0.6, 0.9, 1.2) share
    // row 1 and step 9 (2.7) is alone in row 3. The surface has a column 10 so that a wrongly
    // drawn end point would show.
    Surface s(11, 4);
    s.dc.moveTo(0, 0), s.dc.lineTo(10, 3);
    EXPECT_EQ(s.art(), join({
                           "##.........",
                           "..###......",
                           ".....####..",
                           ".........#.",
                       }));
}

// Three pixels lie evenly around row 2, in rows 1 to 3. Two cannot, and the extra one goes to the
// left: the line at x = 5 covers columns 4 and 5. The width adds nothing to the length, so the
// first line still covers columns 1 to 8.
TEST(DcLines, WidePenIsCentredOnTheLine) {
    Surface s;
    s.dc.selectPen(Pen{PenStyle::Solid, 3, kBlack});
    s.dc.moveTo(1, 2), s.dc.lineTo(9, 2);
    s.dc.selectPen(Pen{PenStyle::Solid, 2, kBlue});
    s.dc.moveTo(5, 5), s.dc.lineTo(5, 9);
    EXPECT_EQ(s.art(), join({
                           "..........",
                           ".########.",
                           ".########.",
                           ".########.",
                           "..........",
                           "....BB....",
                           "....BB....",
                           "....BB....",
                           "....BB....",
                           "..........",
                       }));
}

TEST(DcLines, NullPenDrawsNothingButMoves) {
    Surface s;
    s.dc.selectPen(Pen{PenStyle::Null, 1, kBlack});
    s.dc.moveTo(0, 0), s.dc.lineTo(9, 9);
    EXPECT_EQ(s.art(), render(canvas(10, 10)));
    EXPECT_EQ(s.dc.currentPosition(), (Point{9, 9}));
}

// The dash pattern (18 on, 6 off) runs on across segments and restarts at moveTo.
TEST(DcLines, DashPatternRunsAlongThePolyline) {
    // Forty pixels are one whole period of 24 and the first 16 pixels of the next dash.
    const std::string dashed = std::string(18, '#') + std::string(6, '.') + std::string(16, '#');
    Surface one(40, 1);
    one.dc.selectPen(Pen{PenStyle::Dash, 1, kBlack});
    one.dc.moveTo(0, 0), one.dc.lineTo(40, 0);
    EXPECT_EQ(one.art(), dashed);

    // The joints lie inside the first dash (10) and inside the first gap (20). Since no end pixel
    // is drawn twice, the steps add up to 10 + 10 + 20 and the pattern matches that of the single
    // line.
    Surface split(40, 1);
    split.dc.selectPen(Pen{PenStyle::Dash, 1, kBlack});
    split.dc.moveTo(0, 0), split.dc.lineTo(10, 0), split.dc.lineTo(20, 0), split.dc.lineTo(40, 0);
    EXPECT_EQ(split.art(), dashed);

    Surface poly(40, 1);
    poly.dc.selectPen(Pen{PenStyle::Dash, 1, kBlack});
    const Point pts[] = {{0, 0}, {7, 0}, {40, 0}};
    poly.dc.polyline(pts, 3);
    EXPECT_EQ(poly.art(), dashed);

    // The second moveTo goes to where the pen already is, yet it starts a new dash. Each half is
    // therefore 18 on and 2 off, where an unbroken pattern would stay off up to pixel 23.
    Surface restart(40, 1);
    restart.dc.selectPen(Pen{PenStyle::Dash, 1, kBlack});
    restart.dc.moveTo(0, 0), restart.dc.lineTo(20, 0);
    restart.dc.moveTo(20, 0), restart.dc.lineTo(40, 0);
    EXPECT_EQ(restart.art(), std::string(18, '#') + ".." + std::string(18, '#') + "..");
}

// One diagonal step counts as one pixel of the pattern, so pixels 0 to 17 are on, 18 to 23 off and
// 24 to 29 on. Measured by true length, about 1.41 a step, the first gap would already begin near
// pixel 13.
TEST(DcLines, DiagonalDashCountsMajorAxisSteps) {
    Surface s(30, 30);
    s.dc.selectPen(Pen{PenStyle::Dash, 1, kBlack});
    s.dc.moveTo(0, 0), s.dc.lineTo(30, 30);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(s.bitmap.pixel(i, i) == Bitmap::toPixel(kBlack), i % 24 < 18) << i;
}

// The right and bottom edges are exclusive: (1, 1, 8, 6) reaches column 7 and row 5. With the wide
// pen the outline takes the pixels 1 to 3 and 7 to 9 in both directions, which leaves the brush
// the 3 x 3 block from 4 to 6.
TEST(DcShapes, RectangleOneAndThreePixelPens) {
    Surface thin;
    thin.dc.rectangle(1, 1, 8, 6);
    EXPECT_EQ(thin.art(), join({
                              "..........",
                              ".#######..",
                              ".#RRRRR#..",
                              ".#RRRRR#..",
                              ".#RRRRR#..",
                              ".#######..",
                              "..........",
                              "..........",
                              "..........",
                              "..........",
                          }));
    Surface wide;
    wide.dc.selectPen(Pen{PenStyle::Solid, 3, kBlack});
    wide.dc.rectangle(2, 2, 9, 9);  // path 2..8, the pen one pixel either side of it
    EXPECT_EQ(wide.art(), join({
                              "..........",
                              ".#########",
                              ".#########",
                              ".#########",
                              ".###RRR###",
                              ".###RRR###",
                              ".###RRR###",
                              ".#########",
                              ".#########",
                              ".#########",
                          }));
}

TEST(DcShapes, RectangleWithNullPenOrNullBrush) {
    Surface noPen;
    noPen.dc.selectPen(Pen{PenStyle::Null, 1, kBlack});
    // The fill covers columns 1 to 3 and rows 1 to 2; with a visible pen the shape would reach
    // column 4 and row 3.
    noPen.dc.rectangle(1, 1, 5, 4);  // GDI fills one pixel less at right and bottom
    Surface noBrush;
    noBrush.dc.selectBrush(Brush{true, kRed});
    noBrush.dc.rectangle(5, 5, 9, 9);
    Bitmap both = canvas(10, 10);
    Dc dc(&both);
    // The upper five rows come from one surface and the lower five from the other, so one picture
    // checks both cases.
    dc.bitBlt(0, 0, 10, 5, noPen.bitmap, 0, 0);
    dc.bitBlt(0, 5, 10, 5, noBrush.bitmap, 0, 5);
    EXPECT_EQ(render(both), join({
                                "..........",
                                ".RRR......",
                                ".RRR......",
                                "..........",
                                "..........",
                                ".....####.",
                                ".....#..#.",
                                ".....#..#.",
                                ".....####.",
                                "..........",
                            }));
}

TEST(DcShapes, DashedRectangleOutline) {
    Surface s(30, 8);
    s.dc.selectPen(Pen{PenStyle::Dash, 1, kBlack});
    s.dc.selectBrush(Brush{true, 0});
    // The outline is 72 steps long, three whole periods of 24, so its last gap ends just where the
    // first dash began.
    s.dc.rectangle(0, 0, 30, 8);
    // Clockwise from the top-left corner: 29 steps along the top (18 on, 6 off, 5 on), 7
    // down the right (on), 29 back along the bottom (6 on, 6 off, 17 on) and 7 up the left,
    // of which only the first is on: the pattern runs on around the corners.
    EXPECT_EQ(s.art(), join({
                           "##################......######",
                           ".............................#",
                           ".............................#",
                           ".............................#",
                           ".............................#",
                           ".............................#",
                           ".............................#",
                           "##################......######",
                       }));
}

TEST(DcShapes, FillRectIgnoresPenAndHonoursClip) {
    Surface s;
    s.dc.fillRect(Rect{1, 1, 4, 3}, kBlue);
    s.dc.fillRect(Rect{5, 5, 5, 9}, kBlue);  // empty: nothing
    // The clip reaches past the 10-pixel bitmap on purpose. Of the green columns 4 to 7 it lets 6
    // and 7 through, and of the line it lets through columns 6 to 9.
    s.dc.setClipRect(Rect{6, 0, 20, 20});
    s.dc.fillRect(Rect{4, 1, 8, 3}, kGreen);
    s.dc.moveTo(0, 6), s.dc.lineTo(10, 6);
    s.dc.setPixel(2, 8, kRed);  // outside the clip
    s.dc.setPixel(8, 8, kRed);
    // Reading obeys the clip as well: this pixel is blue, but it can be read only after resetClip.
    // Column 10 stays invalid even then, because it is outside the bitmap.
    EXPECT_EQ(s.dc.getPixel(2, 2), plat::CLR_INVALID);
    EXPECT_EQ(s.dc.getPixel(8, 8), kRed);
    s.dc.resetClip();
    EXPECT_EQ(s.dc.getPixel(2, 2), kBlue);
    EXPECT_EQ(s.dc.getPixel(10, 2), plat::CLR_INVALID);
    EXPECT_EQ(s.art(), join({
                           "..........",
                           ".BBB..GG..",
                           ".BBB..GG..",
                           "..........",
                           "..........",
                           "..........",
                           "......####",
                           "..........",
                           "........R.",
                           "..........",
                       }));
}

TEST(DcShapes, ClipLimitsShapesAndIsKeptInsideTheBitmap) {
    Surface s;
    s.dc.setClipRect(Rect{-5, -5, 4, 4});
    EXPECT_EQ(s.dc.clipBox(), (Rect{0, 0, 4, 4}));
    // The shape is cut, not fitted to the clip: its left and top edges show, while no outline
    // appears along the clip's own right and bottom edges.
    s.dc.rectangle(1, 1, 8, 8);
    // Nothing is drawn after this, so the narrower clip is checked by clipBox alone and the art
    // still shows the 4 x 4 one.
    s.dc.intersectClipRect(Rect{2, 2, 9, 9});
    EXPECT_EQ(s.dc.clipBox(), (Rect{2, 2, 4, 4}));
    EXPECT_EQ(s.art(), join({
                           "..........",
                           ".###......",
                           ".#RR......",
                           ".#RR......",
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                       }));
}

TEST(DcShapes, RoundRectCorners) {
    Surface s(14, 10);
    // The last two arguments are the full width and height of the corner ellipse, so the radius is
    // 4. Each corner loses three pixels: two in the outermost row and one in the next.
    s.dc.roundRect(0, 0, 14, 10, 8, 8);
    EXPECT_EQ(s.art(), join({
                           "..##########..",
                           ".#RRRRRRRRRR#.",
                           "#RRRRRRRRRRRR#",
                           "#RRRRRRRRRRRR#",
                           "#RRRRRRRRRRRR#",
                           "#RRRRRRRRRRRR#",
                           "#RRRRRRRRRRRR#",
                           "#RRRRRRRRRRRR#",
                           ".#RRRRRRRRRR#.",
                           "..##########..",
                       }));
}

TEST(DcShapes, EllipseIsSymmetricInsideItsBox) {
    Surface s(12, 12);
    s.dc.ellipse(1, 1, 11, 11);
    EXPECT_EQ(s.art(), join({
                           "............",
                           "....####....",
                           "..##RRRR##..",
                           "..#RRRRRR#..",
                           ".#RRRRRRRR#.",
                           ".#RRRRRRRR#.",
                           ".#RRRRRRRR#.",
                           ".#RRRRRRRR#.",
                           "..#RRRRRR#..",
                           "..##RRRR##..",
                           "....####....",
                           "............",
                       }));
    // Odd sizes too: mirror images across both axes, touching all four sides.
    Surface odd(9, 7);
    // With odd sizes the middle column 4 and the middle row 3 are their own mirror images, a case
    // the even 10 x 10 ellipse does not have.
    odd.dc.ellipse(0, 0, 9, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            EXPECT_EQ(odd.bitmap.pixel(x, y), odd.bitmap.pixel(8 - x, y)) << x << "," << y;
            EXPECT_EQ(odd.bitmap.pixel(x, y), odd.bitmap.pixel(x, 6 - y)) << x << "," << y;
        }
    // Symmetry alone would also hold for an ellipse drawn too small or not at all, so its extent
    // is checked separately.
    EXPECT_EQ(inkBox(odd.bitmap, kWhite), (Rect{0, 0, 9, 7}));
}

TEST(DcShapes, PolygonFillsAlternateAndOutlines) {
    Surface s;
    // The outline closes itself from the last point to the first. Each edge leaves out its end
    // pixel and the next edge starts with it, so all three corners are drawn.
    const Point tri[] = {{1, 1}, {8, 1}, {1, 8}};
    s.dc.polygon(tri, 3);
    EXPECT_EQ(s.art(), join({
                           "..........",
                           ".########.",
                           ".#RRRRR#..",
                           ".#RRRR#...",
                           ".#RRR#....",
                           ".#RR#.....",
                           ".#R#......",
                           ".##.......",
                           ".#........",
                           "..........",
                       }));
    // A self-crossing star leaves its centre unfilled with the alternate rule.
    Surface star(11, 11);
    // Without an outline, the colour of a pixel tells whether the fill reached it.
    star.dc.selectPen(Pen{PenStyle::Null, 1, 0});
    // The points visit every second tip of the star. Along row 5 the edges cross at about x = 2.3,
    // 3.5, 6.5 and 7.7; x = 5 lies after two crossings and stays white. Along row 2 they cross at
    // about 4.4 and 5.6, so x = 5 lies after one and is filled.
    const Point pts[] = {{5, 0}, {8, 10}, {0, 3}, {10, 3}, {2, 10}};
    star.dc.polygon(pts, 5);
    EXPECT_EQ(star.bitmap.pixel(5, 5), Bitmap::toPixel(kWhite));
    EXPECT_EQ(star.bitmap.pixel(5, 2), Bitmap::toPixel(kRed));
}

}  // namespace

namespace {

// Sizes from a page or a server can be anything: far-off or huge coordinates are clamped
// (no overflow) and a line far outside the clip costs only its visible steps.
TEST(DcShapes, ExtremeCoordinatesAreSafe) {
    Surface s;
    // The smallest int is written as a difference because 2147483648 does not fit an int, so
    // negating that literal would give a wider type. The distance from `small` to `big` is
    // 4294967295, which does not fit an int either.
    const int big = 2147483647, small = -2147483647 - 1;
    s.dc.moveTo(small, small), s.dc.lineTo(big, big);
    // Ten of this line's 4294967295 steps fall on the bitmap, in column 5.
    s.dc.moveTo(5, small), s.dc.lineTo(5, big);
    s.dc.rectangle(small, small, big, big);
    s.dc.roundRect(small, 0, big, 10, big, big);
    s.dc.ellipse(small, small, big, 5);
    s.dc.fillRect(Rect{small, 8, big, big}, kBlue);
    const Point pts[] = {{small, small}, {big, 0}, {0, big}};
    s.dc.polygon(pts, 3);
    s.dc.selectPen(Pen{PenStyle::Solid, big, kGreen});
    s.dc.moveTo(0, 0), s.dc.lineTo(3, 9);
    // The destination ends at small + big, which is -1, so this copy lies wholly left of and above
    // the bitmap. The next one starts at `big`, where adding its size would exceed an int.
    s.dc.stretchBlt(small, small, big, big, s.bitmap, 0, 0, 10, 10);
    s.dc.bitBlt(big, big, big, big, s.bitmap, small, small);
    s.dc.textOut(big, big, u"中");
    Rect r{small, small, big, big};
    s.dc.drawText(u"中文 text", r, plat::DT_CENTER | plat::DT_WORDBREAK);
    // The sanitizers report any overflow; the polygon was the last fill of this corner.
    EXPECT_EQ(s.bitmap.pixel(9, 9), Bitmap::toPixel(kRed));
}

}  // namespace
