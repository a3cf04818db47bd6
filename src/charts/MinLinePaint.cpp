// The intraday chart's layout and painting: the price pane over the volume pane, the time
// axis, the top row of cursor values and the quote panel (below the panes on a portrait
// screen, in a column at the right on a landscape one).
#include <algorithm>
#include <climits>

#include "charts/ChartMath.h"
#include "charts/MinLine.h"
#include "platform/Dc.h"
#include "quotes/QuoteValues.h"
#include "ui/Graphics.h"

using namespace chartcolour;

namespace {

// The top row's labels: time, price, average (index: extra) and change of the cursor minute.
const char16_t* const kTopLabels[4] = {u"时", u"价", u"均", u"涨"};

// Without a model both this and isIndex are false, so an empty chart gets the stock labels.
bool isFutures(const MinuteDataSource* m) {
    return m && Chart::isFuturesMarket(m->getMarketType());
}

bool isIndex(const MinuteDataSource* m) {
    return m && !m->isNotIndex();
}

// The labels of the panel, row by row as the portrait panel shows them.
const char16_t* panelLabel(int cell, const MinuteDataSource* m) {
    bool futures = isFutures(m);
    switch (cell) {
        case 0:
            return u"最新";
        case 1:
            return u"开盘";
        case 2:
            return futures ? u"日增" : u"最高";
        case 3:
            return futures ? u"昨结" : u"最低";
        case 4:
            return u"涨跌";
        case 5:
            return u"涨幅";
        case 6:
            return u"总手";
        case 7:
            return futures ? u"总持" : u"金额";
        default:
            return isIndex(m) ? u"" : u"委比";
    }
}

}  // namespace

// In base pixels (see Chart::toBase), then scaled.
void MinLine::layout() {
    const plat::FontPtr& small = chartFont();
    const plat::FontPtr font = itemFont();
    const int k = px(1);
    // Text extents come in device pixels; this brings them to the base pixels used by the rest of
    // the layout.
    auto width = [k](const plat::FontPtr& f, plat::WStringView t) {
        return f->textExtent(t).cx / k;
    };
    const int h = itemLineHeight() / k;
    // Unlike the local sizes, labelHeight and labelWidth stay in device pixels; findScales and
    // drawAxisLabels divide the height by px(1) themselves.
    labelHeight = small->metrics().height;
    labelWidth = small->textExtent(u"88888.88").cx;
    const plat::Rect r = toBase(itemRect);
    // Mode 1 keeps a column free at the left for the axis labels; otherwise the panes start at the
    // item's edge and the labels share their area.
    const int left = mode == 1 ? r.left + labelWidth / k + 2 : r.left + 1;
    const float scale = uiMetrics().scale / float(k);
    // The volume pane takes three lines of h + 2 pixels at a height of 270 and grows in
    // proportion: with scale 1 and h = 14 that is 48 pixels, or 96 at a height of 540.
    const int vh = truncToInt(double(float(r.height()) * float(h + 2) * 3.0f / (scale * 270.0f)));
    const bool landscape = uiMetrics().landscape;
    int right = r.right - 1, reference;
    plat::Rect volume;
    if (!landscape) {
        // Built up from the bottom: three panel rows of h + 1, then a line of height h for the
        // time labels, then the volume pane. With bottom 300 and h = 14 the reference line is at
        // 254, the volume pane ends at 240 and the panel rows run from 255 to 299.
        reference = r.bottom - 3 * h - 4;
        const int b = r.bottom - 4 * h - 4;
        volume = plat::Rect{left, b - vh, right, b};
    } else {
        // The column at the right must hold a label and a value as wide as an eight-digit date.
        // The reference of -1 tells drawPanel that there is no time axis.
        right = r.right - width(font, u"收盘") - width(font, u"20080808") - 3;
        reference = -1;
        volume = plat::Rect{left, r.bottom - vh - 1, right, r.bottom - 1};
    }
    // The gap of h above the volume pane holds the volume caption, so the price pane must end
    // there. From here on chartRect is the volume pane and priceRect the price pane.
    const plat::Rect price{left, r.top + h + 1, right, volume.top - h};
    chartRect = toDevice(volume);
    priceRect = toDevice(price);
    referenceY = reference < 0 ? -1 : px(reference);
    // The top row (in the chart font), each label with room for its value.
    const char16_t* room[4] = {u"24:38", u"88888:88", u"88888:88", u""};
    int x = r.left + 3;
    for (int i = 0; i < 4; ++i) {
        const int w = width(small, kTopLabels[i]);
        topLabels[i] = toDevice(plat::Rect{x, r.top, x + w, r.top + h + 1});
        x += w + 1 + width(small, room[i]);
    }
    volumeLabelRect = toDevice(
        plat::Rect{price.left, volume.top - h, price.left + width(font, u"成交量"), volume.top});
    const int tw = width(font, u"00:00"), middle = volume.left + volume.width() * 2 / 4;
    const plat::Rect times[3] = {{volume.left, reference - h, volume.left + tw, reference},
                                 {middle - tw / 2, reference - h, middle - tw / 2 + tw, reference},
                                 {volume.right - tw, reference - h, volume.right, reference}};
    for (int i = 0; i < 3; ++i) timeLabels[i] = toDevice(times[i]);
    const int lw = width(font, u"最新");
    for (int cell = 0; cell < 9; ++cell) {
        const int row = cell / 3, column = cell % 3;
        plat::Rect label;
        if (!landscape) {
            const int cx = r.left + 3 + (column == 0 ? 0 : column * r.width() / 3);
            const int cy = reference + 1 + row * (h + 1);
            label = plat::Rect{cx, cy, cx + lw, cy + h};
        } else {
            // The single column lists the portrait panel column by column: cells 0, 3, 6, then 1,
            // 4, 7, then 2, 5, 8.
            const int cy = price.top + 1 + (column * 3 + row) * (h + 1);
            label = plat::Rect{right + 3, cy, right + 3 + lw, cy + h};
        }
        panelLabels[cell] = toDevice(label);
    }
    const int end = itemRect.right - px(1);
    rowLimits(panelLabels, panelLimits, 9, landscape ? 1 : 3, end);
    // The top row leaves one pixel between a value's room and the next label.
    rowLimits(topLabels, topLimits, 4, 4, end, 0);
}

// Sets the limits that drawCurves and drawAxisLabels use, so it must run before both. The price
// scale is symmetric about the previous close, which therefore lies in the middle of the pane.
void MinLine::findScales() {
    int64_t high = INT64_MIN, low = INT64_MAX;
    volumeMax = 0;
    int lowestVolume = 0;
    bool extended = model && model->hasExtendedRecords();
    bool average = model && model->isNotIndex();
    for (int i = 0; model && i < minuteCount; ++i) {
        int64_t price = model->getPrice(i);
        high = std::max(high, price);
        low = std::min(low, price);
        // The second curve shares the price scale and has to be included, or it could leave the
        // pane. Extended records take precedence over the average, as in drawCurves.
        if (extended || average) {
            int64_t other = extended ? model->getExtraValue(i) : model->getAveragePrice(i);
            high = std::max(high, other);
            low = std::min(low, other);
        }
        volumeMax = std::max(volumeMax, model->getVolume(i));
        lowestVolume = std::min(lowestVolume, model->getVolume(i));
    }
    // The volume scale starts at 0 unless some volume is negative.
    volumeMin = std::min(lowestVolume, 0);
    int64_t p = model ? model->getPreClose() : 0;
    // Without any minute the extremes are still crossed; both become the previous close, which
    // leads to the flat case below.
    if (high < low) high = low = p;
    int64_t d;
    // d is the larger distance of the extremes from the previous close. For a close of 10000, a
    // high of 10300 and a low of 9900 it is 300, giving a scale from 9700 to 10300.
    if (p < low)
        d = high - p;
    else if (p < high)
        d = std::max(high - p, p - low);
    else
        d = p - low;
    // A flat day gets 4 percent to each side, 9600 to 10400 for a close of 10000, so that the
    // scale has a height. For small closes p / 25 would be 0 or 1, so p itself is used.
    if (d == 0) d = p >= 26 ? p / 25 : p;
    priceMax = clampToInt(p + d);
    priceMin = clampToInt(p - d);
    // The curves keep a quarter of a label height clear of the price pane's edges, and the bars
    // half a label height below the volume pane's top. drawAxisLabels relies on that half label
    // for its top volume.
    const int lh = labelHeight / px(1);
    priceTopY = priceRect.top + px(lh / 4);
    priceBottomY = priceRect.bottom - px(lh / 4);
    volumeTop = chartRect.top + px(lh * 2 / 4);
    volumeBottom = chartRect.bottom - px(2);
}

void MinLine::drawPicture() {
    dc->fillRect(itemRect, kBlack);
    drawReferenceLine();
    const plat::Pen red = pen(kRed), dashed = pen(kRed, true);
    int midday = minuteX(model ? model->getHalfSessionMinutes() : 120);
    drawFrame(chartRect, red);
    drawGrid(chartRect, dashed, 4, 2, false);
    drawSegment({midday, chartRect.top}, {midday, chartRect.bottom}, red);
    drawFrame(priceRect, red);
    drawGrid(priceRect, dashed, 4, 4, false);
    const plat::Rect base = toBase(priceRect);
    // Halving and doubling again gives an odd base pixel: edges of 15 and 158 put the line at 87.
    const int middle = px(((base.top + base.bottom) / 4) * 2 + 1);
    drawSegment({priceRect.left, middle}, {priceRect.right, middle}, red);
    drawSegment({midday, priceRect.top}, {midday, priceRect.bottom}, red);
    drawPanel();
    // Needed before the curves and the axis labels, which read the limits it sets; the grid above
    // depends only on the rectangles.
    findScales();
    if (model) drawCurves();
    drawMarks();
    if (model && model->isDataReady()) drawAxisLabels();
}

// Only the labels belong to the kept picture. The values are drawn over it at each paint, by
// drawTopRow and drawPanelValues.
void MinLine::drawPanel() {
    dc->selectFont(chartFont());
    for (int i = 0; i < 4; ++i) {
        // With extended records the second curve is the extra line instead of the average, and the
        // third label changes with it.
        const bool extra = i == 2 && model && model->hasExtendedRecords();
        drawText(topLabels[i], kWhite, extra ? u"指" : kTopLabels[i], false);
    }
    dc->selectFont(itemFont());
    drawText(volumeLabelRect, kWhite, u"成交量", false);
    for (int cell = 0; cell < 9; ++cell)
        drawText(panelLabels[cell], kWhite, panelLabel(cell, model.get()), false);
    // A landscape screen has no time axis (its labels would lie above the screen).
    for (int k = 0; k < 3 && referenceY >= 0; ++k) {
        static const char16_t* kDefault[3] = {u"09:30", u"11:30", u"15:00"};
        plat::WString text = model ? model->getAxisTimeText(k) : plat::WString(kDefault[k]);
        drawText(timeLabels[k], kWhite, text, k == 2);
    }
}

void MinLine::drawCurves() {
    const bool extended = model->hasExtendedRecords();
    const bool average = model->isNotIndex();
    const plat::Pen yellow = pen(kYellow), white = pen(kWhite);
    // The two curves are drawn interleaved, minute by minute, so each needs its own last point.
    int ax = 0, ay = 0, px0 = 0, py0 = 0;
    const float top = float(priceMax), bottom = float(priceMin);
    for (int i = 0; i < minuteCount; ++i) {
        int x = minuteX(i);
        if (extended || average) {
            int value = extended ? model->getExtraValue(i) : model->getAveragePrice(i);
            lineTo(x, scaledY(float(value), priceTopY, priceBottomY, top, bottom), ax, ay, yellow,
                   !extended);
        }
        // Drawn after the second curve's piece for the same minute, so the white price line covers
        // the yellow one where they cross.
        lineTo(x, scaledY(float(model->getPrice(i)), priceTopY, priceBottomY, top, bottom), px0,
               py0, white, true);
        int vy = scaledY(float(model->getVolume(i)), volumeTop, volumeBottom, float(volumeMax),
                         float(volumeMin));
        // Bars rise from the lower limit of the volume scale; with limits of 0 and 200, a volume
        // of 50 fills a quarter of the height.
        drawSegment({x, volumeBottom}, {x, vy}, yellow);
    }
}

void MinLine::drawMarks() {
    if (!model || model->getMarkCount() == 0) return;
    // Also read by pointerReleased, which ignores taps on marks until this row has been set.
    markRowY = priceRect.top + px(4);
    for (int i = 0; i < model->getMarkCount(); ++i) {
        int minute = model->getMarkMinute(i);
        if (minute < 0) continue;
        int x = minuteX(minute);
        // The kind is looked up by minute, not by mark number, so marks on the same minute share
        // one marker shape.
        if (model->getMarkKind(minute) < 2)
            drawCrossMarker(x, markRowY, kYellow);
        else
            drawPlusMarker(x, markRowY, kYellow);
    }
}

void MinLine::drawAxisLabels() {
    dc->selectFont(chartFont());
    const int k = px(1), lh = labelHeight / k, top = priceRect.top / k,
              bottom = priceRect.bottom / k;
    // The outer labels sit inside the pane's edges and the inner three are centred on the quarter
    // lines: for a pane from 20 to 180 and a label height of 12 the tops are 20, 54, 94, 134 and
    // 168.
    const int tops[5] = {px(top), px(top + (bottom - top) / 4 - lh / 2),
                         px((top + bottom - lh) / 2), px(top + (bottom - top) * 3 / 4 - lh / 2),
                         px(bottom - lh)};
    // Held in 64 bits so that the sums for the quarter values cannot overflow. A close of 10000
    // with limits of 9700 and 10300 gives 10150 and 9850 between them.
    const int64_t p = model->getPreClose();
    const int64_t values[5] = {priceMax, (p + priceMax) / 2, p, (p + priceMin) / 2, priceMin};
    const plat::COLORREF colours[5] = {kLightRed, kLightRed, kWhite, kLightGreen, kLightGreen};
    const int left = itemRect.left + px(2);
    for (int i = 0; i < 5; ++i)
        drawPriceLabel(plat::Rect{left, tops[i], left + labelWidth, tops[i] + labelHeight},
                       float(values[i]), 1000, 0, u"", colours[i], mode == 0, true, decimals);
    int span = std::max(1, (volumeBottom - volumeTop) / k);
    // The top label stands at the pane's edge, half a label above the highest bar, so its value is
    // extended by that distance: a label height of 12, a span of 60 and a largest volume of 1000
    // give 1100.
    int v = truncToInt((double(lh) * 0.5 / span + 1.0) * volumeMax);
    volumeFont = fontOfHeight(chartFont(), chartRect.height() / 3);
    dc->selectFont(volumeFont);
    const int vh = volumeFont->metrics().height;
    const int vtops[2] = {chartRect.top,
                          px((chartRect.top / k + chartRect.bottom / k - vh / k) / 2)};
    for (int i = 0; i < 2; ++i) {
        int value = i == 0 ? v : v / 2;
        plat::Rect box{left, vtops[i], left + labelWidth, vtops[i] + vh};
        // Up to 10000 the number is shown whole; up to 1000000 it is given in units of 10000, so
        // 250000 becomes 25.00, and beyond that in units of 100 million.
        if (value < 10001)
            drawPriceLabel(box, float(value), 1, 0, u"", kLightRed, mode == 0, false, 0);
        else if (value <= 1000000)
            drawPriceLabel(box, float(value), 10000, 0, u"万", kLightRed, mode == 0, true, 2);
        else
            drawPriceLabel(box, float(value), 100000000, 0, u"亿", kLightRed, mode == 0, true, 2);
    }
    dc->selectFont(itemFont());
}

// Drawn on the screen over the finished picture, so moving the cursor needs no new picture. The
// lines stop one pixel short of the frames.
void MinLine::drawCursor() {
    if (!cursorShown) return;
    int x = minuteX(cursor);
    const plat::Pen grey = pen(kGrey);
    drawSegment({x, priceRect.top + px(1)}, {x, priceRect.bottom - px(1)}, grey);
    drawSegment({x, chartRect.top + px(1)}, {x, chartRect.bottom - px(1)}, grey);
}

void MinLine::paintContent(int x, int y, int, int, Graphics* g) {
    // The low four bits of the market type give the decimals; they are read before drawing because
    // the axis labels in the picture use them.
    if (model) decimals = model->getMarketType() & 0xF;
    if (beginPicture(x, y, g, !pictureValid || !linesDrawn)) {
        beginDrawing(pictureDc, itemFont());
        layout();
        drawPicture();
        endDrawing();
        // Without a buffer both flags stay false, and the next paint asks for the whole picture
        // again.
        pictureValid = linesDrawn = buffered;
    }
    endPicture(g);
    if (!model || !model->isDataReady()) return;
    beginDrawing(g->getDC(), itemFont());
    drawCursor();
    drawTopRow();
    drawPanelValues();
    endDrawing();
}
