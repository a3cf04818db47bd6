/*
 * Turns quote numbers into cell texts and colours; prices come in thousandths, and a price of zero
 * means none, shown as dashes in the level colour.
 */
#include "quotes/QuoteCells.h"

#include "quotes/QuoteValues.h"

plat::WString thousandthsText(int64_t value, int decimals) {
    return formatFixed(double(value) * 0.001, decimals);
}

plat::WString priceOrDash(int64_t value, int decimals) {
    return value == 0 ? plat::WString(u"--") : thousandthsText(value, decimals);
}

// 5e6 reads 500.00万, 2e7 reads 0.20亿 and 2e11 reads 2.00千亿.
plat::WString amountText(float amount, bool dashRaw) {
    double scale = 1e-4;
    plat::WStringView unit = u"万";
    if (amount >= 1e11) {
        scale = 1e-11;
        unit = u"千亿";
    } else if (amount >= 1e7) {
        scale = 1e-8;
        unit = u"亿";
    }
    float scaled = static_cast<float>(amount * scale);
    plat::WString text = formatFloat(scaled, 2, unit);
    // An amount of 50 scales to 0.005, under the limit of 0.01; with dashRaw the 50 itself is
    // tested and is above it.
    dashIfNearZero(text, dashRaw ? amount : scaled, 0.01f);
    return text;
}

plat::WString volumeText(float volume) {
    plat::WString text;
    plat::COLORREF ignored;
    formatLargeNumber(volume, text, ignored);
    return text;
}

plat::WString percentText(float value, float dashBelow) {
    plat::WString text = formatFloat(value, 2, u"%");
    dashIfNearZero(text, value, dashBelow);
    return text;
}

plat::COLORREF tradeColour(int32_t price, int32_t reference) {
    if (price == 0) return kLevelColour;
    return riseFallColourOf(price, reference);
}

plat::WString decimal(int64_t value) {
    return plat::format(u"%d", static_cast<long long>(value));
}
