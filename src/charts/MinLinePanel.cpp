// The values the intraday chart draws on the screen over its picture: the top row of the
// cursor minute and the quote panel of the day. Each value is fitted into the room before
// the next label of its row.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "charts/ChartMath.h"
#include "charts/MinLine.h"
#include "platform/Dc.h"
#include "quotes/QuoteValues.h"

using namespace chartcolour;

namespace {

// The division runs in double because integer division would drop the fraction: a change of 250 on
// a reference of 10000 gives 2.5.
plat::WString percentOf(int64_t change, int64_t reference) {
    if (reference == 0) return u"1.00%";
    return Chart::percentText(double(change) * 100.0 / double(reference));
}

plat::COLORREF signColour(int64_t value) {
    return Chart::riseFallColour(value, 0);
}

}  // namespace

// Cells 0 to 3 take the time, price, average or extra price, and percentage of the cursor minute;
// its volume follows in a second font. The device context keeps the selected font, so itemFont()
// has to be selected after the four cells and before the volume, in both branches.
void MinLine::drawTopRow() {
    const int i = cursor;
    dc->selectFont(chartFont());
    auto value = [&](int k, const plat::WString& text, plat::COLORREF colour) {
        drawValueAfter(topLabels[k], topLimits[k], colour, text);
    };
    if (i < 0 || i >= minuteCount) {
        // Before the first minute of the day there is no minute to show.
        for (int k = 0; k < 4; ++k) value(k, u"--", kWhite);
        dc->selectFont(itemFont());
        drawValueAfter(volumeLabelRect, priceRect.right, kYellow, u"--");
        return;
    }
    // The int model values are widened to 64 bits so that price - p cannot overflow.
    const int64_t p = model->getPreClose();
    const int64_t price = model->getPrice(i);
    auto priceValue = [&](int k, int64_t v, plat::COLORREF colour) {
        value(k, priceText(float(v), 1000, true, decimals), colour);
    };
    value(0, model->getMinuteTimeText(i), kWhite);
    priceValue(1, price, riseFallColour(price, p));
    if (model->isNotIndex()) {
        int64_t average = model->getAveragePrice(i);
        priceValue(2, average, riseFallColour(average, p));
    } else {
        // An index has no average price, so cell 2 shows the extra line instead, or 0 when the
        // packet layout carried none.
        priceValue(2, model->hasExtendedRecords() ? model->getExtraValue(i) : 0, kYellow);
    }
    value(3, percentOf(price - p, p), signColour(price - p));
    dc->selectFont(itemFont());
    drawValueAfter(volumeLabelRect, priceRect.right, kYellow,
                   priceText(float(model->getVolume(i)), 1, false, 0));
}

// A latest price q of 0 means no trade yet: the price cells then turn white and the percentage and
// order ratio become dashes. Futures use cells 2, 3 and 7 for open interest change, previous
// settlement and open interest, where other markets show high, low and turnover.
void MinLine::drawPanelValues() {
    const int64_t p = model->getPreClose(), q = model->getLastPrice();
    const bool futures = isFuturesMarket(model->getMarketType());
    auto text = [&](int cell, const plat::WString& t, plat::COLORREF colour) {
        drawValueAfter(panelLabels[cell], panelLimits[cell], colour, t);
    };
    auto label = [&](int cell, float value, int unit, const char16_t* suffix, bool useDecimals,
                     int places) {
        text(cell, priceText(value, unit, useDecimals, places) + suffix, kYellow);
    };
    // A price against the previous close; white while the day has no trade.
    auto price = [&](int cell, int64_t value) {
        plat::COLORREF colour = q == 0 ? kWhite : riseFallColour(value, p);
        text(cell, priceText(float(value), 1000, true, decimals), colour);
    };
    price(0, q);
    price(1, model->getOpenPrice());
    if (futures) {
        int change = model->getOpenInterestChange();
        // The text loses the sign, which only the colour carries. llabs widens before negating, so
        // even the smallest int has a magnitude, and the cap brings it back into int range.
        text(2, volumeText(1, int(std::min<int64_t>(std::llabs(change), INT32_MAX))),
             signColour(change));
        price(3, model->getPreSettlePrice());
    } else {
        price(2, model->getHighPrice());
        price(3, model->getLowPrice());
    }
    // The change is coloured as the latest price against the previous close.
    text(4, priceText(float(q == 0 ? 0 : q - p), 1000, true, decimals),
         q == 0 ? kWhite : riseFallColour(q, p));
    // Without the q == 0 case, a day without trades would show a fall of 100%, since q - p is then
    // -p.
    text(5, q == 0 ? plat::WString(u"-.-") : percentOf(q - p, p),
         q == 0 ? kWhite : signColour(q - p));
    // 123400 is shown as 12.34 with 万, while 12340000 gives 1234 and drops the decimals because
    // the quotient has reached 1000.
    const float volume = float(model->getTotalVolume());
    if (volume >= 100000000.0f)
        label(6, volume, 100000000, u"亿", true, 2);
    else if (volume >= 10000.0f)
        label(6, volume, 10000, u"万", volume / 10000.0f < 1000.0f, 2);
    else
        label(6, volume, 1, u"", false, 0);
    // Turnover arrives already in units of 万, open interest as a plain count, hence the two suffix
    // pairs. A turnover of 250000 is divided by 10000 and shown as 25 with 亿.
    const float amount = finiteOr0(futures ? model->getOpenInterest() : model->getTotalAmount());
    const char16_t* small = futures ? u"" : u"万";
    const char16_t* large = futures ? u"万" : u"亿";
    if (amount >= 100000.0f)
        label(7, amount, 10000, large, amount / 100000000.0f < 10.0f, 2);
    else
        label(7, amount, 1, small, false, 0);
    if (model->isNotIndex()) {
        // The colour follows the truncated ratio, so 0.60% is coloured as zero.
        float ratio = finiteOr0(model->getOrderRatio());
        text(8, q == 0 ? plat::WString(u"-.-") : formatFixed(double(ratio), 2, u"%"),
             q == 0 ? kWhite : signColour(truncToInt(double(ratio))));
    }
}
