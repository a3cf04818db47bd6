// The drawing routines every chart shares. Each selects its own pen and puts back the one
// that was selected.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "charts/Chart.h"
#include "quotes/QuoteValues.h"
#include "ui/Fonts.h"

// Paints lines, markers and texts on dc and turns numbers into label text. Straight strokes end in
// drawSegment, which snaps both points to multiples of px(1) and fills rectangles, leaving slanted
// ones to drawScaledLine. Texts end in drawText or drawFittedText, which measure in the font
// selected in dc and, while textSink is set, also record the box each text takes. textClashes and
// forgetTextsIn work on such records, held in pictureTexts and screenTexts. The label methods
// build their string first, since its width decides the box.
void Chart::drawGrid(const plat::Rect& r, const plat::Pen& p, int columns, int rows,
                     bool withMiddleColumn) {
    // Steps in base pixels, as the small screen divides its panes.
    const plat::Rect b = toBase(r);
    if (rows > 1) {
        // Divided in base pixels and only then scaled: where px(1) is 2, a pane 202 high in 2 rows
        // has its line at 100, not 101. The last row takes the remainder.
        int step = px((b.bottom - b.top) / rows);
        for (int k = 1; k < rows; ++k)
            drawSegment({r.left, r.top + k * step}, {r.right, r.top + k * step}, p);
    }
    if (columns > 1) {
        int step = px((b.right - b.left) / columns);
        for (int i = 1; i < columns; ++i) {
            if (i == columns / 2 && !withMiddleColumn) continue;
            drawSegment({r.left + i * step, r.top}, {r.left + i * step, r.bottom}, p);
        }
    }
}

// The outline along (left, top)-(right - 1, bottom - 1), as a rectangle's pen draws it.
void Chart::drawFrame(const plat::Rect& frame, const plat::Pen& p) {
    const int k = px(1);
    // Snapped like the points in drawSegment, so the frame and the grid lines share the same
    // cells. The right and bottom sides lie inside the rectangle, k wide.
    const plat::Rect r{snap(frame.left), snap(frame.top), snap(frame.right), snap(frame.bottom)};
    for (const plat::Rect& side : {plat::Rect{r.left, r.top, r.right, r.top + k},
                                   plat::Rect{r.left, r.bottom - k, r.right, r.bottom},
                                   plat::Rect{r.left, r.top, r.left + k, r.bottom},
                                   plat::Rect{r.right - k, r.top, r.right, r.bottom}})
        dc->fillRect(side, p.color);
}

// The pen p is for the grid lines only; the frame is red whatever p is.
void Chart::drawFramedGrid(const plat::Rect& r, int columns, int rows, const plat::Pen& p) {
    drawFrame(r, pen(chartcolour::kRed));
    drawGrid(r, p, columns, rows, true);
}

void Chart::drawReferenceLine() {
    drawSegment({itemRect.left, referenceY}, {itemRect.right, referenceY}, pen(chartcolour::kRed));
}

// A 0 in lastX or lastY means "no point yet", so a new curve starts with both at 0 and its first
// call begins at the point itself. That call draws nothing, as a line leaves out its end, unless
// extend adds one cell. The stored point is x without the extension, so the next segment joins at
// the true point.
void Chart::lineTo(int x, int y, int& lastX, int& lastY, const plat::Pen& p, bool extend) {
    if (lastX == 0) lastX = x;
    if (lastY == 0) lastY = y;
    drawSegment({lastX, lastY}, {extend ? x + px(1) : x, y}, p);
    lastX = x;
    lastY = y;
}

// A coordinate on the grid of the small screen's pixels (rounded down).
int Chart::snap(int v) {
    const int k = px(1);
    // Integer division rounds towards zero, so negative values are shifted first: with k = 2, 3
    // gives 2 and -3 gives -4. Without the shift the cells on both sides of 0 would merge.
    return (v >= 0 ? v / k : (v - k + 1) / k) * k;
}

namespace {

// The cells [from, to) of a straight line along one axis, as GDI's line from `from` to
// `to` leaves out its end: going back it covers (to, from].
void axisRange(int from, int to, int unit, int& first, int& last) {
    if (from <= to) {
        first = from;
        last = to;
    } else {
        // From 10 to 4 with a unit of 2 this gives [6, 12): the cells 10, 8 and 6, without the end
        // at 4.
        first = to + unit;
        last = from + unit;
    }
}

}  // namespace

// Lines are runs and steps of the small screen's pixels, each a square of the pixel scale,
// so that a high-resolution screen shows the same lines at twice the pixels; dashes are 18
// on and 6 off, counted from the first point. Only the pen's colour and style count.
void Chart::drawSegment(plat::Point from, plat::Point to, const plat::Pen& p) {
    const int k = px(1);
    from = {snap(from.x), snap(from.y)};
    to = {snap(to.x), snap(to.y)};
    // Tested after snapping, so points less than a cell apart on one axis can still count as a
    // straight line. Slanted lines are drawn solid, whatever the pen's style.
    if (from.x != to.x && from.y != to.y) {
        drawScaledLine(from, to, p.color);
        return;
    }
    const bool horizontal = from.y == to.y;
    int first, last;
    axisRange(horizontal ? from.x : from.y, horizontal ? to.x : to.y, k, first, last);
    const bool dashed = p.style == plat::PenStyle::Dash;
    // A solid line is one dash of the full length. With length 0 the step is 0 too, but then the
    // loop below does not run at all.
    const int on = dashed ? px(plat::kDashOn) : last - first, off = dashed ? px(plat::kDashOff) : 0;
    const bool forward = horizontal ? from.x <= to.x : from.y <= to.y;
    for (int done = 0; done < last - first; done += on + off) {
        // Going back, the dashes are laid from the high end down, so the pattern still starts at
        // the first point. For cells 0 to 30 at scale 1, forward gives 0-18 and 24-30, backward
        // 12-30 and 0-6; the clamps below cut the last dash to the line.
        int a = forward ? first + done : last - done - on, b = forward ? a + on : last - done;
        a = std::max(a, first);
        b = std::min(b, last);
        if (a >= b) continue;
        dc->fillRect(horizontal ? plat::Rect{a, from.y, b, from.y + k}
                                : plat::Rect{from.x, a, from.x + k, b},
                     p.color);
    }
}

// A line of the small screen's pixels, each a square of the pixel scale: the same picture
// at k times the pixels (the end pixel left out, as GDI does). Pixels that continue a row
// or a column are filled as one rectangle.
void Chart::drawScaledLine(plat::Point from, plat::Point to, plat::COLORREF colour) {
    const int k = px(1);
    int x = from.x / k, y = from.y / k;  // snapped: multiples of k
    const int x1 = to.x / k, y1 = to.y / k;
    const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
    const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
    // Bresenham's error term, with dy kept negative. From (0, 0) to (4, 2) at scale 1 the cells
    // are (0, 0), (1, 1), (2, 1) and (3, 2), and the middle two are filled as one rectangle.
    int error = dx + dy;
    plat::Rect run{};
    bool pending = false;
    while (x != x1 || y != y1) {
        const plat::Rect cell{x * k, y * k, x * k + k, y * k + k};
        // The cell must match the run's full height here, or its full width below, so a run that
        // has grown along a row cannot take a cell from another row and stays one cell thick.
        const bool sameRow = cell.top == run.top && cell.bottom == run.bottom &&
                             (cell.left == run.right || cell.right == run.left);
        const bool sameColumn = cell.left == run.left && cell.right == run.right &&
                                (cell.top == run.bottom || cell.bottom == run.top);
        if (pending && (sameRow || sameColumn)) {
            run = {std::min(run.left, cell.left), std::min(run.top, cell.top),
                   std::max(run.right, cell.right), std::max(run.bottom, cell.bottom)};
        } else {
            if (pending) dc->fillRect(run, colour);
            run = cell;
            pending = true;
        }
        // Taken once before either test, so that one pass can step in both x and y; testing the
        // changed error would bend the line.
        int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
    // The loop fills a run only when the next one starts, so the last is still waiting here. Equal
    // end points leave nothing pending.
    if (pending) dc->fillRect(run, colour);
}

// Seven short strokes: a small asterisk-like mark of one time mark.
void Chart::drawCrossMarker(int x, int y, plat::COLORREF colour) {
    // Each stroke is {x1, y1, x2, y2} in base pixels from the centre, its end left out: {-1, 0, 2,
    // 0} covers -1 to 1, and {2, 2, 1, 2} runs backwards to cover only the cell at 2.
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
    // The ends are left out, so this arm covers -3 to 3 and the upright one -3 to 4, in base
    // pixels.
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
    // The recorded box is the text's measured extent, not r: a text 30 wide, right aligned in
    // 0-100, is recorded as 70-100. Text wider than r runs over its edge, as clipping is off, and
    // is recorded so.
    if (textSink && !text.empty()) {
        plat::Size size = dc->textExtent(text);
        int x = rightAligned ? r.right - size.cx : r.left;
        textSink->push_back({plat::Rect{x, r.bottom - size.cy, x + size.cx, r.bottom},
                             plat::WString(text), colour});
    }
}

std::vector<Chart::DrawnText> Chart::drawnTexts() const {
    std::vector<DrawnText> all = pictureTexts;
    all.insert(all.end(), screenTexts.begin(), screenTexts.end());
    return all;
}

// Counts one for each text that leaves itemRect and one for each overlapping pair, so three texts
// on the same spot inside it count 3.
int Chart::textClashes() const {
    const std::vector<DrawnText> all = drawnTexts();
    int clashes = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const plat::Rect& a = all[i].box;
        if (a.left < itemRect.left || a.right > itemRect.right || a.top < itemRect.top ||
            a.bottom > itemRect.bottom)
            ++clashes;
        for (std::size_t j = i + 1; j < all.size(); ++j)
            if (!a.intersect(all[j].box).isEmpty()) ++clashes;
    }
    return clashes;
}

// A text that overlaps r only in part is dropped whole, so textClashes no longer counts it.
void Chart::forgetTextsIn(const plat::Rect& r) {
    auto covered = [&](const DrawnText& t) { return !t.box.intersect(r).isEmpty(); };
    std::erase_if(pictureTexts, covered);
    std::erase_if(screenTexts, covered);
}

plat::FontPtr Chart::fontOfHeight(const plat::FontPtr& font, int height) {
    const int full = font->metrics().height;
    if (full <= height) return font;
    // The height is rounded down to a whole number of base pixels, 15 to 14 where px(1) is 2, but
    // not below the smallest step. A font that is already low enough is returned above, so this
    // never enlarges.
    return fontOfCell(font, std::max(smallestFontStep(full), height / px(1) * px(1)));
}

void Chart::drawFittedText(const plat::Rect& box, int limit, plat::COLORREF colour,
                           plat::WStringView text) {
    // The room runs from box.left to limit; box.right is not used. A limit left of the box gives a
    // width of 0, not a negative one.
    const plat::Rect r{box.left, box.top, std::max(box.left, limit), box.bottom};
    const plat::FontPtr font = dc->font();
    plat::FontPtr fitting = fittingFont(font, text, r.width());
    if (fitting == font) {
        drawText(plat::Rect{r.left, r.top, r.left + textWidth(text), r.bottom}, colour, text,
                 false);
        return;
    }
    // A null font means that no step fits: the smallest is used and the text is cut at r.right,
    // since DT_NOCLIP is not given below.
    bool cut = !fitting;
    if (cut) fitting = fontOfCell(font, smallestFontStep(font->metrics().height));
    dc->selectFont(fitting);
    plat::COLORREF oldColour = dc->setTextColor(colour);
    int oldMode = dc->setBkMode(plat::TRANSPARENT);
    plat::Rect drawn = r;
    dc->drawText(text, drawn, plat::DT_SINGLELINE | plat::DT_BOTTOM | plat::DT_LEFT);
    dc->setBkMode(oldMode);
    dc->setTextColor(oldColour);
    if (textSink && !text.empty()) {
        // Measured while the fitting font is still selected, so this must come before the old font
        // is put back. A cut text is recorded only up to r.right.
        plat::Size size = dc->textExtent(text);
        int right = cut ? r.right : r.left + size.cx;
        textSink->push_back(
            {plat::Rect{r.left, r.bottom - size.cy, right, r.bottom}, plat::WString(text), colour});
    }
    dc->selectFont(font);
}

void Chart::drawValueAfter(const plat::Rect& label, int limit, plat::COLORREF colour,
                           plat::WStringView text) {
    // The box has no width of its own, which is enough because drawFittedText goes by limit.
    drawFittedText(plat::Rect{label.right + px(1), label.top, label.right + px(1), label.bottom},
                   limit, colour, text);
}

int Chart::textWidth(plat::WStringView text) const {
    return dc ? dc->textExtent(text).cx : 0;
}

// Gives value / unit as text, or "--" for values too small to show. 12500 with unit 1000 and 2
// decimals gives "12.50". Unit 1 shows a whole number whatever useDecimals says, and the smallness
// test looks at the value before the division.
plat::WString Chart::priceText(float value, int unit, bool useDecimals, int decimals) {
    if (unit == 0) unit = 1;
    decimals = std::clamp(decimals, 0, 9);
    float smallest = 1.0f;
    for (int i = 0; i < decimals; ++i) smallest *= 0.1f;
    // Must come before the comparisons below: they are false for NaN, which would then be
    // formatted as a number.
    if (!std::isfinite(value)) return u"--";
    if (unit == 1) return std::fabs(value) < 1.0f ? u"--" : formatFixed(double(value), 0);
    if (useDecimals)
        return std::fabs(value) < smallest ? u"--"
                                           : formatFixed(double(value / float(unit)), decimals);
    return std::fabs(value) < 1.0f ? u"--" : formatFixed(double(value / float(unit)), 0);
}

plat::WString Chart::percentText(double percent) {
    plat::WString text = formatFixed(percent, 2);
    // The formatted text is tested, not the number, so 0.004, which rounds to "0.00", also becomes
    // "--%".
    if (text == u"0.00" || text == u"-0.00" || !std::isfinite(percent)) text = u"--";
    return text + u"%";
}

// Finds how far right the value after each label may reach: to the next label in its row less the
// gap, or to right for the last in a row and the last of all. With 3 labels in 2 columns, label 0
// stops before label 1, and labels 1 and 2 at right.
void Chart::rowLimits(const plat::Rect* labels, int* limits, int count, int columns, int right,
                      int gap) {
    for (int i = 0; i < count; ++i)
        limits[i] = columns > 1 && i % columns + 1 < columns && i + 1 < count
                        ? labels[i + 1].left - px(gap)
                        : right;
}

namespace {

// The box of a label: r itself, or one as wide as the text `offset` pixels right of r.
plat::Rect labelBox(const plat::Rect& r, int offset, int width) {
    // From offset 1 on, the box is exactly as wide as the text, so the alignment no longer
    // matters. The offset is not scaled by px.
    if (offset < 1) return r;
    return plat::Rect{r.right + offset, r.top, r.right + offset + width, r.bottom};
}

}  // namespace

void Chart::drawPriceLabel(const plat::Rect& r, float value, int unit, int offset,
                           plat::WStringView suffix, plat::COLORREF colour, bool leftAligned,
                           bool useDecimals, int decimals) {
    plat::WString text = priceText(value, unit, useDecimals, decimals);
    // Added before measuring, so that the box has room for the suffix.
    text += suffix;
    drawText(labelBox(r, offset, textWidth(text)), colour, text, !leftAligned);
}

plat::WString Chart::volumeText(int divisor, int value) {
    int q = divisor == 0 ? value : value / divisor;
    if (divisor == -1 && value == INT32_MIN) q = INT32_MAX;
    // The division truncates, so a value of 99 with divisor 100 also shows "--". A divisor of 0
    // leaves the value undivided.
    return q == 0 ? plat::WString(u"--") : plat::format(u"%d", q);
}

void Chart::drawVolumeLabel(const plat::Rect& r, int divisor, int value, int offset,
                            plat::WStringView suffix, plat::COLORREF colour, bool leftAligned) {
    plat::WString text = volumeText(divisor, value);
    text += suffix;
    drawText(labelBox(r, offset, textWidth(text)), colour, text, !leftAligned);
}
