// The candlestick chart's layout and picture: the price pane with the moving averages at
// the top, the volume pane, the indicator pane with its legend line, the quote panel
// (three rows below the panes on a portrait screen, a column at the right on a landscape
// one) and the axis labels. The picture is drawn into the chart buffer only when the data,
// the marks, the window, the indicator, the mode or the buffer changed.
#include <algorithm>

#include "charts/ChartMath.h"
#include "charts/KLine.h"
#include "quotes/QuoteValues.h"
#include "ui/Graphics.h"
#include "ui/Screen.h"

using namespace chartcolour;

void KLine::calcContentSize(int firstLineWidth, int lineWidth) {
    // The bar row takes its height from the content (the page is laid out again).
    reserveBar();
    Chart::calcContentSize(firstLineWidth, lineWidth);
}

// The button bar's room at the right of the bar row above the soft keys; how much higher
// the bar row became.
int KLine::reserveBar() {
    // Without a screen there is no bar row to reserve in, and barRect and buttonWidth stay as they
    // were.
    Screen* s = getScreen();
    if (!s) return 0;
    const int fh = uiMetrics().fontHeight;
    buttonWidth = fh + px(2);
    int before = s->infoLine.getInfoLineHeight();
    // Six buttons of fh + px(2), five gaps of px(1) and a left margin of px(2) make 6 * fh +
    // px(19). pressButton and drawButtonBar count with the same margin and gaps, so a change here
    // must be made there too.
    barRect = s->infoLine.reserveInfoLineWidth(this, 6 * fh + px(19));
    int grown = s->infoLine.getInfoLineHeight() - before;
    // Only a changed height asks for another layout; asking each time would make every layout
    // request the next.
    if (grown != 0) s->relayoutNeeded = true;
    return grown;
}

// In base pixels (see Chart::toBase), then scaled.
void KLine::layout() {
    // Pane edges are worked out in whole base pixels, so sizes measured in device pixels are
    // divided by k first and multiplied again by toDevice or px. Mixing the two units shifts
    // everything on a screen where px(1) is more than 1.
    const plat::FontPtr& small = chartFont();
    const plat::FontPtr font = itemFont();
    const int k = px(1);
    auto width = [k](const plat::FontPtr& f, plat::WStringView t) {
        return f->textExtent(t).cx / k;
    };
    const bool landscape = uiMetrics().landscape;
    const plat::Rect r = toBase(itemRect);
    const int h = itemLineHeight() / k;
    labelHeight = small->metrics().height;
    labelWidth = small->textExtent(landscape ? u"88.88888" : u"8.888888").cx;
    const int lh = labelHeight / k;
    // In mode 1 the panes start to the right of a column kept for the axis labels; otherwise they
    // take nearly the full width and the labels lie over them.
    const int left = mode == 1 ? r.left + labelWidth / k + 2 : r.left + 1;
    // The height of one text row, stretched by how the item compares with 270 scaled pixels. With
    // the scale equal to px(1), a height of 270 and h = 15, rows is 16, so the volume pane gets 32
    // and the indicator pane 48.
    const double rows =
        double(r.height()) * double(h + 1) / (double(uiMetrics().scale / k) * 270.0);
    const int volumeHeight = truncToInt(rows * 2.0), indicatorHeight = truncToInt(rows * 3.0);
    const int lw = width(font, u"收盘"), dw = width(font, u"20080808");
    int right = r.right - 1, indicatorEnd, reference;
    plat::Rect legend;
    if (!landscape) {
        // Room for the three panel rows: they start at reference + 1 with a pitch of h + 1, so the
        // last ends at reference + 3h + 3, three base pixels above the bottom.
        reference = r.bottom - 3 * h - 6;
        indicatorEnd = reference - h;
        legend = plat::Rect{left, indicatorEnd, right, reference};
    } else {
        reference = -1;
        // The right-hand column must hold a label and an eight-digit date beside it, the widest
        // value planned for.
        right = r.right - lw - dw - 3;
        indicatorEnd = r.bottom - h;
        legend = plat::Rect{left, indicatorEnd, right, r.bottom};
    }
    // The panes are stacked from the bottom up: indicator, then volume overlapping it by one base
    // pixel, and the price pane gets whatever height is left under the row of average labels.
    const plat::Rect indicatorBox{left, indicatorEnd - indicatorHeight, right, indicatorEnd};
    const int volumeEnd = indicatorBox.top + 1;
    const plat::Rect volume{left, volumeEnd - volumeHeight, right, volumeEnd};
    const plat::Rect price{left, r.top + lh + 1, right, volume.top};
    referenceY = reference < 0 ? -1 : px(reference);
    legendRect = toDevice(legend);
    indicatorPane = toDevice(indicatorBox);
    chartRect = toDevice(volume);
    pricePane = toDevice(price);
    const int w = price.width();
    const int maX[3] = {left + 1, left + w / 3, left + 2 * w / 3};
    const char16_t* maNames[3] = {u"M5", u"M10", u"M30"};
    for (int i = 0; i < 3; ++i)
        maLabels[i] =
            toDevice(plat::Rect{maX[i], r.top, maX[i] + width(small, maNames[i]), price.top});
    // Cells are numbered by rows of the portrait panel. The landscape column reads that grid
    // downwards, so cell 3 (最低) has row 1, column 0 and comes second, while cell 1 (开盘) comes
    // fourth.
    for (int cell = 0; cell < 9; ++cell) {
        const int row = cell / 3, column = cell % 3;
        plat::Rect label;
        if (!landscape) {
            const int x = column == 0   ? r.left + 1
                          : column == 1 ? r.left + r.width() / 3
                                        : r.right - 3 - dw - 1 - lw;
            const int y = reference + 1 + row * (h + 1);
            label = plat::Rect{x, y, x + lw, y + h};
        } else {
            const int y = price.top + (column * 3 + row) * (h + 1);
            label = plat::Rect{right + 2, y, right + 2 + lw, y + h};
        }
        panelLabels[cell] = toDevice(label);
    }
    const int end = itemRect.right - px(1);
    // The limits are derived from the label boxes, so these calls must follow the placing of all
    // labels.
    rowLimits(panelLabels, panelLimits, 9, landscape ? 1 : 3, end);
    rowLimits(maLabels, maLimits, 3, 3, pricePane.right);
    const int ax = r.left + 3, lwb = labelWidth / k;
    auto box = [&](int top) { return toDevice(plat::Rect{ax, top, ax + lwb, top + lh}); };
    const int pt = price.top, pb = price.bottom, ph = pb - pt;
    // The outer two labels stay inside the pane and the middle three are centred on its quarter
    // lines. For pt = 20, a pane height of 100 and lh = 10 the tops are 20, 40, 65, 90 and 110.
    priceLabels[0] = box(pt);
    priceLabels[1] = box(pt + ph / 4 - lh / 2);
    priceLabels[2] = box(pt + ph / 2 - lh / 2);
    priceLabels[3] = box(pt + ph * 3 / 4 - lh / 2);
    priceLabels[4] = box(pb - lh);
    volumeLabel = box(volume.top);
    indicatorFont = fontOfHeight(small, indicatorPane.height() / 3);
    const int ilh = indicatorFont->metrics().height / k;
    auto indicatorBoxAt = [&](int top) {
        return toDevice(plat::Rect{ax, top, ax + lwb, top + ilh});
    };
    indicatorLabels[0] = indicatorBoxAt(indicatorBox.top);
    indicatorLabels[1] = indicatorBoxAt((indicatorBox.top + indicatorBox.bottom - ilh) / 2);
    indicatorLabels[2] = indicatorBoxAt(indicatorBox.bottom - ilh);
    // The curves keep a quarter of a label's height away from the pane edges. The volume scale has
    // no such gap at its foot, so the bars stand on the base line.
    priceTop = px(pt + lh / 4);
    priceBottom = px(pb - lh / 4);
    volumeScaleTop = px(volume.top + lh / 4);
    volumeScaleBottom = px(volume.bottom - 1);
    indicatorTop = px(indicatorBox.top + lh / 4);
    indicatorBottom = px(indicatorBox.bottom - lh / 4);
    // Comes last because capacity() divides the width of pricePane, which must be the new one.
    placeWindowAtFirstLayout();
}

void KLine::placeWindowAtFirstLayout() {
    // The first layout sets the candle width before asking for the capacity, which depends on it,
    // and shows the newest periods: with 300 held and room for 80 the window starts at 220. With
    // fewer held than fit, the negative start becomes 0. Later layouts keep the user's window and
    // zoom and only clamp it.
    if (!layoutDone) {
        setBaseWidth(3);
        const int c = capacity(), total = heldCount();
        firstVisible = total - c;
        if (firstVisible < 0 || firstVisible >= total) firstVisible = 0;
        layoutDone = true;
    }
    clampWindow();
}

int KLine::recordX(int record) const {
    // The first candle stands px(1) inside the pane and each next one a pitch further, a candle
    // plus its gap. At px(1) = 1 and a width of 3, the third visible record is at left + 9. The
    // stylus code divides by the same pitch to find a record.
    return pricePane.left + px(1) + (record - firstVisible) * pitch();
}

int KLine::centreX(int record) const {
    // Halved in base pixels so that a line px(1) wide sits exactly in the middle: for a width of 6
    // at px(1) = 2 the offset is 2, leaving two pixels on both sides.
    return recordX(record) + px(candleWidth / px(1) / 2);
}

// Paints from back to front: background, grids, candles, averages, then labels and marks. The
// price and volume scales must be set before drawCandles, since the steps after it use the same
// priceScale.
void KLine::drawPicture() {
    dc->fillRect(itemRect, kBlack);
    drawReferenceLine();
    const plat::Pen dashed = pen(kRed, true);
    drawFramedGrid(chartRect, 1, 2, dashed);
    drawFramedGrid(pricePane, 1, 4, dashed);
    const bool futures = isFuturesMarket(marketTypeOf(securityType));
    // The order of these labels fixes the cell numbers that drawPanelValues writes to.
    for (int cell = 0; cell < 9; ++cell) {
        static const char16_t* kLabels[9] = {u"收盘", u"开盘", u"最高", u"最低", u"涨跌",
                                             u"涨幅", u"成交", u"金额", u"时间"};
        drawText(panelLabels[cell], kWhite, cell == 7 && futures ? u"总持" : kLabels[cell], false);
    }
    dc->selectFont(chartFont());
    const char16_t* maNames[3] = {u"M5", u"M10", u"M30"};
    for (int i = 0; i < 3; ++i) drawText(maLabels[i], kWhite, maNames[i], false);
    if (dataPresent && heldCount() > 0) {
        priceScale = series.priceRange(firstVisible, lastVisible);
        // An empty range has no usable limits, so a single 0 stands in for them.
        if (priceScale.empty) priceScale.take(0.0f);
        volumeScaleMax = series.volumeMax(firstVisible, lastVisible);
        drawCandles();
        drawAverages();
        drawPriceAxis();
        drawMarks();
    }
    dc->selectFont(itemFont());
    drawIndicatorPane();
}

void KLine::drawCandles() {
    const plat::Pen red = pen(kRed);
    auto y = [&](int32_t v) {
        return scaledY(float(v), priceTop, priceBottom, priceScale.max, priceScale.min);
    };
    auto vy = [&](int32_t v) {
        return scaledY(float(v), volumeScaleTop, volumeScaleBottom, float(volumeScaleMax), 0.0f);
    };
    // Bars start px(1) below their scaled value and end px(1) below zero, so a volume of 0 gives
    // an empty rectangle and no frame is drawn.
    const int zeroY = vy(0) + px(1);
    for (int i = firstVisible; i <= lastVisible; ++i) {
        const DisplayRecord& d = series.display[std::size_t(i)];
        const int x = recordX(i), c = centreX(i), w = candleWidth;
        int top = std::min(y(d.open), y(d.close)), bottom = std::max(y(d.open), y(d.close));
        if (d.open == d.close) top = y(d.open) + px(1), bottom = y(d.close);
        const plat::Rect wick{c, y(d.high), c + px(1), y(d.low)};
        const plat::Rect volume{x, vy(d.volume) + px(1), x + w, zeroY};
        // A rising candle is hollow: its wick is drawn in two pieces, above and below the body, to
        // keep the inside black. At a width of px(1) a frame has no inside, so the body is filled.
        // An unchanged close counts as falling.
        if (d.close > d.open) {
            dc->fillRect(plat::Rect{wick.left, wick.top, wick.right, top}, kRed);
            dc->fillRect(plat::Rect{wick.left, bottom, wick.right, wick.bottom}, kRed);
            if (w <= px(1))
                dc->fillRect(plat::Rect{x, top, x + w, bottom}, kRed);
            else
                drawFrame(plat::Rect{x, top, x + w, bottom}, red);
            if (!volume.isEmpty()) drawFrame(volume, red);
        } else {
            dc->fillRect(wick, kGreen);
            dc->fillRect(plat::Rect{x, top, x + w, bottom}, kGreen);
            dc->fillRect(volume, kGreen);
        }
    }
    drawSegment({chartRect.left, chartRect.bottom - px(1)},
                {chartRect.right, chartRect.bottom - px(1)}, red);
}

void KLine::drawAverages() {
    const plat::Pen pens[3] = {pen(kWhite), pen(kYellow), pen(kMagenta)};
    int32_t DisplayRecord::*const fields[3] = {&DisplayRecord::ma5, &DisplayRecord::ma10,
                                               &DisplayRecord::ma30};
    for (int k = 0; k < 3; ++k) {
        // The last point is carried from record to record by lineTo, and 0, 0 stands for no point
        // yet. Starting afresh for each average keeps its line from joining the end of the one
        // before.
        int lastX = 0, lastY = 0;
        for (int i = firstVisible; i <= lastVisible; ++i) {
            int32_t v = series.display[std::size_t(i)].*fields[k];
            // priceRange leaves these zeros out of the scale as well.
            if (v == 0) {  // no average here: the line breaks
                lastX = lastY = 0;
                continue;
            }
            lineTo(centreX(i),
                   scaledY(float(v), priceTop, priceBottom, priceScale.max, priceScale.min), lastX,
                   lastY, pens[k], false);
        }
    }
}

void KLine::drawMarks() {
    // Noted even when there is nothing to draw, so that paintContent sees marks matched later as
    // missing from the picture and draws it again.
    marksDrawn = marksMatched;
    if (!marksMatched) return;
    // pointerReleased ignores taps while this is negative, so marks can be tapped only once they
    // have been drawn.
    markRowY = pricePane.top + px(4);
    for (const Mark& m : marks) {
        if (m.record < firstVisible || m.record > lastVisible) continue;
        if (markKind(m.record) < 2)
            drawCrossMarker(centreX(m.record), markRowY, kYellow);
        else
            drawPlusMarker(centreX(m.record), markRowY, kYellow);
    }
}

void KLine::drawPriceAxis() {
    // In 64 bits, so that max + min cannot overflow. A range of 10000 to 10800 gives 10800, 10600,
    // 10400, 10200 and 10000, shown divided by 1000.
    const int64_t max = truncToInt(double(priceScale.max)),
                  min = truncToInt(double(priceScale.min));
    const int64_t values[5] = {max, max - (max - min) / 4, (max + min) / 2, min + (max - min) / 4,
                               min};
    for (int i = 0; i < 5; ++i)
        drawPriceLabel(priceLabels[i], float(values[i]), 1000, 0, u"", kLightRed, mode == 0, true,
                       decimals);
    const int32_t v = volumeScaleMax;
    // The unit follows the size: 9999 is written as it is, 10000 already in 万, and 100000000 in 亿.
    if (v >= 100000000)
        drawPriceLabel(volumeLabel, float(v), 100000000, 0, u"亿", kLightRed, mode == 0, false, 0);
    else if (v < 10000)
        drawPriceLabel(volumeLabel, float(v), 1, 0, u"", kLightRed, mode == 0, false, 0);
    else
        drawPriceLabel(volumeLabel, float(v), 10000, 0, u"万", kLightRed, mode == 0, false, 0);
}

void KLine::drawCursor() {
    // A cursor outside the window has no place on the picture; its legend and panel values are
    // still drawn.
    if (!cursorShown || cursor < firstVisible || cursor > lastVisible) return;
    const int x = centreX(cursor), k = px(1);
    const plat::Pen grey = pen(kGrey);
    for (const plat::Rect& pane : {pricePane, chartRect, indicatorPane})
        drawSegment({x, pane.top + k}, {x, pane.bottom - k}, grey);
}

void KLine::paintContent(int x, int y, int, int, Graphics* g) {
    // Set before any drawing, because the axis labels in the picture and the panel values both use
    // it.
    decimals = marketTypeOf(securityType) & 0xF;
    const int window[3] = {firstVisible, lastVisible, candleWidth};
    // beginPicture adds its own reasons to this one, so the picture may be drawn even when stale
    // is false.
    bool stale = !candlesDrawn || (marksMatched && !marksDrawn) ||
                 !std::equal(window, window + 3, drawnWindow);
    if (beginPicture(x, y, g, stale)) {
        beginDrawing(pictureDc, itemFont());
        layout();
        drawPicture();
        endDrawing();
        // A picture without data, or one that was not buffered, never counts as drawn, so the next
        // paint makes it again.
        candlesDrawn = buffered && dataPresent;
        std::copy(window, window + 3, drawnWindow);
        if (!buffered) drawnWindow[0] = -1;
        drawnIndicator = buffered ? indicator : -1;
    } else if (drawnIndicator != indicator) {
        // Another indicator: only its pane is drawn again.
        beginDrawing(pictureDc, itemFont());
        drawIndicatorPane();
        endDrawing();
        drawnIndicator = indicator;
    }
    endPicture(g);
    if (!dataValid) return;
    // These change with the cursor, so they go straight to the screen over the picture; moving the
    // cursor inside the window then leaves the buffered picture untouched.
    beginDrawing(g->getDC(), itemFont());
    drawIndicatorLegend();
    drawCursor();
    drawPanelValues();
    endDrawing();
}
