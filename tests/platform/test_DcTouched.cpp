// What a device context reports as touched: every pixel any drawing changed lies inside
// it, it never reaches out of the clip, and taking it starts afresh. A partial copy of a
// buffer relies on it, so the check is on the pixels, for every kind of drawing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Dc.h"

using plat::Bitmap;
using plat::Brush;
using plat::Dc;
using plat::Pen;
using plat::PenStyle;
using plat::Point;
using plat::Rect;

namespace {

// Opaque black as a bitmap pixel, with alpha in the top byte. The cases draw in other colours,
// since black on this paper would count as unchanged.
constexpr uint32_t kPaper = 0xff000000u;

// The test sets the clip, font, pen and brush before it calls draw, and reads the touched box
// afterwards. A draw function may select other tools but must leave the clip and the touched box
// alone.
struct Case {
    const char* what;
    std::function<void(Dc&, const Bitmap& picture)> draw;
};

// The box of the pixels that differ from the paper; empty when none do.
Rect changedBox(const Bitmap& b) {
    // Starts empty and grows by one-pixel rectangles whose right and bottom are exclusive: a lone
    // pixel at (12, 13) gives {12, 13, 13, 14}.
    Rect box;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) != kPaper) box = box.united(Rect{x, y, x + 1, y + 1});
    return box;
}

bool inside(const Rect& inner, const Rect& outer) {
    // Nothing drawn is inside any box. Otherwise the intersection equals inner only if outer cuts
    // nothing off: {3, 4, 17, 9} against {7, 5, 19, 16} leaves {7, 5, 17, 9}, so it is not inside.
    return inner.isEmpty() || inner.intersect(outer) == inner;
}

Bitmap picture() {
    // The 6 by 5 size matches the source sizes that the blit cases pass.
    Bitmap p(6, 5, 0xff00ff00u);
    p.setPixel(0, 0, 0x80ff0000u);  // half transparent
    return p;
}

const Case kCases[] = {
    {"fillRect",
     [](Dc& dc, const Bitmap&) {
         dc.fillRect(Rect{3, 4, 17, 9}, 0xFFFFFF);
     }},
    {"setPixel", [](Dc& dc, const Bitmap&) { dc.setPixel(12, 13, 0x0000FF); }},
    {"thin diagonal line",
     [](Dc& dc, const Bitmap&) {
         dc.moveTo(2, 3);
         dc.lineTo(25, 17);
     }},
    {"wide line upwards",
     [](Dc& dc, const Bitmap&) {
         // A wide pen paints beyond the end points, so a touched box built from the two points
         // alone would be too small.
         dc.selectPen(Pen{PenStyle::Solid, 5, 0xFFFFFF});
         dc.moveTo(20, 25);
         dc.lineTo(6, 2);
     }},
    {"dashed polyline",
     [](Dc& dc, const Bitmap&) {
         dc.selectPen(Pen{PenStyle::Dash, 2, 0xFFFFFF});
         const Point pts[] = {{1, 1}, {28, 1}, {28, 20}, {4, 26}};
         dc.polyline(pts, 4);
     }},
    {"wide rectangle",
     [](Dc& dc, const Bitmap&) {
         dc.selectPen(Pen{PenStyle::Solid, 4, 0xFFFFFF});
         dc.rectangle(5, 5, 15, 12);
     }},
    {"round rectangle", [](Dc& dc, const Bitmap&) { dc.roundRect(2, 3, 22, 19, 8, 8); }},
    {"ellipse without pen",
     [](Dc& dc, const Bitmap&) {
         dc.selectPen(Pen{PenStyle::Null, 1, 0});
         dc.ellipse(8, 2, 26, 28);
     }},
    {"polygon",
     [](Dc& dc, const Bitmap&) {
         const Point pts[] = {{15, 1}, {28, 27}, {1, 20}};
         dc.polygon(pts, 3);
     }},
    {"text",
     [](Dc& dc, const Bitmap&) {
         dc.setTextColor(0xFFFFFF);
         dc.textOut(3, 6, u"Wg");
     }},
    {"drawText centred",
     [](Dc& dc, const Bitmap&) {
         dc.setTextColor(0xFFFFFF);
         dc.setBkMode(plat::OPAQUE);
         dc.setBkColor(0x00FF00);
         Rect r{0, 0, 30, 30};
         dc.drawText(u"ab", r, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
     }},
    {"bitBlt", [](Dc& dc, const Bitmap& p) { dc.bitBlt(20, 22, 6, 5, p, 0, 0); }},
    {"stretchBlt", [](Dc& dc, const Bitmap& p) { dc.stretchBlt(1, 2, 17, 9, p, 0, 0, 6, 5); }},
    {"alphaBlend", [](Dc& dc, const Bitmap& p) { dc.alphaBlend(-3, -2, 12, 10, p, 0, 0, 6, 5); }},
};

TEST(DcTouched, HoldsEveryChangedPixelAndStaysInTheClip) {
    const Bitmap source = picture();
    // The whole bitmap, a window in its middle that cuts through many of the shapes, and the lower
    // part, which some shapes miss altogether.
    const Rect clips[] = {Rect{0, 0, 30, 30}, Rect{7, 5, 19, 16}, Rect{0, 14, 30, 30}};
    for (const Case& c : kCases) {
        for (const Rect& clip : clips) {
            SCOPED_TRACE(std::string(c.what) + " in clip " + std::to_string(clip.left) + "," +
                         std::to_string(clip.top));
            Bitmap b(30, 30, kPaper);
            Dc dc(&b);
            dc.selectFont(plat::Font::create(plat::LogFont{.height = -14}));
            dc.selectPen(Pen{PenStyle::Solid, 1, 0xFFFFFF});
            dc.selectBrush(Brush{false, 0x0000FF});
            dc.setBkMode(plat::TRANSPARENT);
            dc.setClipRect(clip);
            EXPECT_TRUE(dc.touched().isEmpty());
            c.draw(dc, source);
            const Rect changed = changedBox(b);
            // Only the full clip guarantees a visible change: the fillRect case ends at y = 9 and
            // leaves nothing in the clip that starts at y = 14. Without this check a case that
            // drew nothing would pass, because an empty box counts as inside.
            if (clip == clips[0]) EXPECT_FALSE(changed.isEmpty());  // every case draws
            // Containment, not equality: the touched box may be larger than the changed pixels,
            // but never smaller.
            EXPECT_TRUE(inside(changed, dc.touched()));
            EXPECT_TRUE(inside(dc.touched(), clip));
            // Read before takeTouched, which returns this same box and empties it.
            const Rect touched = dc.touched();
            EXPECT_EQ(dc.takeTouched(), touched);
            EXPECT_TRUE(dc.touched().isEmpty());
        }
    }
}

TEST(DcTouched, TakingItStartsAfreshAndDrawingOutsideTheClipTouchesNothing) {
    Bitmap b(20, 20, kPaper);
    Dc dc(&b);
    dc.fillRect(Rect{2, 2, 5, 5}, 0xFFFFFF);
    EXPECT_EQ(dc.takeTouched(), (Rect{2, 2, 5, 5}));
    EXPECT_TRUE(dc.touched().isEmpty());
    dc.setClipRect(Rect{10, 10, 20, 20});
    // Lies wholly outside the clip, which starts at (10, 10), as does the line below; neither may
    // leave a trace in the touched box.
    dc.fillRect(Rect{0, 0, 8, 8}, 0xFFFFFF);
    dc.moveTo(0, 0);
    dc.lineTo(9, 0);
    EXPECT_TRUE(dc.touched().isEmpty());
    dc.addTouched(Rect{1, 1, 3, 3});
    dc.addTouched(Rect{12, 15, 14, 16});
    // addTouched takes rectangles as given: {1, 1, 3, 3} lies outside the clip and still counts.
    // The result is the box around both, including the area between them that neither covers.
    EXPECT_EQ(dc.touched(), (Rect{1, 1, 14, 16}));
}

}  // namespace
