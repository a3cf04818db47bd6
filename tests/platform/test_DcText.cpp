// DrawText and TextOut: alignment flags, line breaks, word wrap (blanks and CJK), the
// calc-rect measure, clipping and the opaque background. Expectations are built from
// textOut at the position GDI's rules give, so every pixel is compared.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Dc.h"
#include "support/PixelArt.h"

using namespace pixelart;
using plat::Bitmap;
using plat::Dc;
using plat::Rect;
using plat::WString;
using plat::WStringView;

namespace {

struct TextSurface {
    TextSurface() : bitmap(canvas(200, 100)), dc(&bitmap) {
        dc.setBkMode(plat::TRANSPARENT);
        dc.setTextColor(kBlack);
    }
    int lineHeight() const { return dc.textMetrics().height; }
    int width(WStringView t) const { return dc.textExtent(t).cx; }
    std::string art() const { return render(bitmap); }
    // Declared before dc because members are built in declaration order and dc is handed the
    // bitmap's address; the canvas must exist before the Dc does.
    Bitmap bitmap;
    Dc dc;
};

// What textOut paints for each line at its origin.
std::string linesAt(const std::vector<std::pair<plat::Point, WString>>& lines) {
    // A fresh surface with the same size, background mode and colour as the one under test, so the
    // two art strings can differ only in where and what text was painted.
    TextSurface s;
    for (const auto& [p, text] : lines) s.dc.textOut(p.x, p.y, text);
    return s.art();
}

TEST(DcText, SingleLineAlignment) {
    const WString text = u"Ab中";
    // 161 wide and 61 high, with its corner off the origin, so a result that forgets left or top
    // shows up as a shift.
    const Rect box{20, 10, 181, 71};  // odd sizes show the rounding
    struct Case {
        unsigned flags;
        int x, y;  // expected origin, from GDI's formulas below
    };
    TextSurface probe;
    const int w = probe.width(text), h = probe.lineHeight();
    const int cx = (box.left + box.right - w) / 2;
    // The two heights are halved separately, each rounding down: with h = 15 this is 10 + 61 / 2 -
    // 15 / 2 = 10 + 30 - 7 = 33.
    const int cy = box.top + box.height() / 2 - h / 2;
    const Case cases[] = {
        {plat::DT_SINGLELINE, box.left, box.top},
        {plat::DT_SINGLELINE | plat::DT_CENTER, cx, box.top},
        {plat::DT_SINGLELINE | plat::DT_RIGHT, box.right - w, box.top},
        {plat::DT_SINGLELINE | plat::DT_VCENTER, box.left, cy},
        {plat::DT_SINGLELINE | plat::DT_BOTTOM, box.left, box.bottom - h},
        {plat::DT_SINGLELINE | plat::DT_CENTER | plat::DT_VCENTER, cx, cy},
        {plat::DT_SINGLELINE | plat::DT_RIGHT | plat::DT_BOTTOM, box.right - w, box.bottom - h},
        // Vertical alignment needs DT_SINGLELINE, as in GDI: these stay at the top.
        {plat::DT_VCENTER, box.left, box.top},
        {plat::DT_CENTER | plat::DT_VCENTER, cx, box.top},
        {plat::DT_BOTTOM | plat::DT_RIGHT, box.right - w, box.top},
        {plat::DT_WORDBREAK | plat::DT_VCENTER, box.left, box.top},
    };
    for (const Case& c : cases) {
        // The background mode is transparent, so text from an earlier case would stay visible;
        // each case needs its own surface.
        TextSurface s;
        Rect r = box;
        const int result = s.dc.drawText(text, r, c.flags);
        EXPECT_EQ(s.art(), linesAt({{{c.x, c.y}, text}})) << "flags " << c.flags;
        // drawText takes the rectangle by reference, but without DT_CALCRECT it must leave it as
        // it was.
        EXPECT_EQ(r, box) << "flags " << c.flags;
        // The return value is the text's bottom measured from the top of the box, not the text
        // height: top-aligned text gives h, while DT_BOTTOM gives the full box height of 61.
        EXPECT_EQ(result, c.y + h - box.top) << "flags " << c.flags;
    }
}

TEST(DcText, CalcRectMeasuresWithoutPainting) {
    TextSurface s;
    const int h = s.lineHeight();
    // One pixel in size, so the measured result can only come from the text. Left and top must
    // stay at 5 and 7 even with DT_CENTER; only right and bottom are rewritten.
    Rect r{5, 7, 6, 8};
    EXPECT_EQ(
        s.dc.drawText(u"行情 Quote", r, plat::DT_SINGLELINE | plat::DT_CALCRECT | plat::DT_CENTER),
        h);
    EXPECT_EQ(r, (Rect{5, 7, 5 + s.width(u"行情 Quote"), 7 + h}));
    Rect multi{0, 0, 100, 0};
    // The newline at the end closes the second line and does not open a third, hence 2 * h. The
    // width becomes that of the widest line, not the 100 passed in.
    EXPECT_EQ(s.dc.drawText(u"ab\nlonger line\n", multi, plat::DT_CALCRECT), 2 * h);
    EXPECT_EQ(multi, (Rect{0, 0, s.width(u"longer line"), 2 * h}));
    Rect empty{3, 4, 50, 50};
    // Empty text has no lines, so the rectangle collapses onto its top left corner. With
    // DT_SINGLELINE below it still counts as one line: no width, but the height h.
    EXPECT_EQ(s.dc.drawText(u"", empty, plat::DT_CALCRECT), 0);
    EXPECT_EQ(empty, (Rect{3, 4, 3, 4}));
    Rect emptySingle{3, 4, 50, 50};
    s.dc.drawText(u"", emptySingle, plat::DT_CALCRECT | plat::DT_SINGLELINE);
    EXPECT_EQ(emptySingle, (Rect{3, 4, 3, 4 + h}));
    // All the measuring calls above share this surface, so one comparison with a blank canvas at
    // the end covers them all.
    EXPECT_EQ(s.art(), render(canvas(200, 100)));
}

// Each case: text, rectangle width, flags and the lines GDI's rules make of it.
struct WrapCase {
    const char16_t* text;
    // If "中" advances 12 pixels, a value of 2 gives 2 * 12 + 3 = 27: two characters (24) fit and a
    // third (36) does not.
    int widthInWideChars;  // the rectangle's width in advances of "中", plus 3 pixels
    unsigned flags;
    // Blanks at which a line was wrapped belong to neither neighbour, so "buy  sell" yields "buy"
    // and "sell" without either of its two blanks.
    std::vector<WString> lines;
};

TEST(DcText, LineBreaksAndWordWrap) {
    // CR LF counts as one break and a lone CR as a break too, while DT_SINGLELINE keeps the
    // newline in the text. With DT_WORDBREAK, Chinese text may break between characters, but a
    // Latin word wider than the rectangle stays whole and sticks out.
    const WrapCase cases[] = {
        {u"ab\ncd", 10, 0, {u"ab", u"cd"}},
        {u"ab\r\ncd\rde", 10, 0, {u"ab", u"cd", u"de"}},
        {u"a\n\nb", 10, 0, {u"a", u"", u"b"}},
        {u"ab\ncd", 10, plat::DT_SINGLELINE, {u"ab\ncd"}},
        {u"中文字符", 2, plat::DT_WORDBREAK, {u"中文", u"字符"}},
        {u"中文字符", 2, 0, {u"中文字符"}},
        {u"上证指数 3000点", 4, plat::DT_WORDBREAK, {u"上证指数", u"3000点"}},
        {u"buy  sell", 3, plat::DT_WORDBREAK, {u"buy", u"sell"}},
        {u"abcdefghijklmnop", 2, plat::DT_WORDBREAK, {u"abcdefghijklmnop"}},
        {u"ab abcdefghijklmnop 中", 2, plat::DT_WORDBREAK, {u"ab", u"abcdefghijklmnop", u"中"}},
        {u"中国\n平安银行", 3, plat::DT_WORDBREAK, {u"中国", u"平安银", u"行"}},
    };
    for (const WrapCase& c : cases) {
        TextSurface s;
        const int h = s.lineHeight();
        Rect r{4, 2, 4 + c.widthInWideChars * s.width(u"中") + 3, 98};
        Rect measured = r;
        // Measures on a copy, because DT_CALCRECT overwrites the rectangle and r is still needed
        // in its original size for the drawing call below. DT_NOCLIP lets overlong words paint
        // past the right edge, as the unclipped textOut in linesAt does.
        const int height =
            s.dc.drawText(c.text, measured, c.flags | plat::DT_CALCRECT | plat::DT_NOCLIP);
        std::vector<std::pair<plat::Point, WString>> expected;
        int widest = 0;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            // Every line moves down by h, an empty one too: in "a\n\nb" the "b" starts at r.top +
            // 2 * h.
            expected.push_back({{r.left, r.top + int(i) * h}, c.lines[i]});
            // The widest line can exceed the rectangle, as the unbroken 16-letter word does, and
            // the measured width must then grow with it.
            widest = std::max(widest, s.width(c.lines[i]));
        }
        SCOPED_TRACE(plat::toUtf8(c.text));
        EXPECT_EQ(height, int(c.lines.size()) * h);
        EXPECT_EQ(measured.right - measured.left, widest);
        EXPECT_EQ(s.dc.drawText(c.text, r, c.flags | plat::DT_NOCLIP), int(c.lines.size()) * h);
        EXPECT_EQ(s.art(), linesAt(expected));
    }
}

TEST(DcText, ClipsToTheRectangleUnlessNoClip) {
    const WString text = u"深证成指 12345";
    TextSurface clipped, free;
    Rect r{10, 10, 40, 40};
    clipped.dc.drawText(text, r, plat::DT_SINGLELINE);
    free.dc.drawText(text, r, plat::DT_SINGLELINE | plat::DT_NOCLIP);
    const Rect inside = inkBox(clipped.bitmap, kWhite);
    EXPECT_GE(inside.left, 10);
    EXPECT_LE(inside.right, 40);
    // Shows that the text really is longer than the 30 pixel wide rectangle; without this the
    // check on the clipped surface could pass with text that never reached the edge.
    EXPECT_GT(inkBox(free.bitmap, kWhite).right, 40);
    // The Dc's clip applies with DT_NOCLIP too.
    TextSurface both;
    // The clip ends at x = 20 while the text starts at 10, so it cuts through the text well before
    // the rectangle's own right edge at 40.
    both.dc.setClipRect(Rect{0, 0, 20, 100});
    both.dc.drawText(text, r, plat::DT_SINGLELINE | plat::DT_NOCLIP);
    EXPECT_LE(inkBox(both.bitmap, kWhite).right, 20);
}

TEST(DcText, OpaqueFillsTheTextCellsOnly) {
    TextSurface s;
    s.dc.setBkMode(plat::OPAQUE);
    s.dc.setBkColor(kBlue);
    const WString text = u"涨 up";
    const int w = s.width(text), h = s.lineHeight();
    s.dc.textOut(3, 4, text);
    Rect r{3, 40, 190, 90};
    s.dc.drawText(text, r, plat::DT_SINGLELINE | plat::DT_CENTER | plat::DT_VCENTER);
    const int x2 = (r.left + r.right - w) / 2, y2 = r.top + r.height() / 2 - h / 2;
    // The background belongs to the text's own extent, w by h at its origin. The second cell is
    // therefore the centred text and not the whole of r, whose remaining area must stay white.
    const Rect cells[] = {{3, 4, 3 + w, 4 + h}, {x2, y2, x2 + w, y2 + h}};
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const plat::COLORREF c = plat::Bitmap::fromPixel(s.bitmap.pixel(x, y));
            // White also has equal red and green, so the check for pixels inside has to exclude it
            // by name; otherwise a cell that was never filled would pass.
            const bool inCell = cells[0].contains(x, y) || cells[1].contains(x, y);
            // Inside: blue, black or a blend of the two (no red or green in it).
            if (inCell)
                EXPECT_TRUE(plat::GetRValue(c) == plat::GetGValue(c) && c != kWhite)
                    << x << "," << y;
            else
                EXPECT_EQ(c, kWhite) << x << "," << y;
        }
}

TEST(DcText, ExpandTabsAndEndEllipsis) {
    TextSurface s;
    // Tab stops lie 8 average character widths apart: with an average of 6 the "b" starts at x =
    // 48, however wide the "a" before it is.
    const int tab = 8 * s.dc.textMetrics().aveCharWidth;
    Rect r{0, 0, 200, 30};
    s.dc.drawText(u"a\tb", r, plat::DT_SINGLELINE | plat::DT_EXPANDTABS);
    EXPECT_EQ(s.art(), linesAt({{{0, 0}, u"a"}, {{tab, 0}, u"b"}}));

    TextSurface e;
    // One pixel less than the full text needs, the smallest shortage that must bring out the dots.
    Rect narrow{0, 0, e.width(u"中文字符") - 1, 30};
    Rect m = narrow;
    e.dc.drawText(u"中文字符", m, plat::DT_SINGLELINE | plat::DT_END_ELLIPSIS | plat::DT_CALCRECT);
    EXPECT_LE(m.right, narrow.right);
    e.dc.drawText(u"中文字符", narrow, plat::DT_SINGLELINE | plat::DT_END_ELLIPSIS);
    // The longest start that fits with the dots.
    WString kept = u"中文字符";
    while (e.width(kept + u"...") > narrow.right) kept.pop_back();
    // Guards the expectation itself: at least one character has to give way to the dots.
    EXPECT_LT(kept.size(), 4u);
    EXPECT_EQ(e.art(), linesAt({{{0, 0}, kept + u"..."}}));
}

}  // namespace
