/*
 * Turns raw quote numbers into display text and colours. marketTypeOf packs a market class and a
 * number of decimals into one code, which steers how records are read and prices are printed.
 * Floats go through formatFloat, which has a fast path for common sizes and leaves the rest to
 * formatFixed; the dash helpers then overwrite text that stands for no value. No state is kept
 * between calls.
 */
#include "quotes/QuoteValues.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>

#include "ui/ScreenHost.h"

// Zero means no value, so 0 against 10000 is level, not a fall.
plat::COLORREF riseFallColourOf(int32_t value, int32_t reference) {
    if (value == 0 || value == reference) return kLevelColour;
    return value > reference ? kRiseColour : kFallColour;
}

plat::COLORREF riseFallThemeColourOf(int32_t value, int32_t reference) {
    if (value == 0 || value == reference) return hostThemeColour(u"sys-trade-avg-fc", kLevelColour);
    return value > reference ? kRiseColour : kFallColour;
}

plat::COLORREF riseFallColourOfFloat(float value, float reference) {
    constexpr float e = FLT_MIN;
    // FLT_MIN makes this practically a test for exact zero, not a tolerance. The negated
    // comparisons also catch NaN.
    if (!(value > e) && !(-value > e)) return kFloatZeroColour;
    float d = value - reference;
    if (d > e) return kRiseColour;
    if (d < e && (reference - value) < e) return kLevelColour;
    return kFallColour;
}

// The top hex digit of the result is the class and the lowest the decimals: 0x1104 gives 0x2003,
// class 0x2000 with three decimals. Specific codes are tested before the general fallback, which
// would otherwise turn 0x1203 into 0x1002.
int marketTypeOf(int typeCode) {
    int c = typeCode & 0xF000;
    int n = typeCode & 0xF;
    if (c == 0x4000) {
        if (typeCode == 0x4205) return 0x4002;
        if ((typeCode & 0xFF00) == 0x4500) return 0x4001;
        return 0x4000;
    }
    if (c == 0x1000) {
        if (n == 1) return 0x1002;
        if (typeCode == 0x1102 || n == 0xA || n == 0xF || typeCode == 0x1203) return 0x1003;
        if (n == 4 || n == 8 || n == 9) return 0x2003;
        if (n == 0) return 0x0002;
        return 0x1002;
    }
    return (c & 0x2000) ? 0x8002 : 0x1002;
}

plat::WString priceFormatOf(int typeCode) {
    return u"%." + plat::WString(1, char16_t(u'0' + priceDecimalsOf(typeCode))) + u"f";
}

void dashIfEmpty(plat::WString& text, int32_t value) {
    if (value == 0) text = u"--";
}

void dashIfNearZero(plat::WString& text, float value, float threshold) {
    // Both signs are tested so that -5 is not taken for a value below the threshold.
    if (value < threshold && -value < threshold) text = u"--";
}

// 123456 becomes 12.35万, while 10000000 already uses the next unit and shows 0.10亿. Negative
// values match no threshold and are printed unscaled, without decimals.
void formatLargeNumber(float value, plat::WString& text, plat::COLORREF& colour) {
    int decimals = 0;
    plat::WStringView unit;
    if (value >= 1e11) {
        value = static_cast<float>(value * 1e-11);
        decimals = 2;
        unit = u"千亿";
    } else if (value >= 1e7) {
        value = static_cast<float>(value * 1e-8);
        decimals = 2;
        unit = u"亿";
    } else if (value >= 1e5) {
        value = static_cast<float>(value * 1e-4);
        decimals = 2;
        unit = u"万";
    }
    text = formatFloat(value, decimals, unit);
    // Text and colour are judged on the scaled value; scaling never brings it below 0.1, so only
    // small unscaled values turn into dashes.
    dashIfNearZero(text, value, 0.01f);
    colour = riseFallColourOfFloat(value, 0.01f);
}

plat::WString formatNonZero(plat::WStringView format, int32_t value) {
    if (value == 0) return u"\uFF0D";
    return plat::format(format, value);
}

plat::WString formatFixed(double value, int decimals, plat::WStringView suffix) {
    // Wide enough for the largest double printed in full.
    char buffer[400];
    if (decimals < 0) decimals = 0;
    if (decimals > 9) decimals = 9;
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // On failure only the suffix is returned.
    if (error != std::errc()) end = buffer;
    plat::WString out;
    out.reserve(std::size_t(end - buffer) + suffix.size());
    for (const char* p = buffer; p != end; ++p) out.push_back(char16_t(*p));
    out.append(suffix);
    return out;
}

// `shift` moves the decimal point right: 0.1234 with two decimals and shift 2 is scaled by 10000
// to 1234 and printed as 12.34.
plat::WString formatFloat(float value, int decimals, plat::WStringView suffix, int shift) {
    constexpr double kScale[] = {1, 10, 100, 1000, 10000, 100000};
    // The negated comparison sends NaN to the slow path along with infinities and large values.
    if (decimals < 0 || decimals > 3 || shift < 0 || shift > 2 || !(std::fabs(value) < 1e9f))
        return formatFixed(double(value) * kScale[std::clamp(shift, 0, 2)], decimals, suffix);
    // Exact: 24 bits of the float and at most 17 of the scale. nearbyint rounds half to
    // even, as printf does with the exact value.
    double scaled = std::nearbyint(std::fabs(double(value) * kScale[decimals + shift]));
    auto units = static_cast<uint64_t>(scaled);
    char16_t digits[24];
    int n = 0;
    // Digits come out in reverse, padded with zeros until one stands before the point: 5 units
    // with two decimals give 0.05.
    do {
        digits[n++] = char16_t(u'0' + units % 10);
        units /= 10;
    } while (units != 0 || n <= decimals);
    plat::WString out;
    out.reserve(std::size_t(n) + 2 + suffix.size());
    // The sign comes from the unrounded value, so -0.001 with two decimals prints -0.00, as printf
    // does.
    if (std::signbit(value)) out.push_back(u'-');
    for (int i = n - 1; i >= 0; --i) {
        out.push_back(digits[i]);
        if (i == decimals && decimals > 0) out.push_back(u'.');
    }
    out.append(suffix);
    return out;
}

// Converting NaN or an out-of-range double to an integer is undefined in C++, so these cases are
// settled before the cast.
int32_t clampToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}
