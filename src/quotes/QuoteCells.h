// Cell texts the quote lists share: prices in thousandths, changes, percentages and the
// amounts and volumes in 万, 亿 and 千亿.
#pragma once

#include <cstdint>

#include "platform/Gdi.h"
#include "platform/Str.h"

// value x 0.001 with the decimals (printf's "%.Nf" of the double product).
plat::WString thousandthsText(int64_t value, int decimals);
// The same, "--" when the value is 0 (a price that is not known).
plat::WString priceOrDash(int64_t value, int decimals);
// An amount: 万 below 1e7, 亿 from 1e7, 千亿 from 1e11; "--" when the scaled value is
// below 0.01 (so amounts below 100 show "--"), or with `dashRaw` only when the amount is.
plat::WString amountText(float amount, bool dashRaw = false);
// A volume: whole below 1e5, 万 from 1e5, 亿 from 1e7, 千亿 from 1e11; "--" when the scaled
// value is below 0.01.
plat::WString volumeText(float volume);
// "%.2f%%" of the value, "--" when |value| is below `dashBelow`.
plat::WString percentText(float value, float dashBelow);
// The rise or fall of a price against a reference: level (white) when there is no price.
plat::COLORREF tradeColour(int32_t price, int32_t reference);
// "%d".
plat::WString decimal(int64_t value);
