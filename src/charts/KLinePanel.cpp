// The candlestick chart's indicator pane, the legend and panel values of the cursor period
// (drawn on the screen over the cached picture), and the button bar in the bar row.
#include <algorithm>
#include <cmath>

#include "charts/ChartMath.h"
#include "charts/KLine.h"
#include "quotes/QuoteValues.h"
#include "ui/Fonts.h"
#include "ui/Graphics.h"
#include "ui/ImageCache.h"
#include "ui/ScreenHost.h"

using namespace chartcolour;

namespace {

// The same order as the pens in drawAverages, as the average values in the panel take their
// colours from here.
const plat::COLORREF kCurveColours[3] = {kWhite, kYellow, kMagenta};

}  // namespace

// Runs both as the last step of drawPicture and alone over a finished picture when only the
// indicator changed. It therefore clears all it draws on by itself and leaves the item font
// selected.
void KLine::drawIndicatorPane() {
    ++indicatorDrawings;
    const plat::Rect& pane = indicatorPane;
    // Inside the frame, the label column beside it and the legend line below.
    dc->fillRect(
        plat::Rect{pane.left + px(1), pane.top + px(1), pane.right - px(1), pane.bottom - px(1)},
        kBlack);
    dc->fillRect(plat::Rect{itemRect.left, pane.top + px(1), pane.left, pane.bottom}, kBlack);
    dc->fillRect(legendRect, kBlack);
    forgetTextsIn(plat::Rect{itemRect.left, pane.top + px(1), pane.right, pane.bottom});
    forgetTextsIn(legendRect);
    drawFramedGrid(pane, 1, 2, pen(kRed, true));
    if (!dataPresent || heldCount() == 0) return;
    const Indicator which = Indicator(indicator);
    // Scaled to the visible records alone, so the same value can stand at another height after
    // scrolling.
    indicatorScale = series.indicatorRange(which, firstVisible, lastVisible);
    if (indicatorScale.empty) indicatorScale.take(0.0f);
    const float max = indicatorScale.max, min = indicatorScale.min;
    auto y = [&](float v) { return scaledY(v, indicatorTop, indicatorBottom, max, min); };
    dc->selectFont(indicatorFont ? indicatorFont : chartFont());
    if (which == Indicator::Macd) {
        drawPriceLabel(indicatorLabels[0], max, 1000, 0, u"", kLightRed, mode == 0, true, decimals);
        drawPriceLabel(indicatorLabels[2], min, 1000, 0, u"", kLightRed, mode == 0, true, decimals);
        // Each bar runs from the zero line to its value, red above zero and green otherwise. The
        // dashed zero line follows the bars so that they do not cover it.
        const int zero = y(0.0f);
        for (int i = firstVisible; i <= lastVisible; ++i) {
            float bar = series.macd[std::size_t(i)][2];
            drawSegment({centreX(i), zero}, {centreX(i), y(bar)}, pen(bar > 0 ? kRed : kGreen));
        }
        drawSegment({pane.left, zero}, {pane.right, zero}, pen(kWhite, true));
    } else {
        // KDJ values are stored as they are shown, the others a hundredfold: a WR of 2500 reads
        // 25.
        const int unit = which == Indicator::Kdj ? 1 : 100;
        const float values[3] = {max, (max + min) / 2.0f, min};
        for (int k = 0; k < 3; ++k)
            drawPriceLabel(indicatorLabels[k], values[k], unit, 0, u"", kLightRed, mode == 0, true,
                           decimals);
    }
    // MACD draws DEA (magenta) and DIF (yellow) over its bars; the others their curves.
    const int curves = which == Indicator::Macd ? 2 : series.curveCount(which);
    // The third MACD curve is left out here because it is already drawn as the bars.
    for (int k = 0; k < curves; ++k) {
        int curve = which == Indicator::Macd ? 1 - k : k;
        plat::COLORREF colour = which == Indicator::Macd ? (k == 0 ? kMagenta : kYellow)
                                : which == Indicator::Wr ? kYellow
                                                         : kCurveColours[k];
        const plat::Pen p = pen(colour);
        // Reset for each curve, or its first point would be joined to the end of the previous
        // curve.
        int lastX = 0, lastY = 0;
        for (int i = firstVisible; i <= lastVisible; ++i)
            lineTo(centreX(i), y(series.curve(which, i, curve)), lastX, lastY, p, false);
    }
    dc->selectFont(itemFont());
}

void KLine::drawIndicatorLegend() {
    // With no records held the cursor has nothing to point at, and this test also guards the
    // indexing below.
    if (cursor < 0 || cursor >= heldCount()) return;
    const std::size_t i = std::size_t(cursor);
    struct Text {
        plat::WString text;
        plat::COLORREF colour;
    };
    std::vector<Text> texts;
    // The divisors undo the scaling of the stored values, as on the axis: a MACD value of 1234
    // reads 1.234, an RSI of 5025 reads 50.25, and KDJ needs none. The colours match those of the
    // curves, except that the MACD bar value is green whatever its sign.
    switch (Indicator(indicator)) {
        case Indicator::Macd:
            texts = {{u"macd(26,12,9)", kWhite},
                     {plat::format(u"D:%.3f", series.macd[i][0] / 1000.0f), kYellow},
                     {plat::format(u"D:%.3f", series.macd[i][1] / 1000.0f), kMagenta},
                     {plat::format(u"M:%.3f", series.macd[i][2] / 1000.0f), kGreen}};
            break;
        case Indicator::Rsi:
            texts = {{u"RSI(6,12,24)", kWhite},
                     {plat::format(u"RSI1:%.2f", series.rsi[i][0] / 100.0f), kWhite},
                     {plat::format(u"RSI2:%.2f", series.rsi[i][1] / 100.0f), kYellow},
                     {plat::format(u"RSI3:%.2f", series.rsi[i][2] / 100.0f), kMagenta}};
            break;
        case Indicator::Wr:
            texts = {{u"WR(14)", kWhite}, {plat::format(u"%.2f", series.wr[i] / 100.0f), kYellow}};
            break;
        case Indicator::Kdj:
            texts = {{u"KDJ(9,3,3)", kWhite},
                     {plat::format(u"K:%.2f", series.kdj[i][0]), kWhite},
                     {plat::format(u"D:%.2f", series.kdj[i][1]), kYellow},
                     {plat::format(u"J:%.2f", series.kdj[i][2]), kMagenta}};
            break;
        case Indicator::Psy:
            texts = {{u"PSY", kWhite}, {plat::format(u"%.2f", series.psy[i] / 100.0f), kYellow}};
            break;
    }
    dc->selectFont(chartFont());
    // The legend takes one font step that holds it whole, when one does.
    plat::WString joined;
    for (const Text& t : texts) joined += t.text;
    // Four texts have three gaps between them, and these are taken off the width before a font is
    // chosen for the joined text.
    const int gaps = px(1) * int(texts.size() - 1);
    plat::FontPtr font = fittingFont(chartFont(), joined, legendRect.width() - gaps);
    // When no step fits, the chart font stays and the loop below keeps each text within the right
    // edge, dropping those that would start beyond it. The font must be settled before textWidth
    // measures the advance.
    if (font) dc->selectFont(font);
    int x = legendRect.left;
    for (const Text& t : texts) {
        if (x >= legendRect.right) break;
        // The box has no width of its own; the right limit is passed separately.
        drawFittedText(plat::Rect{x, legendRect.top, x, legendRect.bottom}, legendRect.right,
                       t.colour, t.text);
        x += textWidth(t.text) + px(1);
    }
    dc->selectFont(itemFont());
}

void KLine::drawPanelValues() {
    if (cursor < 0 || cursor >= heldCount()) return;
    const PeriodRecord& r = series.records[std::size_t(cursor)];
    const DisplayRecord& d = series.display[std::size_t(cursor)];
    dc->selectFont(chartFont());
    const int32_t averages[3] = {d.ma5, d.ma10, d.ma30};
    for (int k = 0; k < 3; ++k)
        drawValueAfter(maLabels[k], maLimits[k], kCurveColours[k],
                       priceText(float(averages[k]), 1000, true, decimals));
    dc->selectFont(itemFont());
    // In 64 bits, so that the difference from the close cannot overflow.
    const int64_t p = r.previousClose;
    auto text = [&](int cell, const plat::WString& t, plat::COLORREF colour) {
        drawValueAfter(panelLabels[cell], panelLimits[cell], colour, t);
    };
    auto price = [&](int cell, int64_t v, plat::COLORREF colour) {
        text(cell, priceText(float(v), 1000, true, decimals), colour);
    };
    auto amount = [&](int cell, float v, int unit, const char16_t* suffix, bool useDecimals) {
        text(cell, priceText(v, unit, useDecimals, useDecimals ? 2 : 0) + suffix, kYellow);
    };
    // Prices are coloured against the previous close, while candles compare close with open. With
    // a previous close of 10000, an open of 10500 and a close of 10200 the candle is green but the
    // close is coloured as a rise.
    price(0, r.close, riseFallColour(r.close, p));
    price(1, r.open, riseFallColour(r.open, p));
    price(2, r.high, riseFallColour(r.high, p));
    price(3, r.low, riseFallColour(r.low, p));
    price(4, r.close - p, riseFallColour(r.close - p, 0));
    // The change is held in hundredths of a percent: 250 stands for 2.5.
    text(5, percentText(r.change / 100.0), riseFallColour(r.change, 0));
    const float volume = float(r.volume);
    // Two decimals are kept in 万 only while the number stays below 100: 250000 gives 25.00万,
    // 2500000 gives 250万. Exactly 10000 is still written out in full.
    if (volume > 100000000.0f)
        amount(6, volume, 100000000, u"亿", true);
    else if (volume > 10000.0f)
        amount(6, volume, 10000, u"万", volume / 10000.0f < 100.0f);
    else
        amount(6, volume, 1, u"", false);
    const float turnover = float(r.amount);
    // For futures this field is the open interest, a plain count without a unit. Otherwise 10
    // units make one 万, so 500 reads 50.00万 and 250000 reads 2.50亿.
    if (isFuturesMarket(marketTypeOf(securityType)))
        amount(7, turnover, 1, u"", false);
    else if (turnover < 100001.0f)
        amount(7, turnover, 10, u"万", turnover / 10.0f < 100.0f);
    else
        amount(7, turnover, 100000, u"亿", turnover / 100000.0f < 100.0f);
    // Cut to its last eight digits, the width the layout reserved: 1234567890 becomes 34567890.
    // Dates of up to eight digits pass unchanged.
    int date = r.date > 99999999 || r.date < -99999999 ? r.date % 100000000 : r.date;
    text(8, volumeText(1, date), kWhite);
}

// The six pictures on black, drawn once into a bitmap that every paint copies.
void KLine::drawButtonBar() {
    barPicture = std::make_unique<plat::Bitmap>(barRect.width(), barRect.height());
    plat::Dc bar(barPicture.get());
    bar.fillRect(plat::Rect{0, 0, barRect.width(), barRect.height()}, kBlack);
    // The order must match the cases in pressButton: zoom in, zoom out, first period, left, right,
    // last period.
    static const char16_t* kNames[6] = {u"big.png",     u"small.png",   u"first.png",
                                        u"contrl3.png", u"contrl4.png", u"last.png"};
    for (int i = 0; i < 6; ++i) {
        ImagePtr picture = getImage(hostResourceFolder() + u"images\\" + kNames[i]);
        // A picture that cannot be had leaves its place black; the others keep theirs, so presses
        // still reach the right button.
        if (!picture) continue;
        int x = px(2) + i * (buttonWidth + px(1));
        int y = (barRect.height() - picture->height()) / 2;
        bar.alphaBlend(x, y, picture->width(), picture->height(), *picture, 0, 0, picture->width(),
                       picture->height());
    }
}

void KLine::paintReservation(Graphics* g) {
    // Empty until reserveBar has been given room in the bar row.
    if (barRect.isEmpty()) return;
    // The bitmap is made at the first paint and again only when the reserved size changes, as
    // after a new font height.
    if (!barPicture || barPicture->width() != barRect.width() ||
        barPicture->height() != barRect.height())
        drawButtonBar();
    g->getDC()->bitBlt(barRect.left, barRect.top, barRect.width(), barRect.height(), *barPicture, 0,
                       0);
}
