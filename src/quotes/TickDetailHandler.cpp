/*
 * Turns trade packets into rows and colours for the table. A full packet is decoded whole before
 * the stored state changes, then its trades are rebuilt into a new list of rows. A push copies the
 * present rows, drops the first and appends one. It relies on what the last full packet left
 * behind: the type decides which push is accepted, and the sessions, reference price and open
 * interest shape the new row. Both paths end in limitRows and install.
 */
#include "quotes/TickDetailHandler.h"

#include "quotes/QuoteCells.h"
#include "quotes/QuoteValues.h"

namespace {

constexpr int16_t kStockFull = 1050, kStockPush = 1052, kStockFull2 = 1320, kStockPush2 = 1321;
constexpr int16_t kFuturesFull = 1100, kFuturesPush = 1101;
// The 17 bytes of a futures push are the type and its fields: 2 + 2 + 4 + 1 + 4 + 4.
constexpr std::size_t kTrade = 24, kStockPushLength = 34, kFuturesPushLength = 17;
constexpr int kBeforeOpening = 9 * 60 + 25;  // 09:25

// Pads both parts to two digits, so 565 gives "09:25".
plat::WString clockText(int minute) {
    return plat::format(u"%02d%s%02d", minute / 60, u":", minute % 60);
}

bool isFutures(int type) {
    return type == kFuturesFull || type == kFuturesPush;
}

}  // namespace

// One decoded trade of either kind. Stock records leave side and interest at 0, futures records
// leave bid and ask at 0.
struct TickDetailHandler::Trade {
    int minute = 0, side = 0;
    int32_t price = 0, volume = 0, bid = 0, ask = 0, interest = 0;

    // A stock trade: minute, two spare bytes, price, volume, best bid and best ask.
    void readStock(PacketReader& in) {
        minute = in.i16();
        in.skip(2);
        price = in.i32();
        volume = in.i32();
        bid = in.i32();
        ask = in.i32();
    }
};

// The order of the tests decides the one-sided cases: no ask is never a buy, even without a bid,
// and no bid with an ask is one. Limit matters only strictly between bid and ask. With bid 1000,
// ask 1010 and limit 1010, a price of 1010 is a buy and 1005 is not.
bool isActiveBuy(int32_t ask, int32_t bid, int32_t limit, int32_t price) {
    if (ask == 0) return false;
    if (bid == 0 || price >= ask) return true;
    if (price <= bid) return false;
    return price >= limit;
}

// Compares the open interest change with the volume. For volume 10, a change of -10 means both
// sides closed, +10 both opened, and 0 a change of hands. Anything between depends on the active
// side: -4 gives "空平仓" for an active buy, "多平仓" otherwise.
const char16_t* futuresTradeNature(int64_t volume, int64_t change, bool activeBuy) {
    if (volume + change == 0) return u"双平仓";
    if (volume == change) return u"双开仓";
    if (change == 0) return u"换手";
    if (change < 0) return activeBuy ? u"空平仓" : u"多平仓";
    return activeBuy ? u"多开仓" : u"空开仓";
}

TickDetailHandler::TickDetailHandler(TableModel* model, LargeCapIndex* table)
    : TableDataHandler(model, table) {
    channelId = kChannel;
}

// Lays the periods end to end on one running minute index. Periods 570-690 and 780-900 get first
// indexes 0 and 120, each 120 long.
void TickDetailHandler::buildSessionTable(const std::vector<std::pair<int, int>>& periods) {
    sessions.clear();
    int first = 0;
    for (auto [start, end] : periods) {
        sessions.push_back({first, start, end - start});
        first += end - start;
    }
}

// Both ends of a session count as inside and the first match wins, so a shared boundary belongs to
// the earlier session. With sessions 570-690 and 780-900, index 120 gives 690 (11:30) and 121
// gives 781 (13:01).
int TickDetailHandler::minuteToClock(int minute) const {
    for (const Session& s : sessions)
        if (s.first <= minute && minute <= s.first + s.length) return s.start + (minute - s.first);
    return 0;
}

void TickDetailHandler::handle(std::unique_ptr<uint8_t[]> data, std::size_t length) {
    markUpdated();
    if (!target) return;
    PacketReader in(data.get(), length);
    int16_t type = in.i16();
    bool full = type == kStockFull || type == kStockFull2 || type == kFuturesFull;
    // A push is taken only after a full packet of its own family, because its row must fit the
    // columns and state that packet set up. Before the first full packet lastFullType is 0 and no
    // push passes.
    bool stockPush = (type == kStockPush && lastFullType == kStockFull) ||
                     (type == kStockPush2 && lastFullType == kStockFull2);
    bool futuresPush = type == kFuturesPush && lastFullType == kFuturesFull;
    if (!in.ok() || !(full || stockPush || futuresPush)) return;
    TableUpdate update;
    TextMatrix rows;
    ColourMatrix colours;
    if (full) {
        target->pageLoaded = 1;
        std::vector<Trade> trades;
        if (!readFull(in, type, length, trades)) return;
        // The titles depend only on the type, so the head is left out of the update while the type
        // stays the same.
        if (type != lastFullType) {
            update.head =
                isFutures(type)
                    ? std::optional<TableRow>(
                          TableRow{u"时间", u"价格", u"成交量", u"买/卖", u"持仓量"})
                    : std::optional<TableRow>(TableRow{u"时间", u"价格", u"笔数", u"买/卖"});
        }
        update.columnFlags = isFutures(type) ? std::vector<int32_t>{4, 8, 8, 8, 8}
                                             : std::vector<int32_t>{4, 8, 8, 8};
        // Set only after readFull succeeded, so a full packet that cannot be read leaves the
        // earlier pairing with pushes in force.
        lastFullType = type;
        if (isFutures(type))
            futuresRows(trades, rows, colours);
        else
            stockRows(trades, rows, colours);
    } else {
        if (length < (stockPush ? kStockPushLength : kFuturesPushLength)) return;
        Trade t;
        if (stockPush) {
            // The seek is absolute: it passes the type and 8 unread bytes. The futures branch
            // reads straight on from offset 2.
            in.seek(2 + 8);
            t.readStock(in);
            if (t.price == 0 || t.volume == 0) return;
        } else {
            t.minute = in.i16();
            t.volume = in.i32();
            t.side = int8_t(in.u8());
            t.price = in.i32();
            t.interest = in.i32();
            if (t.price == 0) return;
        }
        if (!in.ok()) return;
        rows = target->rows();
        colours = target->colourRows();
        // Rows and colours lose their first entry together below, so both must have the same
        // length first.
        colours.resize(rows.size());
        // The newest trade takes the oldest one's place.
        if (!rows.empty()) {
            rows.erase(rows.begin());
            colours.erase(colours.begin());
        }
        // A pushed volume is shown as it comes, whereas the full lists derive theirs from
        // cumulative volumes.
        if (stockPush)
            stockRow(t, t.volume, true, rows, colours);
        else
            futuresRow(t, t.volume, rows, colours);
    }
    update.data = std::move(rows);
    update.colours = std::move(colours);
    // The newest trades come last: those are the ones kept.
    limitRows(update, true);
    install(std::move(update));
}

// Reads into locals and the caller's list, and touches the handler's members only after the last
// check. On false the sessions, reference price and decimals are still those of the previous
// packet.
bool TickDetailHandler::readFull(PacketReader& in, int16_t type, std::size_t length,
                                 std::vector<Trade>& trades) {
    int n = in.i16();
    if (!in.ok() || n < 1 || !in.fits(n, 4)) return false;
    std::vector<std::pair<int, int>> periods(static_cast<std::size_t>(n));
    for (auto& [start, end] : periods) {
        start = in.i16();
        end = in.i16();
    }
    // Type, count and n pairs of 4 bytes: n = 2 gives 12.
    std::size_t p = 4 * (std::size_t(n) + 1);
    // The fields from p up to the records take 40 bytes (16 + 4 + 8 + 2 + 6 + 4), so a packet
    // ending there is refused. The subtraction is unsigned, so p must not exceed length.
    if (length - p <= 40) return false;
    in.seek(p + 16);
    int32_t reference = in.i32();
    in.skip(8);
    int16_t typeCode = in.i16();
    in.skip(6);
    int32_t count = in.count();
    if (!in.ok() || !in.fits(count, int64_t(kTrade))) return false;
    trades.resize(std::size_t(count));
    for (Trade& t : trades) {
        std::size_t at = in.offset();
        if (isFutures(type)) {
            t.minute = in.i16();
            t.side = int8_t(in.u8());
            in.skip(1);
            t.price = in.i32();
            t.volume = in.i32();
            in.skip(8);
            t.interest = in.i32();
        } else {
            t.readStock(in);
        }
        // readStock consumes only 20 of the 24 bytes, so the reader is moved to the next record
        // explicitly.
        in.seek(at + kTrade);
    }
    if (!in.ok()) return false;
    buildSessionTable(periods);
    referencePrice = reference;
    // Futures leave decimals alone, as futuresRow shows whole prices.
    if (!isFutures(type)) decimals = priceDecimalsOf(typeCode);
    return true;
}

void TickDetailHandler::stockRow(const Trade& t, int64_t lots, bool pushed, TextMatrix& rows,
                                 ColourMatrix& colours) {
    // Stock minute indexes count from 1, with 0 standing for the time before the opening, shown as
    // 09:25. Index 1 becomes 0, the start of the first session.
    plat::WString time = clockText(t.minute == 0 ? kBeforeOpening : minuteToClock(t.minute - 1));
    // A pushed trade's price shows two decimals, whatever the security's, and never "--".
    plat::WString price = pushed ? thousandthsText(t.price, 2) : priceOrDash(t.price, decimals);
    lastBid = t.bid;
    lastAsk = t.ask;
    bool buy = isActiveBuy(t.ask, t.bid, t.ask, t.price);
    rows.push_back({time, price, decimal(lots), buy ? u"买△" : u"卖▽"});
    colours.push_back({kHighlightTextColour, int32_t(riseFallColourOf(t.price, referencePrice)),
                       kHighlightTextColour, int32_t(buy ? kRiseColour : kFallColour)});
}

// Volumes are cumulative, so the first record is only a baseline and gets no row. Going from 12300
// to 12550 gives 250 / 100 = 2 lots; a rise below 100 gives no row.
void TickDetailHandler::stockRows(const std::vector<Trade>& trades, TextMatrix& rows,
                                  ColourMatrix& colours) {
    for (std::size_t i = 1; i < trades.size(); ++i) {
        int64_t lots = (int64_t(trades[i].volume) - trades[i - 1].volume) / 100;
        if (lots >= 1) stockRow(trades[i], lots, false, rows, colours);
    }
}

void TickDetailHandler::futuresRow(const Trade& t, int64_t volume, TextMatrix& rows,
                                   ColourMatrix& colours) {
    // The change is taken against the previous trade's interest, and the colour below compares
    // with it too, so lastOpenInterest may be replaced only at the end.
    int64_t change = int64_t(t.interest) - lastOpenInterest;
    rows.push_back({clockText(minuteToClock(t.minute)), decimal(t.price / 1000), decimal(volume),
                    futuresTradeNature(volume, change, t.side != 0), decimal(t.interest)});
    colours.push_back({kHighlightTextColour, int32_t(riseFallColourOf(t.price, referencePrice)),
                       int32_t(t.interest < lastOpenInterest ? kRiseColour : kFallColour),
                       int32_t(kLevelColour), kHighlightTextColour});
    lastOpenInterest = t.interest;
}

void TickDetailHandler::futuresRows(const std::vector<Trade>& trades, TextMatrix& rows,
                                    ColourMatrix& colours) {
    if (trades.empty()) return;
    // The first record is the baseline for interest as well as volume. Later pushes continue from
    // the interest of the last row built.
    lastOpenInterest = trades[0].interest;
    for (std::size_t i = 1; i < trades.size(); ++i) {
        // A record without a price leaves lastOpenInterest untouched, so the next row's interest
        // change spans it too.
        if (trades[i].price == 0) continue;
        futuresRow(trades[i], int64_t(trades[i].volume) - trades[i - 1].volume, rows, colours);
    }
}
