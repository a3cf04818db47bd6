/*
 * Paints vertical gradients row by row from a precomputed list of colours. makeColorRamp
 * interpolates the list, RampRange::resolve decides which rows it covers, and paintBand draws it.
 * The single-band class keeps its ramp between paints, while the split one builds both of its
 * ramps at each paint.
 */
#include "ui/GradientBackground.h"

#include "ui/Graphics.h"

namespace {

plat::PenStyle penStyleOf(int gdiStyle) {
    switch (gdiStyle) {
        case 1:
            return plat::PenStyle::Dash;
        case 5:
            return plat::PenStyle::Null;
        default:
            return plat::PenStyle::Solid;
    }
}

// One band of `rows` rows at (x, y): rows inside [start, end) take the ramp, the others
// the first colour. Solid rows are filled directly, which gives the pixels of a 1-pixel
// line from x to x + w without pen traffic.
void paintBand(plat::Dc* dc, int x, int y, int w, int rows, plat::COLORREF first,
               const std::vector<plat::COLORREF>& ramp, int start, plat::PenStyle style) {
    if (w <= 0) return;
    // Taking the end from the ramp's size keeps the index below inside the ramp. When the ramp is
    // longer than the band, its last colours are simply not drawn.
    int end = start + int(ramp.size());
    plat::Pen old = dc->pen();
    for (int i = 0; i < rows; ++i) {
        plat::COLORREF c = (i >= start && i < end) ? ramp[size_t(i - start)] : first;
        if (style == plat::PenStyle::Solid || i < start || i >= end) {
            dc->fillRect(plat::Rect{x, y + i, x + w, y + i + 1}, c);
            continue;
        }
        dc->selectPen(plat::Pen{style, 1, c});
        dc->moveTo(x, y + i);
        dc->lineTo(x + w, y + i);
    }
    dc->selectPen(old);
}

}  // namespace

std::vector<plat::COLORREF> makeColorRamp(plat::COLORREF first, plat::COLORREF last, int n) {
    std::vector<plat::COLORREF> ramp;
    if (n <= 0) return ramp;
    ramp.reserve(size_t(n));
    ramp.push_back(first);
    if (n == 1) return ramp;
    int step[4], base[4];
    for (int b = 0; b < 4; ++b) {
        int shift = 24 - 8 * b;
        base[b] = int((first >> shift) & 0xFF);
        int target = int((last >> shift) & 0xFF);
        // There are n - 1 steps between n colours, and n is at least 2 here, so the divisor is
        // never 0. Truncation can leave the last colour slightly short: from 0 to 10 with n = 4
        // the step is 2560 / 3 = 853, and the last value is 2559 / 256 = 9.
        step[b] = (target - base[b]) * 256 / (n - 1);  // truncates toward zero
    }
    for (int i = 1; i < n; ++i) {
        plat::COLORREF c = 0;
        for (int b = 0; b < 4; ++b) {
            int v = (base[b] * 256 + i * step[b]) / 256;
            c |= plat::COLORREF(v & 0xFF) << (24 - 8 * b);
        }
        ramp.push_back(c);
    }
    return ramp;
}

void RampRange::resolve(int rows, int& start, int& end) const {
    if (from == to) {
        start = 0;
        end = rows;
    } else if (percent) {
        // With 50 rows, 20 to 60 percent gives rows 10 to 30.
        start = rows * from / 100;
        end = rows * to / 100;
    } else {
        start = from;
        end = to;
    }
    // A negative start becomes 0 and a reversed range becomes empty. The end is not cut to the
    // number of rows, so a ramp may run on below the band, which then shows only its upper part.
    if (start < 0) start = 0;
    if (end < start) end = start;
}

GradientBackground::GradientBackground(plat::COLORREF first, plat::COLORREF last, int penStyle,
                                       int from, int to, bool percent)
    : first_(first), last_(last), penStyle_(penStyle), range_{from, to, percent} {
    color_ = first;
}

void GradientBackground::paint(int x, int y, int width, int height, Graphics* g) {
    // The height is a sufficient key because the colours and the range are fixed at construction.
    // rampRows_ starts at -1, so the first paint builds the ramp even for a height of 0.
    if (height != rampRows_) {
        int start, end;
        range_.resolve(height, start, end);
        ramp_ = makeColorRamp(first_, last_, end - start);
        rampRows_ = height;
        rampStart_ = start;
    }
    paintBand(g->getDC(), x, y, width, height, first_, ramp_, rampStart_, penStyleOf(penStyle_));
}

SplitGradientBackground::SplitGradientBackground(plat::COLORREF upperFirst,
                                                 plat::COLORREF upperLast,
                                                 plat::COLORREF lowerFirst,
                                                 plat::COLORREF lowerLast, int /*penStyle*/)
    : upperFirst_(upperFirst),
      upperLast_(upperLast),
      lowerFirst_(lowerFirst),
      lowerLast_(lowerLast) {
    color_ = upperFirst;
}

void SplitGradientBackground::paint(int x, int y, int width, int height, Graphics* g) {
    int rows = height / 2;
    // Each band ramps over its whole height with solid rows.
    plat::Dc* dc = g->getDC();
    paintBand(dc, x, y, width, rows, upperFirst_, makeColorRamp(upperFirst_, upperLast_, rows), 0,
              plat::PenStyle::Solid);
    paintBand(dc, x, y + rows, width, rows, lowerFirst_,
              makeColorRamp(lowerFirst_, lowerLast_, rows), 0, plat::PenStyle::Solid);
}

std::shared_ptr<SplitGradientBackground> createDefaultSplitGradient() {
    return std::make_shared<SplitGradientBackground>(0xA18389, 0x644D52, 0x4F3A3E, 0x261A1A, 0);
}
