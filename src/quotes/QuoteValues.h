// The small helpers every quote decoder shares: rise and fall colours, the market kind and
// price decimals of a security type code, the "--" placeholders, large amounts in 万, 亿
// and 千亿, and fast fixed-point printing (the decoders format hundreds of cells a packet).
#pragma once

#include <cstdint>

#include "platform/Gdi.h"
#include "platform/Str.h"

constexpr plat::COLORREF kRiseColour = 0x5252FF;       // red
constexpr plat::COLORREF kFallColour = 0x52FF52;       // green
constexpr plat::COLORREF kLevelColour = 0xFFFFFF;      // white
constexpr plat::COLORREF kFloatZeroColour = 0x0FFFFF;  // yellow
constexpr plat::COLORREF kAmountColour = 0xFFFF52;     // the colour of amount columns

// Table colour values that stand for colours of the table item (see TableModel.h).
constexpr int32_t kHighlightTextColour = -1;
constexpr int32_t kNormalTextColour = -2;

// 0 gives the level colour (a missing value), above the reference the rise colour, equal
// the level colour, below the fall colour.
plat::COLORREF riseFallColourOf(int32_t value, int32_t reference);
// The same with the theme's "sys-trade-avg-fc" (default white) for 0 and equal.
plat::COLORREF riseFallThemeColourOf(int32_t value, int32_t reference);
// Floats, with the smallest normal float as tolerance; a value of (about) 0 is yellow.
plat::COLORREF riseFallColourOfFloat(float value, float reference);

// The market kind of a security type code: the quote class in bits 12-15 and the price
// decimals in bits 0-3.
int marketTypeOf(int typeCode);
// The printf format of the code's prices: "%.2f", "%.3f", ...
plat::WString priceFormatOf(int typeCode);
inline int priceDecimalsOf(int typeCode) {
    return marketTypeOf(typeCode) & 0xF;
}

// "--" in place of the text when the value is 0 (a price that is not known).
void dashIfEmpty(plat::WString& text, int32_t value);
// "--" in place of the text when |value| < threshold.
void dashIfNearZero(plat::WString& text, float value, float threshold);
// A positive amount scaled into 万 (from 1e5), 亿 (from 1e7, so 5e7 is 0.50亿) or 千亿
// (from 1e11) with two decimals, else printed whole; "--" when the scaled value is
// below 0.01; the colour is riseFallColourOfFloat(scaled, 0.01).
void formatLargeNumber(float value, plat::WString& text, plat::COLORREF& colour);
// The full-width dash "－" for 0, else the value in the printf format.
plat::WString formatNonZero(plat::WStringView format, int32_t value);

// The value with `decimals` decimals (0 to 9) as "%.Nf" prints it, then the suffix.
plat::WString formatFixed(double value, int decimals, plat::WStringView suffix = {});
// The same for a 32-bit float times 10^shift (shift 0 to 2: a percentage is a ratio times
// 100), as printf prints the double product, without a general conversion: the float times
// at most 10^5 is exact in a double, so rounding it there is exact.
plat::WString formatFloat(float value, int decimals, plat::WStringView suffix = {}, int shift = 0);
// A value truncated toward zero into 32 bits, the range's end beyond it, 0 for NaN: what a
// quotient of packet values becomes when it is used as a price.
int32_t clampToInt32(double value);
