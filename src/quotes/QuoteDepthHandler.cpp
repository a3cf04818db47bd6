/*
 * Turns a short quote packet into cells and writes them to the panel and the order book. handle()
 * checks the packet in stages, keeps the name, code and reference price that a full packet brings,
 * and passes the record to stockPanel() or futuresPanel(). Both start from the cells already in
 * the model when the layout still fits and then replace the values. layoutType ties the packets
 * together: it names the layout now in the panel, and an update is accepted only when that layout
 * is its own, so a full packet has to come first.
 */
#include "quotes/QuoteDepthHandler.h"

#include "quotes/QuoteCells.h"
#include "quotes/QuoteValues.h"

namespace {

constexpr int16_t kStockFull = 1060, kStockUpdate = 1061, kFuturesFull = 1120,
                  kFuturesUpdate = 1121;
// Sizes in bytes: a full head is the type (2), the name (16) and the reference price (4), 22 in
// all; an update's head is the type alone.
constexpr std::size_t kFullHead = 22, kUpdateHead = 2, kBlock = 32, kFuturesBlock = 96;
constexpr int32_t kWhite = int32_t(kLevelColour);

int32_t rf(int64_t v, int32_t reference) {
    return int32_t(riseFallColourOf(clampToInt32(double(v)), reference));
}

}  // namespace

QuoteDepthHandler::QuoteDepthHandler(TableModel* panel, LargeCapIndex* panelTable,
                                     TableModel* depth, LargeCapIndex* depthTable)
    : QuotePanelHandler(panel, panelTable, depth, depthTable) {
    channelId = kChannel;
}

void QuoteDepthHandler::handle(std::unique_ptr<uint8_t[]> data, std::size_t length) {
    markBothUpdated();
    if (!target) return;
    if (length < 2) {
        stampParseEnd();
        return;
    }
    PacketReader in(data.get(), length);
    int16_t type = in.i16();
    bool stock = type == kStockFull || type == kStockUpdate;
    bool full = type == kStockFull || type == kFuturesFull;
    if (!stock && type != kFuturesFull && type != kFuturesUpdate) return;
    // What rejects a packet: an update before its full packet, too few bytes, another
    // security than the one named last.
    int needed = stock ? kStockLayout : kFuturesLayout;
    // The value block's size depends on the type code inside the security block, so this first
    // check covers only head and security block: 54 bytes for a full packet, 34 for an update. The
    // value block is checked further down.
    std::size_t head = full ? kFullHead : kUpdateHead;
    if ((!full && layoutType != needed) || length < head + kBlock) {
        stampParseEnd();
        return;
    }
    QuoteRecord quote;
    if (full) {
        plat::WString name = in.fixedWide(16);
        int32_t reference = in.i32();
        // Kept for the updates that follow, which carry neither name nor reference price.
        securityName = std::move(name);
        referencePrice = reference;
        in.seek(head);
        quote.head.assign(in.bytes(kBlock), kBlock);
        securityCode = quote.code();
    } else {
        quote.head.assign(in.bytes(kBlock), kBlock);
    }
    // A type code of 0x110A has the low bits 0xA, so it brings a 112-byte body with five levels;
    // 0x1100 has none and brings 80 bytes.
    bool orderBook = (quote.typeCode() & 0xF) != 0;
    std::size_t size = stock ? (orderBook ? 112 : 80) : kFuturesBlock;
    // Only an update can fail the comparison, because a full packet has just set securityCode from
    // the same record.
    if (!plat::equalsNoCase(quote.code(), securityCode) || in.remaining() < size) {
        stampParseEnd();
        return;
    }
    quote.body.assign(in.bytes(size), size);
    if (stock)
        stockPanel(quote, orderBook);
    else
        futuresPanel(quote);
}

void QuoteDepthHandler::stockPanel(const QuoteRecord& q, bool orderBook) {
    Cells panel;
    // A panel reshaped away from the six rows of four cells is laid out afresh.
    if (layoutType != kStockLayout || !copyOf(target, 6, 4, panel)) panel = stockLayout();
    layoutType = kStockLayout;
    const WireRecord<112>& b = q.body;
    int decimals = priceDecimalsOf(q.typeCode());
    int32_t divisor = b.i32(orderBook ? 104 : 76);
    // The divisor must not be 0 for the division of volumes; type code 0x110A uses 1 whatever the
    // packet says.
    if (divisor == 0 || q.typeCode() == 0x110A) divisor = 1;
    stockRows(panel, q, divisor, b.f32(20));
    int32_t r = referencePrice;
    auto price = [&](int32_t v) { return priceOrDash(v, decimals); };
    // Without an order book the six rows are complete, and the depth model is left as it is.
    if (!orderBook) {
        write(target, std::move(panel));
        return;
    }
    // Without a depth model these stay at their defaults, and the seventh panel row is still
    // filled from them.
    BookFigures figures;
    Cells book;
    if (depthModel) {
        // The labels are made only when the model does not hold exactly five usable rows;
        // otherwise they come back with the copy and only prices and volumes change.
        if (!copyOf(depthModel, 5, 6, book) || depthModel->getRowCount() != 5) {
            book = Cells{};
            const char16_t* bids[] = {u"买一", u"买二", u"买三", u"买四", u"买五"};
            const char16_t* asks[] = {u"卖一", u"卖二", u"卖三", u"卖四", u"卖五"};
            for (int k = 0; k < 5; ++k) {
                book.rows.push_back({bids[k], u"", u"", asks[k], u"", u""});
                book.colours.push_back({kWhite, kHighlightTextColour, kHighlightTextColour, kWhite,
                                        kHighlightTextColour, kHighlightTextColour});
            }
        }
        int64_t bids = 0, asks = 0;
        for (int k = 0; k < 5; ++k) {
            // Each level is a price and a volume of four bytes each, bids from 24 and asks from
            // 64. Level k = 2 has its bid at 40, bid volume at 44, ask at 80 and ask volume at 84.
            int32_t bid = b.i32(24 + 8 * std::size_t(k)),
                    bidVolume = b.i32(28 + 8 * std::size_t(k));
            int32_t ask = b.i32(64 + 8 * std::size_t(k)),
                    askVolume = b.i32(68 + 8 * std::size_t(k));
            book.set(k, 1, price(bid), rf(bid, r));
            // The cell shows whole hundreds, so 250 gives 2; the sums below take the undivided
            // volumes, so the ratio loses nothing to this rounding.
            book.setText(k, 2, decimal(bidVolume / 100));
            book.set(k, 4, price(ask), rf(ask, r));
            book.setText(k, 5, decimal(askVolume / 100));
            bids += bidVolume;
            asks += askVolume;
        }
        figures = bookFigures(q, bids, asks, true);
    }
    // Only a six-row grid needs the extra row; a panel copied back with it just gets new values.
    if (panel.rows.size() == 6) {
        appendRow(panel, u"委比", u"均价");
        panel.colours[6] = {kWhite, figures.ratioColour, kWhite, figures.averageColour};
    }
    panel.set(6, 1, figures.ratio, figures.ratioColour);
    panel.set(6, 3, figures.average, figures.averageColour);
    write(target, std::move(panel));
    if (depthModel) write(depthModel, std::move(book));
}

void QuoteDepthHandler::futuresPanel(const QuoteRecord& q) {
    Cells panel;
    // A futures panel already laid out must still have its eleven rows. If it does not, the packet
    // is dropped and the table is not rebuilt.
    if (layoutType == kFuturesLayout) {
        if (target->getRowCount() != 11 || !copyOf(target, 11, 4, panel)) {
            stampParseEnd();
            return;
        }
    } else {
        panel = futuresLayout();
    }
    layoutType = kFuturesLayout;
    const WireRecord<112>& b = q.body;
    int32_t r = referencePrice, last = b.i32(12);
    // Thousandths cut to whole units towards zero: 3456700 gives 3456 and -1500 gives -1.
    auto whole = [](int64_t v) { return decimal(v / 1000); };
    int32_t interest = b.i32(20), previousInterest = b.i32(72);
    int32_t bidVolume = b.i32(28), askVolume = b.i32(36);
    // 委比 and 委差 are bid against ask, as on every other page.
    int64_t sum = int64_t(bidVolume) + askVolume;
    // Bid 30 against ask 10 gives 20 * 100 / 40 = 50.00%; two empty sides give 0 instead of a
    // division by zero.
    float ratio = sum == 0 ? 0.f : float(int64_t(bidVolume) - askVolume) * 100.f / float(sum);
    float pct = r == 0 ? 0.f : float(int64_t(last) - r) * 100.f / float(r);
    int32_t totalColour = rf(b.i32(16), 0);
    panel.setText(0, 1, securityName);
    panel.setText(0, 3, q.code());
    panel.set(1, 1, whole(int64_t(last) - r), rf(last, r));
    panel.set(1, 3, formatFloat(pct, 2, u"%"), rf(last, r));
    panel.set(2, 1, whole(last), rf(last, r));
    panel.setText(2, 3, decimal(interest));
    panel.set(3, 1, whole(b.i32(8)), rf(b.i32(8), r));
    panel.set(3, 3, decimal(int64_t(interest) - previousInterest), rf(interest, previousInterest));
    panel.set(4, 1, whole(b.i32(4)), rf(b.i32(4), r));
    panel.set(4, 3, whole(b.i32(0)), rf(b.i32(0), r));
    panel.set(5, 1, whole(b.i32(40)), kWhite);
    panel.set(5, 3, whole(b.i32(44)), rf(b.i32(44), r));
    panel.set(6, 1, decimal(b.i32(16)), totalColour);
    panel.set(6, 3, formatFloat(ratio, 2, u"%"), totalColour);
    panel.set(7, 1, decimal(q.currentVolume()), int32_t(kRiseColour));
    panel.setText(7, 3, decimal(int64_t(bidVolume) - askVolume));
    panel.set(8, 1, whole(b.i32(32)), rf(b.i32(32), r));
    panel.set(8, 3, decimal(askVolume), kHighlightTextColour);
    panel.set(9, 1, whole(b.i32(24)), rf(b.i32(24), r));
    panel.set(9, 3, decimal(bidVolume), int32_t(kRiseColour));
    panel.set(10, 1, decimal(q.outerVolume()), int32_t(kRiseColour));
    panel.set(10, 3, decimal(q.innerVolume()), int32_t(kFallColour));
    write(target, std::move(panel));
    // A futures record has no five levels, so the levels of a stock shown before must not stay in
    // the order book.
    clearDepth();
}
