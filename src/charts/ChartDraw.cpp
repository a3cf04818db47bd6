// The drawing routines every chart shares. Each selects its own pen and puts back the one
// that was selected.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "charts/Chart.h"
#include "quotes/QuoteValues.h"

void Chart::drawGrid(const plat::Rect& r, const plat::Pen& p, int columns, int rows,
                     bool withMiddleColumn) {
    plat::Pen old = dc->selectPen(p);
    if (rows > 1) {
        int step = (r.bottom - r.top) / rows;
        for (int k = 1; k < rows; ++k) {
            dc->moveTo(r.left, r.top + k * step);
            dc->lineTo(r.right, r.top + k * step);
        }
    }
    if (columns > 1) {
        int step = (r.right - r.left) / columns;
        for (int i = 1; i < columns; ++i) {
            if (i == columns / 2 && !withMiddleColumn) continue;
            dc->moveTo(r.left + i * step, r.top);
            dc->lineTo(r.left + i * step, r.bottom);
        }
    }
    dc->selectPen(old);
}

void Chart::drawFrame(const plat::Rect& r, const plat::Pen& p) {
    plat::Pen oldPen = dc->selectPen(p);
    plat::Brush oldBrush = dc->selectBrush(plat::Brush{true, 0});
    dc->rectangle(r.left, r.top, r.right, r.bottom);
    dc->selectBrush(oldBrush);
    dc->selectPen(oldPen);
}

void Chart::drawFramedGrid(const plat::Rect& r, int columns, int rows, const plat::Pen& p) {
    drawFrame(r, pen(chartcolour::kRed));
    drawGrid(r, p, columns, rows, true);
}

void Chart::drawReferenceLine() {
    drawSegment({itemRect.left, referenceY}, {itemRect.right, referenceY}, pen(chartcolour::kRed));
}

void Chart::lineTo(int x, int y, int& lastX, int& lastY, const plat::Pen& p, bool extend) {
    if (lastX == 0) lastX = x;
    if (lastY == 0) lastY = y;
    plat::Pen old = dc->selectPen(p);
    dc->moveTo(lastX, lastY);
    dc->lineTo(extend ? x + 1 : x, y);
    dc->selectPen(old);
    lastX = x;
    lastY = y;
}

void Chart::drawSegment(plat::Point from, plat::Point to, const plat::Pen& p) {
    plat::Pen old = dc->selectPen(p);
    dc->moveTo(from.x, from.y);
    dc->lineTo(to.x, to.y);
    dc->selectPen(old);
}

// Seven short strokes: a small asterisk-like mark of one time mark.
void Chart::drawCrossMarker(int x, int y, plat::COLORREF colour) {
    static constexpr int kStrokes[7][4] = {{-1, 0, 2, 0},    {-1, 1, 2, 1}, {0, -2, 0, 4},
                                           {-2, -1, -1, -1}, {2, -1, 2, 0}, {2, 2, 1, 2},
                                           {-2, 2, -1, 2}};
    plat::Pen p = pen(colour);
    for (const auto& s : kStrokes)
        drawSegment({x + px(s[0]), y + px(s[1])}, {x + px(s[2]), y + px(s[3])}, p);
}

// A plus sign: a record or minute with several marks.
void Chart::drawPlusMarker(int x, int y, plat::COLORREF colour) {
    plat::Pen p = pen(colour);
    drawSegment({x - px(3), y}, {x + px(4), y}, p);
    drawSegment({x, y - px(3)}, {x, y + px(5)}, p);
}

void Chart::drawText(const plat::Rect& r, plat::COLORREF colour, plat::WStringView text,
                     bool rightAligned) {
    plat::COLORREF oldColour = dc->setTextColor(colour);
    int oldMode = dc->setBkMode(plat::TRANSPARENT);
    plat::Rect box = r;
    dc->drawText(text, box,
                 plat::DT_SINGLELINE | plat::DT_BOTTOM | plat::DT_NOCLIP |
                     (rightAligned ? plat::DT_RIGHT : plat::DT_LEFT));
    dc->setBkMode(oldMode);
    dc->setTextColor(oldColour);
}

int Chart::textWidth(plat::WStringView text) const {
    return dc ? dc->textExtent(text).cx : 0;
}

plat::WString Chart::priceText(float value, int unit, bool useDecimals, int decimals) {
    if (unit == 0) unit = 1;
    decimals = std::clamp(decimals, 0, 9);
    float smallest = 1.0f;
    for (int i = 0; i < decimals; ++i) smallest *= 0.1f;
    if (!std::isfinite(value)) return u"--";
    if (unit == 1) return std::fabs(value) < 1.0f ? u"--" : formatFixed(double(value), 0);
    if (useDecimals)
        return std::fabs(value) < smallest ? u"--"
                                           : formatFixed(double(value / float(unit)), decimals);
    return std::fabs(value) < 1.0f ? u"--" : formatFixed(double(value / float(unit)), 0);
}

namespace {

// The box of a label: r itself, or one as wide as the text `offset` pixels right of r.
plat::Rect labelBox(const plat::Rect& r, int offset, int width) {
    if (offset < 1) return r;
    return plat::Rect{r.right + offset, r.top, r.right + offset + width, r.bottom};
}

}  // namespace

void Chart::drawPriceLabel(const plat::Rect& r, float value, int unit, int offset,
                           plat::WStringView suffix, plat::COLORREF colour, bool leftAligned,
                           bool useDecimals, int decimals) {
    plat::WString text = priceText(value, unit, useDecimals, decimals);
    text += suffix;
    drawText(labelBox(r, offset, textWidth(text)), colour, text, !leftAligned);
}

plat::WString Chart::volumeText(int divisor, int value) {
    int q = divisor == 0 ? value : value / divisor;
    if (divisor == -1 && value == INT32_MIN) q = INT32_MAX;
    return q == 0 ? plat::WString(u"--") : plat::format(u"%d", q);
}

void Chart::drawVolumeLabel(const plat::Rect& r, int divisor, int value, int offset,
                            plat::WStringView suffix, plat::COLORREF colour, bool leftAligned) {
    plat::WString text = volumeText(divisor, value);
    text += suffix;
    drawText(labelBox(r, offset, textWidth(text)), colour, text, !leftAligned);
}
