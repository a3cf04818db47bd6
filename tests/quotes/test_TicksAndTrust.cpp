// The tick details (channel 10) and the order-entry quote (channel 11).
#include <gtest/gtest.h>

#include "QuoteFixture.h"
#include "QuotePackets.h"
#include "quotes/QuoteValues.h"
#include "quotes/TickDetailHandler.h"
#include "quotes/TrustQuoteHandler.h"

namespace {

using quotetest::Bytes;
using quotetest::HandlerTable;

// In a full list the volume is the running total of the day; in a pushed trade it is that trade's
// own volume. Bid and ask are written for stocks, side and interest for futures.
struct Tick {
    int minute;
    int32_t price, volume, bid, ask;
    int side = 0;
    int32_t interest = 0;
};

// Builds a full list: 12 bytes of type, period count and two trading periods in minutes after
// midnight (570 is 09:30), 36 bytes about the security, a four-byte record count, then the
// records. The count therefore starts at byte 48, which the malformed cases rely on.
std::vector<uint8_t> fullTicks(int type, const std::vector<Tick>& ticks, int typeCode = 0x1101,
                               int32_t reference = 10000) {
    Bytes b;
    b.i16(type).i16(2).i16(570).i16(690).i16(780).i16(900);
    b.gbk("浦发银行", 16).i32(reference).zeros(8).i16(typeCode).text("600000", 6);
    b.i32(int(ticks.size()));
    for (const Tick& t : ticks) {
        // Both record layouts take 24 bytes, but the fields after the minute differ, so the type
        // decides how a record must be read.
        if (type == 1100)
            b.i16(t.minute).u8(t.side).zeros(1).i32(t.price).i32(t.volume).zeros(8).i32(t.interest);
        else
            b.i16(t.minute).zeros(2).i32(t.price).i32(t.volume).i32(t.bid).i32(t.ask).zeros(4);
    }
    return b.data;
}

std::vector<uint8_t> pushedTick(int type, const Tick& t) {
    Bytes b;
    b.i16(type);
    // The futures push puts the volume before the side and the price, unlike the full list, and
    // has no padding.
    if (type == 1101)
        b.i16(t.minute).i32(t.volume).u8(t.side).i32(t.price).i32(t.interest);
    else
        b.zeros(8).i16(t.minute).zeros(2).i32(t.price).i32(t.volume).i32(t.bid).i32(t.ask).zeros(4);
    return b.data;
}

// Starts with the four stock columns. A futures list has to replace this head with one of five,
// adding the open interest.
struct Ticks : ::testing::Test {
    Ticks() : t(TableRow{u"时间", u"价格", u"笔数", u"买/卖"}) {
        handler = t.use<TickDetailHandler>();
    }
    HandlerTable t;
    TickDetailHandler* handler;
};

TEST_F(Ticks, StockTradesInLotsWithTheirSide) {
    // The first record yields no row and serves as the base for volumes. The 50-share record is
    // dropped but still moves that base: 1300 - 1050 = 250 shares, shown as 2 lots, not 3. Stock
    // minutes count from 1, so minute 1 shows 09:30 and minute 121 shows 11:30.
    t.deliver(fullTicks(1050, {{0, 10000, 1000, 9990, 10010},
                               {0, 10010, 1050, 9990, 10010},  // 50 shares: no lot, no row
                               {1, 10020, 1300, 10000, 10020},
                               {121, 9995, 1600, 9990, 10000}}));
    ASSERT_EQ(t.model->getRowCount(), 2);
    EXPECT_EQ(t.row(0), "09:30 | 10.02 | 2 | 买△");
    // Minute 120 ends the morning session; 9.995 in double precision rounds up.
    EXPECT_EQ(t.row(1), "11:30 | 10.00 | 3 | 卖▽");
    EXPECT_EQ(t.model->getCellColor(1, 0), int32_t(kRiseColour));
    EXPECT_EQ(t.model->getCellColor(3, 1), int32_t(kFallColour));
    EXPECT_EQ(t.model->pageLoaded, 1);
    // A pushed trade takes the oldest row's place; its price has two decimals whatever
    // the security's, its volume is not divided.
    t.deliver(pushedTick(1052, {122, 12345, 700, 12340, 12350}));
    ASSERT_EQ(t.model->getRowCount(), 2);
    EXPECT_EQ(t.row(0), "11:30 | 10.00 | 3 | 卖▽");
    EXPECT_EQ(t.row(1), "13:01 | 12.35 | 700 | 卖▽");
    // A push of another list's type, or of no trade, changes nothing.
    t.deliver(pushedTick(1321, {122, 12345, 700, 12340, 12350}));
    t.deliver(pushedTick(1052, {122, 0, 700, 12340, 12350}));
    EXPECT_EQ(t.row(1), "13:01 | 12.35 | 700 | 卖▽");
}

// A full list longer than the table's bound keeps its newest trades, the last ones; pushes
// then keep the count.
TEST_F(Ticks, AListOverTheBoundKeepsItsNewestTrades) {
    std::vector<Tick> ticks;
    // Trade i (from 1) adds i lots to the day's volume, so its row shows i lots.
    int32_t volume = 0;
    // With a bound of 1000 this makes 1011 records. Record 0 is the base, leaving trades of 1 to
    // 1010 lots, of which 11 to 1010 stay.
    for (int i = 0; i <= int(TableDataHandler::kMaxRows) + 10; ++i) {
        volume += 100 * i;
        ticks.push_back({1, 10000, volume, 9990, 10010});
    }
    t.deliver(fullTicks(1050, ticks));
    ASSERT_EQ(t.model->getRowCount(), int(TableDataHandler::kMaxRows));
    EXPECT_EQ(t.row(0), "09:30 | 10.00 | 11 | 卖▽");
    EXPECT_EQ(t.row(999), "09:30 | 10.00 | 1010 | 卖▽");
    // Five pushes drop the rows of 11 to 15 lots, so the oldest row left shows 16.
    for (int k = 0; k < 5; ++k) t.deliver(pushedTick(1052, {2, 10010, 700, 10000, 10010}));
    ASSERT_EQ(t.model->getRowCount(), int(TableDataHandler::kMaxRows));
    EXPECT_EQ(t.row(0), "09:30 | 10.00 | 16 | 卖▽");
    EXPECT_EQ(t.row(999), "09:31 | 10.01 | 700 | 买△");
}

TEST_F(Ticks, FuturesTradesWithTheirNature) {
    // Futures minutes count from 0, so minute 1 shows 09:31, and volumes are not divided into
    // lots. The skipped record still moves the volume base, 130 - 120 = 10, while the interest is
    // compared with the 5010 of the last row shown, giving -10.
    t.deliver(fullTicks(1100,
                        {{0, 3456500, 100, 0, 0, 0, 5000},
                         {1, 3457000, 110, 0, 0, 1, 5010},  // +10 interest on 10 lots
                         {2, 0, 120, 0, 0, 0, 5000},        // no trade: skipped
                         {3, 3455000, 130, 0, 0, 0, 5000},  // -10 on 10 lots
                         {4, 3455000, 140, 0, 0, 1, 5000},
                         {5, 3455000, 160, 0, 0, 1, 5005}},
                        0x4201, 3456000));
    EXPECT_EQ(t.head(), "时间,价格,成交量,买/卖,持仓量");
    ASSERT_EQ(t.model->getRowCount(), 4);
    EXPECT_EQ(t.row(0), "09:31 | 3457 | 10 | 双开仓 | 5010");
    EXPECT_EQ(t.row(1), "09:33 | 3455 | 10 | 双平仓 | 5000");
    EXPECT_EQ(t.row(2), "09:34 | 3455 | 10 | 换手 | 5000");
    EXPECT_EQ(t.row(3), "09:35 | 3455 | 20 | 多开仓 | 5005");
    EXPECT_EQ(t.model->getCellColor(2, 1), int32_t(kRiseColour));  // interest fell
    // The interest falls from 5005 to 4990, by more than the 5 lots traded. That is not an equal
    // amount, so the sell side decides the nature.
    t.deliver(pushedTick(1101, {6, 3456000, 5, 0, 0, 0, 4990}));
    EXPECT_EQ(t.row(3), "09:36 | 3456 | 5 | 多平仓 | 4990");
    EXPECT_EQ(t.model->getRowCount(), 4);
}

// A change equal to the volume means both sides opened, its negative that both closed, and zero
// that contracts changed hands. For anything between, the sign tells opening from closing and the
// buy flag picks the side: +4 on 10 is 多开仓 for a buy and 空开仓 for a sell.
TEST_F(Ticks, TheNaturesAndSidesOfATrade) {
    struct Case {
        int64_t volume, change;
        bool buy;
        const char* nature;
    } natures[] = {{10, 10, true, "双开仓"}, {10, -10, true, "双平仓"}, {10, 0, false, "换手"},
                   {10, -4, true, "空平仓"}, {10, -4, false, "多平仓"}, {10, 4, true, "多开仓"},
                   {10, 4, false, "空开仓"}};
    for (const Case& c : natures)
        EXPECT_EQ(plat::toUtf8(futuresTradeNature(c.volume, c.change, c.buy)), c.nature);
    // The second value is the bid and the last the trade price. A missing ask makes a sell, a
    // missing bid a buy; otherwise the price must reach the ask to count as a buy.
    EXPECT_FALSE(isActiveBuy(0, 9, 0, 10));
    EXPECT_TRUE(isActiveBuy(11, 0, 11, 10));
    EXPECT_TRUE(isActiveBuy(11, 9, 11, 11));
    EXPECT_FALSE(isActiveBuy(11, 9, 11, 10));  // between bid and ask: a sell
    EXPECT_FALSE(isActiveBuy(11, 9, 11, 9));
}

TEST_F(Ticks, MalformedFullPacketsChangeNothing) {
    // Two records give one row of 2 lots, (1200 - 1000) / 100. Every packet below must leave that
    // row standing.
    t.deliver(fullTicks(1320, {{0, 10000, 1000, 0, 0}, {1, 10000, 1200, 0, 0}}));
    ASSERT_EQ(t.model->getRowCount(), 1);
    std::vector<uint8_t> noPeriods = fullTicks(1320, {});
    // Bytes 2 and 3 hold the period count, low byte first; 0xFF and 0x7F below make it 32767.
    noPeriods[2] = noPeriods[3] = 0;
    std::vector<uint8_t> manyPeriods = fullTicks(1320, {});
    manyPeriods[2] = 0xFF;
    manyPeriods[3] = 0x7F;
    std::vector<uint8_t> cut = fullTicks(1320, {{0, 10000, 1000, 0, 0}, {1, 10000, 1200, 0, 0}});
    // The last record is left with 23 of its 24 bytes.
    cut.pop_back();
    std::vector<uint8_t> negative = fullTicks(1320, {});
    // Byte 51 is the high byte of the record count, so 0x80 sets its sign bit.
    negative[4 * 3 + 36 + 3] = 0x80;
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"no periods", noPeriods},
        {"more periods than bytes", manyPeriods},
        {"a record cut", cut},
        {"negative count", negative},
        {"one byte", {0x28}},
        {"a futures push after stocks", pushedTick(1101, {1, 1, 1, 0, 0})},
    };
    for (const auto& [name, packet] : cases) {
        SCOPED_TRACE(name);
        t.deliver(packet);
        ASSERT_EQ(t.model->getRowCount(), 1);
        EXPECT_EQ(t.row(0), "09:30 | 10.00 | 2 | 卖▽");  // no ask: a sell
    }
    // The refused packets must not disturb the trading periods either. The morning covers minutes
    // 0 to 120, minute 121 is one past 13:00, or 781, and 300 lies beyond the day's 240 minutes
    // and gives 0.
    EXPECT_EQ(handler->minuteToClock(0), 570);
    EXPECT_EQ(handler->minuteToClock(120), 690);
    EXPECT_EQ(handler->minuteToClock(121), 781);
    EXPECT_EQ(handler->minuteToClock(300), 0);
}

// With three bids and three asks the packet is exactly 82 bytes long; fewer prices would make it
// too short to be accepted. The last two values are the upper and lower price limits.
std::vector<uint8_t> trustPacket(const char* name, int32_t price, std::vector<int32_t> bids,
                                 std::vector<int32_t> asks, int typeCode = 0x1101) {
    Bytes b;
    b.zeros(2).i16(typeCode).text("600000", 6).gbk(name, 16).i32(10000).i32(price);
    for (int32_t v : bids) b.i32(v);
    b.zeros(8);
    for (int32_t v : asks) b.i32(v);
    b.zeros(8).i32(11000).i32(9000);
    return b.data;
}

// Labels stand in columns 0 and 2, and the empty cells to their right receive the values.
TextMatrix trustLabels(bool swapped) {
    const char16_t* bid[] = {u"买一", u"买二", u"买三"};
    const char16_t* ask[] = {u"卖一", u"卖二", u"卖三"};
    TextMatrix rows = {{u"名称", u"", u"现价", u""}, {u"涨停", u"", u"跌停", u""}};
    for (int k = 0; k < 3; ++k)
        rows.push_back(swapped ? TableRow{ask[k], u"", bid[k], u""}
                               : TableRow{bid[k], u"", ask[k], u""});
    return rows;
}

TEST(Trust, PricesInTheirCellsAndChangesMarked) {
    // The colours start at -2 in all five rows of four cells, so the colours checked below must
    // have been set by the handler.
    HandlerTable t(std::nullopt, trustLabels(false), ColourMatrix(5, std::vector<int32_t>(4, -2)));
    t.use<TrustQuoteHandler>();
    t.deliver(trustPacket("浦发银行", 10050, {10040, 10030, 0}, {10060, 10070, 10080}));
    EXPECT_EQ(t.row(0), "名称 | 浦发银行 | 现价 | 10.05");
    EXPECT_EQ(t.row(1), "涨停 | 11.00 | 跌停 | 9.00");
    // A zero price means no quote and shows as dashes.
    EXPECT_EQ(t.row(4), "买三 | -- | 卖三 | 10.08");
    EXPECT_EQ(t.model->getCellColor(1, 0), kNormalTextColour);
    EXPECT_EQ(t.model->getCellColor(1, 1), int32_t(kRiseColour));
    EXPECT_EQ(t.model->getCellColor(3, 1), int32_t(kFallColour));
    EXPECT_EQ(t.model->getCellColor(1, 4), int32_t(kLevelColour));  // the theme's level colour
    // The same security with one changed ask: only that cell is marked.
    t.deliver(trustPacket("浦发银行", 10050, {10040, 10030, 0}, {10060, 10090, 10080}));
    EXPECT_EQ(t.row(0), "名称 | 浦发银行 | 现价 | 10.05");
    // The exclamation mark at the end of a text marks a changed value. The bid in the same row was
    // sent again unchanged and stays plain.
    EXPECT_EQ(t.row(3), "买二 | 10.03 | 卖二 | 10.09!");
    // Another security: nothing marked.
    t.deliver(trustPacket("招商银行", 32000, {1, 2, 3}, {4, 5, 6}, 0x4201));
    EXPECT_EQ(t.row(0), "名称 | 招商银行 | 现价 | 32");
    // This type code shows no decimals, so a price of 1, a thousandth, rounds to 0. It is still a
    // quote and not the dashes of a zero price.
    EXPECT_EQ(t.row(2), "买一 | 0 | 卖一 | 0");
    // A packet of 81 bytes changes nothing but restarts the refresh count.
    t.table.dataArrived = false;
    std::vector<uint8_t> shortPacket = trustPacket("浦发银行", 1, {1, 1, 1}, {1, 1, 1});
    shortPacket.pop_back();
    t.deliver(shortPacket);
    EXPECT_TRUE(t.table.dataArrived);
    EXPECT_EQ(t.row(0), "名称 | 招商银行 | 现价 | 32");
}

// The labels are all that differs from the normal layout, so the handler must place prices by
// label, not by fixed column: the ask goes to column 1 here.
TEST(Trust, SwappedSides) {
    HandlerTable t(std::nullopt, trustLabels(true), ColourMatrix(5, std::vector<int32_t>(4, -2)));
    t.use<TrustQuoteHandler>();
    t.deliver(trustPacket("浦发银行", 10050, {10040, 10030, 10020}, {10060, 10070, 10080}));
    EXPECT_EQ(t.row(2), "卖一 | 10.06 | 买一 | 10.04");
}

}  // namespace
