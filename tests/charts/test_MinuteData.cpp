// The minute models and handlers: the stock packet in its two layouts and every quote
// class, the futures packet, the time marks, the session table and the clock texts, and
// the checks that refuse what does not fit.
#include <gtest/gtest.h>

#include "charts/ChartFixture.h"
#include "charts/FuturesMinuteData.h"
#include "charts/MinLine.h"
#include "charts/MinuteDataHandler.h"
#include "charts/StockMinuteData.h"

using namespace charttest;

namespace {

constexpr int kStock = 0x1101, kIndex = 0x1100, kBond = 0x2101;

struct Heard : DataModelListener {
    void dataChanged(DataModel*, int kind) override { kinds.push_back(kind); }
    std::vector<int> kinds;
};

bool parse(MinuteDataSource& m, const std::vector<uint8_t>& p,
           const char16_t* reference = u"10000") {
    return m.parseMinutePacket(p.data(), 1310, reference, p.size(), 1);
}

TEST(StockMinuteData, AnIndexHasNoAverageAndItsExtraLineIsTheReference) {
    StockMinuteData m;
    Heard heard;
    m.addListener(&heard);
    // Index block: open 0, high 4, low 8, latest 12, day volume 16, lot 76.
    BlockFields f = {{0, 10010}, {4, 10100}, {8, 9900}, {12, 10050},
                     {16, 5000}, {32, 30},   {36, 10},  {76, 100}};
    ASSERT_TRUE(
        parse(m, stockModel(kIndex, {{10020, 100}, {0, 300}, {10050, 250}}, false, 121, f)));
    EXPECT_FALSE(m.isNotIndex());
    EXPECT_EQ(m.getMinuteCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m.getAveragePrice(i), 0);
        EXPECT_EQ(m.getExtraValue(i), 10000);
    }
    EXPECT_EQ(m.getPrice(1), 10020);  // no trade: the minute before
    // Volumes in lots of the block's unit: 100, 300, 250 shares are 1, 2 and 0 lots.
    EXPECT_EQ(m.getVolume(0), 1);
    EXPECT_EQ(m.getVolume(1), 2);
    EXPECT_EQ(m.getVolume(2), 0);
    EXPECT_EQ(m.getTotalVolume(), 50);
    EXPECT_FLOAT_EQ(m.getOrderRatio(), 50.0f);
    EXPECT_EQ(m.getOpenPrice(), 10010);
    EXPECT_EQ(m.getLastTime(), 1301);
    EXPECT_TRUE(m.isDataReady());
    EXPECT_EQ(heard.kinds, std::vector<int>{0});
    EXPECT_EQ(m.getPrice(3), 0);  // out of range
    EXPECT_EQ(m.getVolume(-1), 0);
}

TEST(StockMinuteData, AStockHasARunningAverageAndTakesItsFirstPriceFromTheOpen) {
    struct Case {
        const char* what;
        int32_t open;
        int32_t firstPrice;
    };
    for (const Case& c : {Case{"open", 10100, 10100}, Case{"no open: the reference", 0, 10000}}) {
        SCOPED_TRACE(c.what);
        StockMinuteData m;
        // Lot 100 at 104; volumes are counted in lots (cumulative 100, 300 shares).
        ASSERT_TRUE(parse(m, stockModel(kStock, {{0, 100}, {10300, 300}}, false, 120,
                                        {{0, c.open}, {104, 100}})));
        EXPECT_TRUE(m.isNotIndex());
        EXPECT_EQ(m.getPrice(0), c.firstPrice);
        EXPECT_EQ(m.getAveragePrice(0), c.firstPrice);
        // (first x 1 + 10300 x 2) / 3 lots, truncated.
        EXPECT_EQ(m.getAveragePrice(1), (c.firstPrice + 2 * 10300) / 3);
        EXPECT_EQ(m.getLastTime(), 1130);
    }
    // Class 0x8000 counts shares, whatever its lot.
    StockMinuteData bond;
    ASSERT_TRUE(parse(bond, stockModel(kBond, {{100, 100}, {101, 300}}, false, 0, {{80, 10}})));
    EXPECT_EQ(bond.getVolume(1), 200);
}

TEST(StockMinuteData, TheExtendedLayoutHoldsItsLayoutForOnePacket) {
    StockMinuteData m;
    ASSERT_TRUE(parse(m, stockModel(kIndex, {{10100, 10, 100}, {10200, 20, -200}}, true)));
    EXPECT_TRUE(m.hasExtendedRecords());
    EXPECT_EQ(m.getExtraValue(0), 10100);  // (0.01 + 1) x 10000
    EXPECT_EQ(m.getExtraValue(1), 9800);
    EXPECT_EQ(m.getLastTime(), 930);  // the extended layout has no last-minute index
    // The next packet in the normal layout is read as such.
    ASSERT_TRUE(parse(m, stockModel(kIndex, {{10100, 10}}, false, 5)));
    EXPECT_FALSE(m.hasExtendedRecords());
    EXPECT_EQ(m.getExtraValue(0), 10000);
    EXPECT_EQ(m.getLastTime(), 935);
}

TEST(StockMinuteData, RefusesWhatDoesNotFitAndKeepsWhatItHad) {
    StockMinuteData m;
    Heard heard;
    m.addListener(&heard);
    const std::vector<Minute> two = {{10100, 10}, {10200, 20}};
    ASSERT_TRUE(parse(m, stockModel(kStock, two)));
    std::vector<uint8_t> cut = stockModel(kStock, two);
    cut.pop_back();
    std::vector<uint8_t> negative = stockModel(kStock, two);
    negative[16] = negative[17] = 0xFF;  // the low 16 bits of the count: -1
    std::vector<uint8_t> extendedCut = stockModel(kIndex, two, true);
    extendedCut.resize(99);
    for (const auto& bad :
         {cut, negative, extendedCut, std::vector<uint8_t>(15), std::vector<uint8_t>(16 + 111)}) {
        EXPECT_FALSE(parse(m, bad));
        EXPECT_FALSE(m.isDataReady());
        EXPECT_EQ(m.getMinuteCount(), 2);
        EXPECT_EQ(m.getPrice(1), 10200);
    }
    EXPECT_EQ(heard.kinds.size(), 1u);
    // More records than the default day: the table holds every one.
    std::vector<Minute> many(300, Minute{10000, 0});
    many.back().price = 12345;
    ASSERT_TRUE(parse(m, stockModel(kStock, many)));
    EXPECT_EQ(m.getMinuteCount(), 300);
    EXPECT_EQ(m.getPrice(299), 12345);
}

TEST(StockMinuteData, TimeMarksFallOnTheirMinutes) {
    struct Case {
        int time, minute;
    };
    for (const Case& c : {Case{130000, 120}, Case{113059, 120}, Case{150500, 239}, Case{91500, 0},
                          Case{93000, 0}, Case{131500, 135}})
        EXPECT_EQ(StockMinuteData::markMinuteOf(c.time), c.minute) << c.time;

    StockMinuteData m;
    Heard heard;
    m.addListener(&heard);
    std::vector<uint8_t> marks = markList({100500, 100530, 100559, 93512});
    std::vector<uint8_t> longer = marks;
    longer.push_back(0);
    EXPECT_FALSE(m.parseMarkList(longer.data(), longer.size()));
    // Taken before the data: mapped (and told) once minutes arrive.
    ASSERT_TRUE(m.parseMarkList(marks.data(), marks.size()));
    EXPECT_EQ(m.getMarkKind(35), -1);
    ASSERT_TRUE(parse(m, stockModel(kStock, {{10100, 10}})));
    EXPECT_EQ(m.getMarkCount(), 4);
    EXPECT_EQ(m.getMarkMinute(3), 5);
    EXPECT_EQ(m.getMarkMinute(4), -1);
    EXPECT_EQ(m.getMarkKind(35), 2);  // three marks
    EXPECT_EQ(m.getMarkKind(5), -1);  // one
    EXPECT_EQ(m.getMarkKind(-1), -1);
    EXPECT_EQ(m.getMarkText(35), u"100500,100530,100559");
    EXPECT_EQ(m.getMarkText(6), u"");
    // A list taken with data present is told as kind 1.
    ASSERT_TRUE(m.parseMarkList(marks.data(), marks.size()));
    EXPECT_EQ(heard.kinds, (std::vector<int>{0, 1}));
}

TEST(MinuteDataSource, TheSessionTableMapsMinutesToClockTimes) {
    StockMinuteData stock;
    EXPECT_EQ(stock.getSessionMinutes(), 240);
    EXPECT_EQ(stock.getAxisTimeText(0), u"09:30");
    EXPECT_EQ(stock.getAxisTimeText(1), u"11:30");
    EXPECT_EQ(stock.getAxisTimeText(2), u"15:00");
    EXPECT_EQ(stock.getMinuteTimeText(121), u"13:01");
    Bytes table;
    table.i16(570).i16(690).i16(780).i16(900);
    stock.setTradingPeriods(table.data.data(), 2);
    EXPECT_EQ(stock.getSessionMinutes(), 240);
    EXPECT_EQ(stock.getMinuteTimeText(120), u"11:30");  // in both periods: the first wins
    EXPECT_EQ(stock.getMinuteTimeText(121), u"13:01");
    stock.setTradingPeriods(table.data.data(), 0);  // nothing: the table stays
    EXPECT_EQ(stock.getHalfSessionMinutes(), 120);

    FuturesMinuteData futures;
    EXPECT_EQ(futures.getSessionMinutes(), 1);
    EXPECT_EQ(futures.getMinuteTimeText(30), u"00:00");
    Bytes night;
    night.i16(540).i16(615).i16(900).i16(800);  // a period that ends before it starts
    futures.setTradingPeriods(night.data.data(), 2);
    EXPECT_EQ(futures.getSessionMinutes(), 75);
    EXPECT_EQ(futures.getMinuteTimeText(75), u"10:15");
}

TEST(MinuteDataSource, ASessionTableOfMoreMinutesThanADayIsRefused) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> periods;
        int minutes;  // the session minutes after it: 240 when refused
    };
    const Case cases[] = {
        {"the whole day", {{0, 1440}}, 1440},
        {"one minute more than a day", {{0, 1000}, {1000, 1441}}, 240},
        {"the widest periods a packet can hold", {{0, 65535}, {0, 65535}, {0, 65535}}, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StockMinuteData stock;
        Bytes table;
        for (const auto& [start, end] : c.periods) table.i16(start).i16(end);
        stock.setTradingPeriods(table.data.data(), int(c.periods.size()));
        EXPECT_EQ(stock.getSessionMinutes(), c.minutes);
        // The axis labels are sound whatever the table (no arithmetic overflows).
        EXPECT_EQ(stock.getAxisTimeText(0).size(), 5u);
        EXPECT_EQ(stock.getAxisTimeText(2).size(), 5u);
    }
    // A hostile packet through the handler: many full-width periods.
    MinLine chart;
    MinuteDataHandler handler(&chart);
    std::vector<std::pair<int, int>> wide(32767, {0, 65535});
    std::vector<uint8_t> p = minutePacket(1310, 10000, stockModel(0x1101, {{10000, 1}}), wide);
    handler.handle(block(p), p.size());
    ASSERT_NE(chart.getModel(), nullptr);
    EXPECT_EQ(chart.getModel()->getSessionMinutes(), 240);
    EXPECT_EQ(chart.getModel()->getAxisTimeText(2), u"15:00");
}

TEST(FuturesMinuteData, TakesTheQuoteBlockAndTheRecords) {
    FuturesMinuteData m;
    BlockFields f = {{0, 3600}, {12, 3650}, {20, 182000}, {28, 30},
                     {36, 10},  {40, 3620}, {72, 180500}};
    // Exactly the header and the block: refused; one byte more with no records: taken.
    std::vector<uint8_t> empty = futuresModel({}, f);
    ASSERT_EQ(empty.size(), 140u);
    EXPECT_FALSE(parse(m, empty));
    empty.push_back(0);
    ASSERT_TRUE(parse(m, empty));
    EXPECT_EQ(m.getMinuteCount(), 0);
    EXPECT_EQ(m.getLastPrice(), 3650);
    EXPECT_EQ(m.getPreClose(), 3620);  // the previous settlement
    EXPECT_EQ(m.getOpenInterestChange(), 1500);
    EXPECT_FLOAT_EQ(m.getOrderRatio(), 50.0f);
    ASSERT_TRUE(parse(m, futuresModel({{0, 500}, {3610, 400}, {3620, 900}}, f)));
    EXPECT_EQ(m.getPrice(0), 3600);  // no trade in the first minute: the open
    EXPECT_EQ(m.getVolume(0), 500);
    EXPECT_EQ(m.getVolume(1), 0);
    EXPECT_EQ(m.getVolume(2), 500);
    EXPECT_EQ(m.getTotalVolume(), 900);
    EXPECT_EQ(m.getAveragePrice(2), (3600 * 500 + 3620 * 500) / 1000);
    ASSERT_TRUE(parse(m, futuresModel({{3600, 1}}, {})));
    EXPECT_FLOAT_EQ(m.getOrderRatio(), 0.0f);
    std::vector<uint8_t> cut = futuresModel({{3600, 1}, {3601, 2}}, f);
    cut.pop_back();
    EXPECT_FALSE(parse(m, cut));
    EXPECT_EQ(m.getMinuteCount(), 1);
}

// Every packet replaces the minutes it brought: pushes of a day's minutes, however many,
// leave one day in the table (a packet counts its minutes in 16 bits, so none holds more).
TEST(MinuteData, PushesReplaceTheMinutesAndNeverGrowThem) {
    std::vector<Minute> day(240, Minute{10010, 100});
    StockMinuteData stock;
    FuturesMinuteData futures;
    const std::vector<uint8_t> stockPacket = stockModel(kStock, day);
    const std::vector<uint8_t> futuresPacket = futuresModel(day, {{0, 3600}});
    for (int i = 0; i < 2000; ++i) {
        ASSERT_TRUE(parse(stock, stockPacket));
        ASSERT_TRUE(parse(futures, futuresPacket));
    }
    EXPECT_EQ(stock.getMinuteCount(), 240);
    EXPECT_EQ(futures.getMinuteCount(), 240);
}

TEST(MinuteDataHandler, ChoosesTheModelAndChecksThePeriodTable) {
    MinLine chart;
    MinuteDataHandler handler(&chart);
    auto deliver = [&](const std::vector<uint8_t>& p) { handler.handle(block(p), p.size()); };
    const std::vector<uint8_t> model = stockModel(kStock, {{10100, 10}, {10200, 20}});
    std::vector<uint8_t> stock = minutePacket(1310, 10000, model, {{570, 690}, {780, 900}});
    for (std::size_t cut : {std::size_t(26), std::size_t(27), stock.size() - model.size() - 1}) {
        std::vector<uint8_t> shortOne(stock.begin(), stock.begin() + std::ptrdiff_t(cut));
        deliver(shortOne);
        EXPECT_EQ(chart.minuteCount, 0) << cut;
    }
    deliver(stock);
    ASSERT_NE(chart.getModel(), nullptr);
    MinuteDataSource* first = chart.getModel();
    EXPECT_EQ(chart.minuteCount, 2);
    EXPECT_EQ(first->getPreClose(), 10000);
    EXPECT_EQ(chart.sessionSlots, 240);
    // No period: the old table stays and the model packet starts at 28.
    deliver(minutePacket(1310, 10000, stockModel(kStock, {{10100, 10}}), {}));
    EXPECT_EQ(chart.getModel(), first);
    EXPECT_EQ(chart.minuteCount, 1);
    // Without a table (another type) the model starts at 26.
    deliver(minutePacket(1300, 9000, stockModel(kStock, {{10100, 10}, {1, 2}, {3, 4}})));
    EXPECT_EQ(chart.minuteCount, 3);
    EXPECT_EQ(chart.getModel()->getPreClose(), 9000);
    // A futures packet replaces the stock model.
    deliver(minutePacket(1110, 3620, futuresModel({{3600, 5}}, {{40, 3620}}), {{540, 615}}));
    EXPECT_NE(dynamic_cast<FuturesMinuteData*>(chart.getModel()), nullptr);
    EXPECT_EQ(chart.sessionSlots, 75);
    EXPECT_EQ(chart.minuteCount, 1);
}

}  // namespace
