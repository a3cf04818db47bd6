// The values the intraday chart draws on the screen over its picture: the top row of the
// cursor minute and the quote panel of the day.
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

plat::WString percentOf(int64_t change, int64_t reference) {
    if (reference == 0) return u"1.00%";
    return formatFixed(double(change) * 100.0 / double(reference), 2, u"%");
}

plat::COLORREF signColour(int64_t value) {
    return Chart::riseFallColour(value, 0);
}

}  // namespace

void MinLine::drawTopRow() {
    const int i = cursor;
    const int64_t p = model->getPreClose();
    const int64_t price = model->getPrice(i);
    const int gap = px(1);
    dc->selectFont(chartFont());
    drawText(plat::Rect{topLabels[0].right + gap, topLabels[0].top,
                        topLabels[0].right + gap + textWidth(u"24:38"), topLabels[0].bottom},
             kWhite, model->getMinuteTimeText(i), false);
    drawPriceLabel(topLabels[1], float(price), 1000, gap, u"", riseFallColour(price, p), true, true,
                   decimals);
    if (model->isNotIndex()) {
        int64_t average = model->getAveragePrice(i);
        drawPriceLabel(topLabels[2], float(average), 1000, gap, u"", riseFallColour(average, p),
                       true, true, decimals);
    } else {
        float extra = model->hasExtendedRecords() ? float(model->getExtraValue(i)) : 0.0f;
        drawPriceLabel(topLabels[2], extra, 1000, gap, u"", kYellow, true, true, decimals);
    }
    plat::Rect change{topLabels[3].right + gap, topLabels[3].top, itemRect.right,
                      topLabels[3].bottom};
    drawText(change, signColour(price - p), percentOf(price - p, p), false);
    dc->selectFont(itemFont());
    drawPriceLabel(volumeLabelRect, float(model->getVolume(i)), 1, gap, u"", kYellow, true, false,
                   0);
}

void MinLine::drawPanelValues() {
    const int64_t p = model->getPreClose(), q = model->getLastPrice();
    const bool futures = isFuturesMarket(model->getMarketType());
    const int gap = px(1);
    auto price = [&](int cell, int64_t value) {
        plat::COLORREF colour = q == 0 ? kWhite : riseFallColour(value, p);
        drawPriceLabel(panelLabels[cell], float(value), 1000, gap, u"", colour, true, true,
                       decimals);
    };
    auto text = [&](int cell, const plat::WString& t, plat::COLORREF colour) {
        const plat::Rect& l = panelLabels[cell];
        drawText(plat::Rect{l.right + gap, l.top, l.right + gap + textWidth(t), l.bottom}, colour,
                 t, false);
    };
    price(0, q);
    price(1, model->getOpenPrice());
    if (futures) {
        int change = model->getOpenInterestChange();
        drawVolumeLabel(panelLabels[2], 1, int(std::min<int64_t>(std::llabs(change), INT32_MAX)),
                        gap, u"", signColour(change), true);
        price(3, model->getPreSettlePrice());
    } else {
        price(2, model->getHighPrice());
        price(3, model->getLowPrice());
    }
    price(4, q == 0 ? 0 : q - p);
    text(5, q == 0 ? plat::WString(u"-.-") : percentOf(q - p, p),
         q == 0 ? kWhite : signColour(q - p));
    const float volume = float(model->getTotalVolume());
    if (volume >= 100000000.0f)
        drawPriceLabel(panelLabels[6], volume, 100000000, gap, u"亿", kYellow, true, true, 2);
    else if (volume >= 10000.0f)
        drawPriceLabel(panelLabels[6], volume, 10000, gap, u"万", kYellow, true,
                       volume / 10000.0f < 1000.0f, 2);
    else
        drawPriceLabel(panelLabels[6], volume, 1, gap, u"", kYellow, true, false, 0);
    const float amount = finiteOr0(futures ? model->getOpenInterest() : model->getTotalAmount());
    const char16_t* small = futures ? u"" : u"万";
    const char16_t* large = futures ? u"万" : u"亿";
    if (amount >= 100000.0f)
        drawPriceLabel(panelLabels[7], amount, 10000, gap, large, kYellow, true,
                       amount / 100000000.0f < 10.0f, 2);
    else
        drawPriceLabel(panelLabels[7], amount, 1, gap, small, kYellow, true, false, 0);
    if (model->isNotIndex()) {
        float ratio = finiteOr0(model->getOrderRatio());
        text(8, q == 0 ? plat::WString(u"-.-") : formatFixed(double(ratio), 2, u"%"),
             q == 0 ? kWhite : signColour(truncToInt(double(ratio))));
    }
}
