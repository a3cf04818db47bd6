/*
 * Outlines a box with a pen or, for the underline, with a filled strip. A pen is centred on its
 * path, so the solid and the rounded outline move the path inwards by about half the drawn width
 * to stay inside the box. Pens and brushes selected here are put back before paint() returns,
 * since the context is used again by others.
 */
#include "ui/Border.h"

#include "ui/Graphics.h"
#include "ui/UiMetrics.h"

namespace {

void line(plat::Dc* dc, int x1, int y1, int x2, int y2) {
    dc->moveTo(x1, y1);
    dc->lineTo(x2, y2);
}

}  // namespace

void Border::paint(int, int, int, int, Graphics*) {}

LineBorder::LineBorder(plat::COLORREF color, int width) : Border(color, width) {}

void LineBorder::paint(int x, int y, int width, int height, Graphics* g) {
    const int bw = drawnWidth();
    if (bw <= 0) return;
    plat::Dc* dc = g->getDC();
    plat::Pen old = dc->selectPen(plat::Pen{plat::PenStyle::Solid, bw, color_});
    // The pen is centred on its line: move each line in by half the width.
    int a = bw / 2, b = (bw - 1) / 2;
    // An even pen has no middle pixel, hence two offsets: for bw 4, a is 2 and b is 1, so the left
    // line is drawn at x + 2 and the right one at right - 1.
    int right = x + width - 1, bottom = y + height - 1;
    line(dc, x + a, y, x + a, bottom);
    line(dc, x, bottom - b, right, bottom - b);
    line(dc, right - b, bottom, right - b, y);
    line(dc, right, y + a, x, y + a);
    dc->selectPen(old);
}

DashedBorder::DashedBorder(plat::COLORREF color, int width) : Border(color, width) {}

void DashedBorder::paint(int x, int y, int width, int height, Graphics* g) {
    const int bw = drawnWidth();
    plat::Dc* dc = g->getDC();
    plat::Pen oldPen = dc->selectPen(plat::Pen{plat::PenStyle::Dash, bw, color_});
    // The hollow brush keeps the rectangle call from filling over the background.
    plat::Brush oldBrush = dc->selectBrush(plat::Brush{true, 0});
    drawRectangle(dc, x, y, x + width - 1, y + height - 1);
    dc->selectBrush(oldBrush);
    dc->selectPen(oldPen);
}

RoundBorder::RoundBorder(plat::COLORREF color, int width, int arcWidth, int arcHeight)
    : Border(color, width), arcWidth_(arcWidth), arcHeight_(arcHeight) {}

void RoundBorder::paint(int x, int y, int width, int height, Graphics* g) {
    const int bw = drawnWidth();
    if (bw <= 0) return;
    plat::Dc* dc = g->getDC();
    plat::Pen oldPen = dc->selectPen(plat::Pen{plat::PenStyle::Solid, bw, color_});
    plat::Brush oldBrush = dc->selectBrush(plat::Brush{true, 0});
    // The two offsets add up to bw: for bw 3 the near corner moves in by 1 and the far one by 2.
    int near = bw / 2, far = (bw + 1) / 2;
    dc->roundRect(x + near, y + near, x + width - far, y + height - far, uiScaled(arcWidth_),
                  uiScaled(arcHeight_));
    dc->selectBrush(oldBrush);
    dc->selectPen(oldPen);
}

UnderlineBorder::UnderlineBorder(plat::COLORREF color, int width) : Border(color, width) {}

void UnderlineBorder::paint(int x, int y, int width, int height, Graphics* g) {
    const int bw = drawnWidth();
    // Never taller than the box: a width of 3 in a box 2 high gives 2 rows, so nothing is painted
    // above y.
    int rows = bw < height ? bw : height;
    if (rows <= 0 || width <= 0) return;
    int bottom = y + height;
    g->getDC()->fillRect(plat::Rect{x, bottom - rows, x + width, bottom}, color_);
}
