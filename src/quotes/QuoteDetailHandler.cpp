/*
 * Decodes a full quote record and fills the large panel and the ten-row order book from it.
 * handle() keeps the init record, name and reference price of a type 1150 packet as state, because
 * a type 1151 packet relies on them. The market class, the top four bits of the market type, then
 * picks futuresPanel() or stockPanel(). For stocks fillBook() runs before ratioRows(), which shows
 * the ratio and average price computed with the book. Both grids are built in full and handed to
 * write() last.
 */
#include "quotes/QuoteDetailHandler.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "quotes/PacketReader.h"
#include "quotes/QuoteCells.h"
#include "quotes/QuoteValues.h"

namespace {

constexpr int16_t kWithInit = 1150, kWithoutInit = 1151;
constexpr int32_t kWhite = int32_t(kLevelColour), kNone = kHighlightTextColour;

int32_t rf(int64_t v, int64_t reference) {
    return int32_t(riseFallColourOf(clampToInt32(double(v)), clampToInt32(double(reference))));
}

// "%.2f", "--" below 0.01 (after the suffix).
plat::WString ratioText(double value, plat::WStringView suffix = {}) {
    plat::WString text = formatFixed(value, 2, suffix);
    if (std::fabs(value) < 0.01) text = u"--";
    return text;
}

bool isMarketIndex(const plat::WString& code) {
    return plat::equalsNoCase(code, u"1A0001") || plat::equalsNoCase(code, u"2A01");
}

}  // namespace

// `made` is true only when a depth model exists and the book was filled, so stockPanel() knows
// whether there are cells to write. The figures stay at their defaults otherwise, and ratioRows()
// can read them in either case.
struct QuoteDetailHandler::Book {
    Cells cells;
    bool made = false;
    BookFigures figures;
};

QuoteDetailHandler::QuoteDetailHandler(TableModel* panel, LargeCapIndex* panelTable,
                                       TableModel* depth, LargeCapIndex* depthTable)
    : QuotePanelHandler(panel, panelTable, depth, depthTable) {
    channelId = kChannel;
}

void QuoteDetailHandler::handle(std::unique_ptr<uint8_t[]> data, std::size_t length) {
    markBothUpdated();
    if (!target) return;
    PacketReader in(data.get(), length);
    int16_t type = in.i16();
    if (!in.ok() || (type != kWithInit && type != kWithoutInit)) return;
    if (type == kWithInit) {
        int16_t w = in.i16();
        // The length is signed on the wire, so a negative one is refused before it is converted to
        // an unsigned size.
        if (!in.ok() || w < 0 || in.remaining() < std::size_t(w)) return;
        initRecord.assign(in.bytes(std::size_t(w)), std::size_t(w));
        QuoteInitInfo info(initRecord);
        referencePrice = info.reference();
        securityName = info.name;
    }
    if (in.remaining() < 4) return;
    uint32_t size = in.u32();
    if (in.remaining() < QuoteRecord::kHeadSize) return;
    QuoteRecord quote;
    quote.head.assign(in.bytes(QuoteRecord::kHeadSize), QuoteRecord::kHeadSize);
    int marketClass = marketTypeOf(quote.typeCode()) & 0xF000;
    // A size below the head's counts as a whole body.
    std::size_t body = std::min<uint64_t>(QuoteRecord::bodyLength(marketClass),
                                          uint32_t(size - QuoteRecord::kHeadSize));
    if (in.remaining() < body) return;
    quote.body.assign(in.bytes(body), body);
    if (marketClass == 0x4000) {
        // On false the panel was not written, and the order book keeps its content too.
        if (!futuresPanel(quote)) return;
        clearDepth();
        return;
    }
    stockPanel(quote);
}

QuoteDetailHandler::Book QuoteDetailHandler::fillBook(const QuoteRecord& q, int marketClass) {
    Book book;
    if (!depthModel) return book;
    book.made = true;
    // The labels run from the fifth ask down to the first and then from the first bid to the
    // fifth. They are rebuilt only when the model does not hold exactly ten usable rows.
    if (depthModel->getRowCount() != 10 || !copyOf(depthModel, 10, 3, book.cells)) {
        book.cells = Cells{};
        const char16_t* labels[] = {u"卖五", u"卖四", u"卖三", u"卖二", u"卖一",
                                    u"买一", u"买二", u"买三", u"买四", u"买五"};
        for (const char16_t* label : labels) {
            book.cells.rows.push_back({label, u"", u""});
            book.cells.colours.push_back({kWhite, kNone, kNone});
        }
    }
    const WireRecord<112>& b = q.body;
    int decimals = priceDecimalsOf(q.typeCode());
    int32_t r = referencePrice;
    int64_t bids = 0, asks = 0;
    for (int k = 0; k < 5; ++k) {
        std::size_t i = std::size_t(k);
        int64_t bid, bidVolume, ask, askVolume;
        if (marketClass == 0x8000) {
            // This class sends one price and one step per side instead of five prices. With a bid
            // of 10000 and a step of 10, level k = 2 is 10000 - 20 = 9980. The volumes are plain
            // runs of five values from 40 and from 60.
            bid = int64_t(b.i32(24)) - int64_t(k) * b.i32(28);
            ask = int64_t(b.i32(32)) - int64_t(k) * b.i32(36);
            bidVolume = b.i32(40 + 4 * i);
            askVolume = b.i32(60 + 4 * i);
        } else {
            // Here price and volume alternate, so a level takes eight bytes: k = 1 has its bid at
            // 32 and its ask at 72.
            bid = b.i32(24 + 8 * i);
            bidVolume = b.i32(28 + 8 * i);
            ask = b.i32(64 + 8 * i);
            askVolume = b.i32(68 + 8 * i);
        }
        // The best prices meet in the middle: k = 0 goes to rows 4 and 5, k = 4 to rows 0 and 9.
        book.cells.set(4 - k, 1, priceOrDash(ask, decimals), rf(ask, r));
        book.cells.setText(4 - k, 2, decimal(askVolume / 100));
        book.cells.set(5 + k, 1, priceOrDash(bid, decimals), rf(bid, r));
        book.cells.setText(5 + k, 2, decimal(bidVolume / 100));
        // Summed before the division by 100 that the cells show, and in 64 bits, so five large
        // volumes cannot overflow.
        bids += bidVolume;
        asks += askVolume;
    }
    book.figures = bookFigures(q, bids, asks, marketClass != 0x8000);
    return book;
}

void QuoteDetailHandler::stockPanel(const QuoteRecord& q) {
    Cells panel;
    if (layoutType != kStockLayout || !copyOf(target, 6, 4, panel)) panel = stockLayout();
    layoutType = kStockLayout;
    // Six rows mean that the class's extra rows have not been added yet. The count is taken here,
    // before anything is appended, and decides that below.
    std::size_t rows = panel.rows.size();
    const WireRecord<112>& b = q.body;
    int marketClass = marketTypeOf(q.typeCode()) & 0xF000;
    bool index = isMarketIndex(q.code());
    Book book;
    // Class 0 and the two market indexes get no book, and the depth model then stays untouched.
    if (!index && marketClass != 0) book = fillBook(q, marketClass);
    // The divisor's offset depends on the body layout: 76 for class 0, 80 for 0x8000, 104 for the
    // others. A zero is replaced by 1 because it is divided by.
    int32_t lot = b.i32(marketClass == 0 ? 76 : marketClass == 0x8000 ? 80 : 104);
    if (lot == 0 || (marketClass != 0x8000 && q.typeCode() == 0x110A)) lot = 1;
    stockRows(panel, q, lot, b.f32(20) * (marketClass == 0 ? 100.f : 1.f));
    if (marketClass != 0) {
        ratioRows(q, marketClass, book, panel, int(rows));
    } else if (index) {
        // Read as unsigned, so a count above 32767 does not turn negative.
        auto count = [&](std::size_t offset) { return int(uint16_t(b.i16(offset))); };
        plat::WString rising = volumeText(float(count(24))), falling = volumeText(float(count(26)));
        // The value at 58 counts all: 2000 with 1200 rising and 700 falling leaves 100 flat.
        plat::WString flat = volumeText(float(count(58) - count(26) - count(24)));
        if (rows == 6) {
            appendRow(panel, u"涨家", u"跌家");
            appendRow(panel, u"平家", u"");
        }
        panel.setText(6, 1, rising);
        panel.setText(6, 3, falling);
        panel.setText(7, 1, flat);
        panel.setText(7, 3, u"");
    }
    write(target, std::move(panel));
    if (book.made) write(depthModel, std::move(book.cells));
}

void QuoteDetailHandler::ratioRows(const QuoteRecord& q, int marketClass, const Book& book,
                                   Cells& panel, int rows) {
    const WireRecord<112>& b = q.body;
    QuoteInitInfo init(initRecord);
    int decimals = priceDecimalsOf(q.typeCode());
    int32_t p = b.i32(12), volume = b.i32(16);
    auto perShare = [&](float value) {
        // The price is in thousandths: 25000 with 1.25 per share gives 25 / 1.25 = 20.00. A
        // per-share value of zero gives 0, which ratioText() turns into "--".
        return ratioText(std::fabs(value) < FLT_MIN ? 0.0 : p * 0.001 / value);
    };
    double shares = init.circulatingShares();
    // A percentage with the shares counted in units of 10000: a volume of 5000000 with 10000 such
    // units gives 5000000 / 1000000 = 5.00%.
    double turnover =
        std::fabs(shares) < FLT_MIN ? 0.0 : double(float(volume) / float(shares * 100));
    // Zero minutes count as one, since the volume is divided by them.
    int minutes = q.minutes() == 0 ? 1 : q.minutes();
    int64_t average = init.averageVolume();
    // An average of 4800 gives 4800 * 100 / 240 = 2000; a volume of 120000 after 30 minutes is
    // 4000 a minute, so the ratio is 2.00. The division is whole, so an average of 2 gives a
    // quotient of 0.
    int64_t quotient = marketClass == 0x8000 ? average / 240 : average * 100 / 240;
    // Stays at "0.00" when the average itself is 0.
    plat::WString volumeRatio = formatFixed(0, 2);
    // An average too small for the quotient has no ratio to show.
    if (average != 0)
        volumeRatio = quotient == 0 ? plat::WString(u"--")
                                    : formatFixed(double(volume) / minutes / double(quotient), 2);
    if (rows == 6) {
        appendRow(panel, u"委比", u"均价");
        appendRow(panel, u"涨停", u"跌停");
        appendRow(panel, u"市盈率", u"市净率");
        appendRow(panel, u"量比", u"换手率");
        // Set once with the new rows, because the values below are written as text without a
        // colour.
        panel.colours[7][1] = int32_t(kRiseColour);
        panel.colours[7][3] = int32_t(kFallColour);
    }
    panel.set(6, 1, book.figures.ratio, book.figures.ratioColour);
    panel.set(6, 3, book.figures.average, book.figures.averageColour);
    panel.setText(7, 1, formatFixed(double(init.upperLimit()) * 0.001, decimals));
    panel.setText(7, 3, formatFixed(double(init.lowerLimit()) * 0.001, decimals));
    panel.setText(8, 1, perShare(init.earningsPerShare()));
    panel.setText(8, 3, perShare(init.netAssetsPerShare()));
    panel.setText(9, 1, volumeRatio);
    panel.setText(9, 3, ratioText(turnover, u"%"));
}

bool QuoteDetailHandler::futuresPanel(const QuoteRecord& q) {
    Cells panel;
    if (layoutType == kFuturesLayout) {
        // Returning false before any write leaves the table and layoutType unchanged.
        if (target->getRowCount() != 11 || !copyOf(target, 11, 4, panel)) return false;
    } else {
        panel = futuresLayout();
    }
    layoutType = kFuturesLayout;
    const WireRecord<112>& b = q.body;
    int decimals = priceDecimalsOf(q.typeCode());
    int32_t p = b.i32(12), r = b.i32(40);
    // The reference comes from the futures body itself and replaces the one handle() took from the
    // init record.
    referencePrice = r;
    auto price = [&](int64_t v) { return thousandthsText(v, decimals); };
    int32_t c = rf(p, r), interest = b.i32(20), previousInterest = b.i32(72);
    int32_t bidVolume = b.i32(28), askVolume = b.i32(36), total = b.i32(16);
    int64_t sum = int64_t(bidVolume) + askVolume;
    float ratio = sum == 0 ? 0.f : float(int64_t(bidVolume) - askVolume) * 100.f / float(sum);
    float percent = r == 0 ? 0.f : float(int64_t(p) - r) * 100.f / float(r);
    // Divides the outer and inner volumes in the last row; 0 is read as 1 to keep the division
    // defined.
    int32_t divisor = b.i32(68) == 0 ? 1 : b.i32(68);
    panel.setText(0, 1, securityName);
    panel.setText(0, 3, q.code());
    panel.set(1, 1, price(int64_t(p) - r), c);
    panel.set(1, 3, formatFloat(percent, 2, u"%"), c);
    panel.set(2, 1, price(p), c);
    panel.setText(2, 3, decimal(interest));
    panel.set(3, 1, price(b.i32(8)), rf(b.i32(8), r));
    panel.set(3, 3, decimal(int64_t(interest) - previousInterest), rf(interest, previousInterest));
    panel.set(4, 1, price(b.i32(4)), rf(b.i32(4), r));
    panel.set(4, 3, price(b.i32(0)), rf(b.i32(0), r));
    panel.set(5, 1, price(r), kWhite);
    panel.set(5, 3, price(b.i32(88)), rf(b.i32(88), r));
    panel.set(6, 1, decimal(total), rf(total, 0));
    panel.set(6, 3, formatFloat(ratio, 2, u"%"), rf(total, 0));
    panel.set(7, 1, decimal(q.currentVolume()), int32_t(kRiseColour));
    panel.setText(7, 3, decimal(int64_t(bidVolume) - askVolume));
    panel.set(8, 1, price(b.i32(32)), rf(b.i32(32), r));
    panel.set(8, 3, decimal(askVolume), kNone);
    panel.set(9, 1, price(b.i32(24)), rf(b.i32(24), r));
    panel.set(9, 3, decimal(bidVolume), kNone);
    panel.set(10, 1, decimal(q.outerVolume() / int64_t(divisor)), int32_t(kRiseColour));
    panel.set(10, 3, decimal(q.innerVolume() / int64_t(divisor)), int32_t(kFallColour));
    write(target, std::move(panel));
    return true;
}
