/*
 * Checks the clip rectangle a Graphics keeps and how it relates to the device it draws on. Setting
 * a clip replaces the old one and cuts it to the surface, clipRect intersects with the current
 * one, and reset returns to the full size. GraphicsClip narrows the Graphics and its Dc together
 * for one scope, then puts both back.
 */
#include <gtest/gtest.h>

#include "PaintSurface.h"

using uitest::PaintSurface;

namespace {

// The first four numbers are the requested clip, the last four the clip expected after it is cut
// to the surface. An empty result is expected as all zeros, whatever the origin was.
struct ClipCase {
    const char* name;
    int x, y, w, h;
    int cx, cy, cw, ch;
};

TEST(Graphics, SetClipKeepsTheClipOnTheSurface) {
    // A negative origin shortens the clip: from -5 with width 20, 15 columns remain from 0 on. In
    // the last case x + w does not fit in an int, so the width must come from the space left, 240
    // - 1 = 239.
    const ClipCase cases[] = {
        {"whole surface", 0, 0, 240, 320, 0, 0, 240, 320},
        {"inside", 10, 20, 30, 40, 10, 20, 30, 40},
        {"zero width", 0, 0, 0, 10, 0, 0, 0, 0},
        {"negative height", 5, 5, 10, -1, 0, 0, 0, 0},
        {"right of the surface", 240, 0, 10, 10, 0, 0, 0, 0},
        {"below the surface", 0, 400, 10, 10, 0, 0, 0, 0},
        {"negative origin starts at 0", -5, -5, 20, 20, 0, 0, 15, 15},
        {"cut at the right edge", 200, 300, 100, 100, 200, 300, 40, 20},
        {"huge size without overflow", 1, 1, 2147483647, 2147483647, 1, 1, 239, 319},
    };
    plat::Bitmap b(240, 320);
    plat::Dc dc(&b);
    for (const ClipCase& c : cases) {
        // A new Graphics per case keeps one clip from affecting the next.
        Graphics g(240, 320, &dc);
        g.setClip(c.x, c.y, c.w, c.h);
        EXPECT_EQ(g.getClipX(), c.cx) << c.name;
        EXPECT_EQ(g.getClipY(), c.cy) << c.name;
        EXPECT_EQ(g.getClipWidth(), c.cw) << c.name;
        EXPECT_EQ(g.getClipHeight(), c.ch) << c.name;
    }
}

TEST(Graphics, ResetCoversTheSurfaceAndMasksItsSize) {
    plat::Bitmap b(8, 8);
    plat::Dc dc(&b);
    // The size comes from the arguments and not from the 8 x 8 bitmap. The 0x8000 bit is masked
    // off the width, which leaves 240.
    Graphics g(0x8000 + 240, 320, &dc);
    EXPECT_EQ(g.getWidth(), 240);
    EXPECT_FALSE(g.isClipSet());
    g.setClip(1, 1, 5, 5);
    EXPECT_TRUE(g.isClipSet());
    g.reset();
    EXPECT_EQ(g.getClipWidth(), 240);
    EXPECT_EQ(g.getClipHeight(), 320);
}

TEST(Graphics, ClipRectIntersects) {
    plat::Bitmap b(100, 100);
    plat::Dc dc(&b);
    Graphics g(100, 100, &dc);
    g.setClip(10, 10, 50, 50);
    // The left edge is max(10, 30) = 30 and the right min(60, 130) = 60; the top is 10 and the
    // bottom min(60, 40) = 40. That leaves 30 x 30.
    g.clipRect(30, 0, 100, 40);
    EXPECT_EQ(g.getClipX(), 30);
    EXPECT_EQ(g.getClipY(), 10);
    EXPECT_EQ(g.getClipWidth(), 30);
    EXPECT_EQ(g.getClipHeight(), 30);
    // No overlap leaves an empty clip.
    g.clipRect(70, 70, 5, 5);
    EXPECT_EQ(g.getClipWidth(), 0);
    EXPECT_EQ(g.getClipHeight(), 0);
    g.setClip(0, 0, 100, 100);
    g.clipRect(0, 0, 0, 5);
    EXPECT_EQ(g.getClipWidth(), 0);
}

TEST(Graphics, GraphicsClipNarrowsTheDeviceAndRestoresBoth) {
    PaintSurface s(6, 4);
    s.g.setClip(1, 0, 5, 4);
    {
        // The current clip starts at x = 1 and the new one ends before x = 3, so columns 1 and 2
        // remain, in rows 1 and 2. The fill below goes straight to the Dc, which shows that the
        // device is narrowed too.
        GraphicsClip clip(&s.g, 0, 1, 3, 2);
        EXPECT_EQ(s.g.getClipX(), 1);
        EXPECT_EQ(s.g.getClipWidth(), 2);
        s.dc.fillRect(plat::Rect{0, 0, 6, 4}, uitest::kRed);
    }
    EXPECT_EQ(s.art(), uitest::join({"......", ".RR...", ".RR...", "......"}));
    EXPECT_EQ(s.g.getClipX(), 1);
    EXPECT_EQ(s.g.getClipWidth(), 5);
    // The Dc is back to the whole surface, while the Graphics has its own clip from x = 1 again.
    EXPECT_EQ(s.dc.clipBox(), (plat::Rect{0, 0, 6, 4}));
}

}  // namespace
