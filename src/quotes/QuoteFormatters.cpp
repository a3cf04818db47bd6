// The formatters of the 44 quote fields: each turns one quote record (in the context of its
// column table) into a cell text and colour. Text starts as "--" and the colour as -1 (the
// table's highlight colour); a formatter that has nothing to show leaves them.
//
// Sums and differences of packet values are taken in 64 bits and quotients in doubles, so
// no value from a server can overflow.
#include <cfloat>
#include <cmath>

#include "quotes/QuoteFieldTable.h"
#include "quotes/QuoteValues.h"

namespace {

using Text = plat::WString;

constexpr int kStockLike = -1;  // every class but 0, 0x4000 and 0x8000

// Folds the classes into four cases, so that a formatter can branch on them: 0x1000, for example,
// becomes kStockLike.
int classOf(const QuoteRow& r) {
    int c = r.marketClass();
    return c == 0 || c == 0x4000 || c == 0x8000 ? c : kStockLike;
}

// The price rule: v thousandths with the row's decimals, "--" below 0.001, coloured
// against the reference.
void priceRule(const QuoteRow& r, int64_t v, Text& text, int32_t& colour) {
    // 12340 with two decimals gives "12.34". The colour is taken from the unscaled value, because
    // r.reference is in thousandths as well.
    double value = double(v) * 0.001;
    text = formatFixed(value, r.decimals());
    dashIfNearZero(text, float(value), 0.001f);
    colour = int32_t(riseFallColourOf(clampToInt32(double(v)), r.reference));
}

// The large rule: 万, 亿 and 千亿, no colour of its own.
void largeRule(double x, Text& text, int32_t& colour) {
    // formatLargeNumber() also delivers a colour, which is dropped here. A formatter that wants
    // another colour has to set it after this call, or it is overwritten.
    plat::COLORREF ignored;
    formatLargeNumber(float(x), text, ignored);
    colour = kHighlightTextColour;
}

void percentText(double value, double dashBelow, Text& text) {
    text = formatFixed(value, 2, u"%");
    // The test uses the unrounded value: with a limit of 0.01, 0.006 shows "--" although it would
    // print as "0.01%".
    if (std::fabs(value) < dashBelow) text = u"--";
}

// Shares per hand for 总手 and 现手.
int32_t lotDivisor(const QuoteRow& r) {
    // Only stock-like bodies are read at 104; the other classes and type code 0x110A count single
    // units.
    if (classOf(r) != kStockLike || r.record->typeCode() == 0x110A) return 1;
    int32_t lot = r.body(104);
    return lot == 0 ? 1 : lot;
}

// The divisor of the trade-side volumes: the futures body's value at 68; the other classes
// hold a level's volume there, so their volumes are counted in hands like 总手.
int32_t sideDivisor(const QuoteRow& r) {
    if (classOf(r) != 0x4000) return lotDivisor(r);
    int32_t d = r.body(68);
    return d == 0 ? 1 : d;
}

// The bid and ask volumes of the order book.
void orderSums(const QuoteRow& r, int64_t& bids, int64_t& asks) {
    // Adds up one level for futures and five for the rest. Class 0x8000 keeps its volumes in two
    // runs of four-byte values, while stock-like bodies alternate price and volume, hence the step
    // of eight. Class 0 has no book and leaves both sums at 0. The sums are 64-bit, so five 32-bit
    // volumes always fit.
    bids = asks = 0;
    switch (classOf(r)) {
        case 0:
            return;
        case 0x4000:
            bids = r.body(28);
            asks = r.body(36);
            return;
        case 0x8000:
            for (int k = 0; k < 5; ++k) {
                bids += r.body(40 + 4 * k);
                asks += r.body(60 + 4 * k);
            }
            return;
        default:
            for (int k = 0; k < 5; ++k) {
                bids += r.body(28 + 8 * k);
                asks += r.body(68 + 8 * k);
            }
    }
}

// A volume in hands: divided by the lot size at 104 when there is one.
int64_t inHands(const QuoteRow& r, int64_t volume) {
    int32_t lot = r.body(104);
    // The remainder is dropped: 1250 with a lot of 100 gives 12.
    return lot == 0 ? volume : volume / lot;
}

void fName(const QuoteRow& r, Text& t, int32_t&) {
    if (r.initInfo) t = r.initInfo->name;
}
void fCode(const QuoteRow& r, Text& t, int32_t&) {
    t = r.code;
}
void fPrice(const QuoteRow& r, Text& t, int32_t& c) {
    priceRule(r, r.price, t, c);
}
void fChange(const QuoteRow& r, Text& t, int32_t& c) {
    int64_t change = int64_t(r.price) - r.reference;
    t = formatFixed(double(change) * 0.001, r.decimals());
    c = int32_t(riseFallColourOf(clampToInt32(double(change)), 0));
    // A price of 0 means there is no quote. Without this, a reference of 10000 would show as a
    // fall of 10.00.
    if (r.price == 0) {
        t = u"--";
        c = int32_t(kLevelColour);
    }
}
void fChangePercent(const QuoteRow& r, Text& t, int32_t& c) {
    // Run first for its colour; the text is then replaced. A price of 10500 against 10000 gives
    // 500 * 100 / 10000 = 5.00%.
    fChange(r, t, c);
    // Without a reference price the change cannot be given.
    if (r.price == 0 || r.reference == 0) {
        t = u"--";
        return;
    }
    t = formatFixed((double(r.price) - r.reference) * 100 / r.reference, 2, u"%");
}
void fAmplitude(const QuoteRow& r, Text& t, int32_t&) {
    // High minus low as a share of the reference: 10600 and 10200 against 10000 give 4.00%.
    double a = r.reference == 0 ? 0 : (double(r.body(4)) - r.body(8)) * 100 / r.reference;
    percentText(a, 0.01, t);
}
void fTotalHands(const QuoteRow& r, Text& t, int32_t& c) {
    largeRule(float(r.body(16)) / float(lotDivisor(r)), t, c);
}
void fCurrentHands(const QuoteRow& r, Text& t, int32_t& c) {
    largeRule(float(r.record->currentVolume()) / float(lotDivisor(r)), t, c);
}
void fPreviousClose(const QuoteRow& r, Text& t, int32_t& c) {
    // The value shown and the reference that colours it are separate fields of the row.
    priceRule(r, r.initReference, t, c);
}
void fOpen(const QuoteRow& r, Text& t, int32_t& c) {
    priceRule(r, r.body(0), t, c);
}
void fHigh(const QuoteRow& r, Text& t, int32_t& c) {
    priceRule(r, r.body(4), t, c);
}
void fLow(const QuoteRow& r, Text& t, int32_t& c) {
    priceRule(r, r.body(8), t, c);
}
void fBid(const QuoteRow& r, Text& t, int32_t& c) {
    // Class 0 holds its rising and falling counts at 24 and 26, so those bytes must not be read as
    // a price; the 0 becomes "--".
    priceRule(r, classOf(r) == 0 ? 0 : r.body(24), t, c);
}
void fAsk(const QuoteRow& r, Text& t, int32_t& c) {
    int k = classOf(r);
    // A stock-like body has five bid levels of eight bytes from 24, which puts the first ask at
    // 64; futures and class 0x8000 have it at 32.
    priceRule(r, k == 0 ? 0 : r.body(k == kStockLike ? 64 : 32), t, c);
}
void fAmount(const QuoteRow& r, Text& t, int32_t& c) {
    int k = classOf(r);
    // A futures body has an integer at 20, the same one fOpenInterest() shows, while the other
    // classes have a float there. Reading one as the other would give a meaningless number.
    double amount = k == 0x4000 ? double(float(r.body(20))) : double(r.bodyFloat(20));
    if (k == 0) amount *= 100;
    largeRule(amount, t, c);
}
void fVolumeRatio(const QuoteRow& r, Text& t, int32_t&) {
    if (!r.initInfo) return;
    int k = classOf(r);
    // Class 0 and futures have no volume ratio here; the 0 ends as "--".
    double v = k == 0 || k == 0x4000 ? 0 : r.body(16);
    int m = r.record->minutes() == 0 ? 1 : r.record->minutes();
    // Widened before the multiplication so that it cannot overflow. An average of 2400 gives 1000;
    // a volume of 90000 after 45 minutes is 2000 a minute, so the ratio is 2.00.
    int64_t q = int64_t(r.initInfo->averageVolume()) * 100 / 240;
    // An average volume too small for the ratio shows "--" like no average at all.
    double ratio = q == 0 ? 0 : v / m / double(q);
    t = formatFixed(ratio, 2);
    if (std::fabs(ratio) < 0.01) t = u"--";
}
void fTurnover(const QuoteRow& r, Text& t, int32_t&) {
    if (!r.initInfo) return;
    double s = r.initInfo->circulatingShares();
    // The shares are counted in units of 10000: a volume of 1000000 with 5000 units gives
    // 100000000 / 50000000 = 2.00%. No shares give 0 and so "--".
    double ratio = std::fabs(s) < FLT_MIN ? 0 : double(float(r.body(16))) * 100 / (s * 10000);
    percentText(ratio, 0.01, t);
}
void fOrderRatio(const QuoteRow& r, Text& t, int32_t& c) {
    int64_t b, s;
    orderSums(r, b, s);
    // A fraction from -1 to 1 for volumes that are not negative: bids of 600 and asks of 400 give
    // 0.2, shown as 20.00%. An empty book gives 0 instead of a division by zero.
    float ratio = b + s == 0 ? 0.f : float(double(b - s) / double(b + s));
    t = formatFixed(double(ratio) * 100, 2, u"%");
    if (std::fabs(ratio) < 0.01f) t = u"--";
    c = int32_t(riseFallColourOfFloat(ratio, 0.01f));
}
void fOrderDifference(const QuoteRow& r, Text& t, int32_t& c) {
    int64_t b, s;
    orderSums(r, b, s);
    int k = classOf(r);
    if (k == 0x8000 || k == kStockLike) {
        // Each side is cut to whole hands before the subtraction, so the result matches the hands
        // shown for each side: with a lot of 100, 1250 and 990 give 12 - 9 = 3, while 260 / 100
        // would give 2.
        b = inHands(r, b);
        s = inHands(r, s);
    }
    largeRule(double(b - s), t, c);
    // Set after largeRule(), which resets the colour. The difference of two five-level sums can
    // exceed 32 bits, hence the clamp.
    c = int32_t(riseFallColourOf(clampToInt32(double(b - s)), 0));
}
void fAveragePrice(const QuoteRow& r, Text& t, int32_t& c) {
    int k = classOf(r);
    int64_t average = 0;
    if (k == 0x4000) {
        // Futures bring their average ready-made in thousandths; class 0 has none and shows "--".
        average = r.body(44);
    } else if (k != 0) {
        double volume = r.body(16);
        int code = r.record->typeCode();
        // Type codes 0x1103 and 0x110A count volume in larger units, so it is scaled by 10 or 100
        // to match the amount.
        if (k == kStockLike && code == 0x1103) volume *= 10;
        if (k == kStockLike && code == 0x110A) volume *= 100;
        // The factor 1000 brings the quotient to thousandths for priceRule(): an amount of 1234000
        // over a volume of 100000 gives 12340, shown as 12.34.
        if (volume != 0) average = clampToInt32(double(r.bodyFloat(20)) * 1000 / volume);
    }
    priceRule(r, average, t, c);
}
void fOutside(const QuoteRow& r, Text& t, int32_t& c) {
    largeRule(double(r.record->outerVolume() / int64_t(sideDivisor(r))), t, c);
    // Must follow largeRule(), which would put the highlight colour back.
    c = int32_t(kRiseColour);
}
void fInside(const QuoteRow& r, Text& t, int32_t& c) {
    largeRule(double(r.record->innerVolume() / int64_t(sideDivisor(r))), t, c);
    c = int32_t(kFallColour);
}
void perShare(const QuoteRow& r, float perShareValue, Text& t) {
    double e = perShareValue;
    // A negative per-share value gives no ratio and shows "--", like a zero one. A price of 18000
    // with 0.9 per share gives 18 / 0.9 = 20.00.
    double ratio = e < 0 || std::fabs(e) < FLT_MIN ? 0 : r.price * 0.001 / e;
    t = formatFixed(ratio, 2);
    if (std::fabs(ratio) < 0.01) t = u"--";
}
void fEarnings(const QuoteRow& r, Text& t, int32_t&) {
    if (r.initInfo) perShare(r, r.initInfo->earningsPerShare(), t);
}
void fNetAssets(const QuoteRow& r, Text& t, int32_t&) {
    if (r.initInfo) perShare(r, r.initInfo->netAssetsPerShare(), t);
}
void fBidVolume(const QuoteRow& r, Text& t, int32_t& c) {
    int k = classOf(r);
    int64_t v = k == 0 ? 0 : r.body(28);
    largeRule(double(k == kStockLike ? inHands(r, v) : v), t, c);
}
void fAskVolume(const QuoteRow& r, Text& t, int32_t& c) {
    int k = classOf(r);
    int64_t v = k == 0 ? 0 : k == 0x4000 ? r.body(36) : inHands(r, r.body(68));
    largeRule(double(v), t, c);
}
void fTotalValue(const QuoteRow& r, Text& t, int32_t& c) {
    if (r.initInfo) largeRule(double(r.price) * r.initInfo->totalShares() * 10000.0, t, c);
}
void fCirculatingValue(const QuoteRow& r, Text& t, int32_t& c) {
    if (r.initInfo) largeRule(double(r.price) * r.initInfo->circulatingShares() * 10000.0, t, c);
}
// Leaves the preset "--" for ids 29 to 33, which still need an entry so that later ids keep their
// places.
void fNothing(const QuoteRow&, Text&, int32_t&) {}
void fUpperLimit(const QuoteRow& r, Text& t, int32_t& c) {
    if (r.initInfo) priceRule(r, clampToInt32(r.initInfo->upperLimit()), t, c);
}
void fLowerLimit(const QuoteRow& r, Text& t, int32_t& c) {
    if (r.initInfo) priceRule(r, clampToInt32(r.initInfo->lowerLimit()), t, c);
}
// The counts of an index record, 16 bits each.
int count16(const QuoteRow& r, std::size_t offset) {
    // Unsigned, so counts above 32767 stay positive. Other classes hold other data at these
    // offsets and get 0.
    return classOf(r) == 0 ? uint16_t(r.record->body.i16(offset)) : 0;
}
void fRising(const QuoteRow& r, Text& t, int32_t& c) {
    largeRule(count16(r, 24), t, c);
}
void fFlat(const QuoteRow& r, Text& t, int32_t& c) {
    // The value at 58 is the total: 1500 with 400 falling and 900 rising leaves 200.
    largeRule(count16(r, 58) - count16(r, 26) - count16(r, 24), t, c);
}
void fFalling(const QuoteRow& r, Text& t, int32_t& c) {
    largeRule(count16(r, 26), t, c);
}
// A futures body value, 0 for the other classes.
int64_t futures(const QuoteRow& r, std::size_t offset) {
    // Guards the offsets that mean something else elsewhere; in a stock-like body, 44 is the third
    // bid level's volume.
    return classOf(r) == 0x4000 ? r.body(offset) : 0;
}
void fDayIncrease(const QuoteRow& r, Text& t, int32_t& c) {
    plat::COLORREF colour;
    formatLargeNumber(float(futures(r, 44) - futures(r, 40)), t, colour);
    // Unlike largeRule(), this keeps the colour that formatLargeNumber() chose for the value.
    c = int32_t(colour);
}
void fOpenInterest(const QuoteRow& r, Text& t, int32_t& c) {
    largeRule(double(futures(r, 20)), t, c);
}
void fPreviousSettlement(const QuoteRow& r, Text& t, int32_t& c) {
    largeRule(double(futures(r, 40)), t, c);
}
void fSettlement(const QuoteRow& r, Text& t, int32_t& c) {
    largeRule(double(futures(r, 44)), t, c);
}
void fInterest(const QuoteRow& r, Text& t, int32_t&) {
    // The body holds hundredths of a percent, so 250 shows as 2.50%.
    double rate = classOf(r) == kStockLike ? double(float(r.body(108)) * 0.01f) : 0;
    percentText(rate, 0.01, t);
}
void fFullPrice(const QuoteRow& r, Text& t, int32_t& c) {
    priceRule(r, int64_t(r.price) + 10 * futures(r, 44), t, c);
    // Replaces the rise or fall colour that priceRule() has just set.
    c = kHighlightTextColour;
}

using Formatter = void (*)(const QuoteRow&, Text&, int32_t&);

// Indexed by id - 1, like the dictionary in QuoteFieldTable.cpp. The compile-time check there
// covers only the dictionary, so a swap here would still build and show one field's value under
// another's title.
constexpr Formatter kFormatters[44] = {
    fName,
    fCode,
    fPrice,
    fChange,
    fChangePercent,
    fAmplitude,
    fTotalHands,
    fCurrentHands,
    fPreviousClose,
    fOpen,
    fHigh,
    fLow,
    fBid,
    fAsk,
    fAmount,
    fVolumeRatio,
    fTurnover,
    fOrderRatio,
    fOrderDifference,
    fAveragePrice,
    fOutside,
    fInside,
    fEarnings,
    fNetAssets,
    fBidVolume,
    fAskVolume,
    fTotalValue,
    fCirculatingValue,
    fNothing,
    fNothing,
    fNothing,
    fNothing,
    fNothing,
    fUpperLimit,
    fLowerLimit,
    fRising,
    fFlat,
    fFalling,
    fDayIncrease,
    fOpenInterest,
    fPreviousSettlement,
    fSettlement,
    fInterest,
    fFullPrice,
};

}  // namespace

void formatQuoteField(const QuoteRow& row, int id, plat::WString& text, int32_t& colour) {
    // Both are preset before any return, so a row without a record, a formatter with nothing to
    // show and an unknown column all end as "--" in the highlight colour.
    text = u"--";
    colour = kHighlightTextColour;
    if (!row.record) return;
    if (id >= 1 && id <= 44) {
        kFormatters[id - 1](row, text, colour);
        return;
    }
    formatPacketColumn(row, id, text, colour);
}
