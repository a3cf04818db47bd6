// What the charts' panels show a trader, read from the texts the chart drew on the screen:
// the intraday panel's values and colours on a rise, a fall, an unchanged day and for
// futures, the top row before the first minute of the day, and the candlestick panel at
// the seams of pages paged back. Every expectation is worked out by hand in its table.
#include <gtest/gtest.h>

#include "charts/ChartFixture.h"
#include "charts/KLine.h"
#include "charts/MinLine.h"
#include "charts/MinuteDataHandler.h"

using namespace charttest;
using namespace chartcolour;

namespace {

// The value drawn right of a label on its row: the nearest text after it.
const Chart::DrawnText* valueAfter(const std::vector<Chart::DrawnText>& texts,
                                   const char16_t* label) {
    const Chart::DrawnText* l = nullptr;
    for (const auto& t : texts)
        if (t.text == label) l = &t;
    if (!l) return nullptr;
    const Chart::DrawnText* best = nullptr;
    for (const auto& t : texts)
        if (&t != l && t.box.left >= l->box.right && t.box.bottom == l->box.bottom &&
            (!best || t.box.left < best->box.left))
            best = &t;
    return best;
}

struct Shown {
    const char16_t* label;
    const char* text;
    plat::COLORREF colour;
};

void expectShown(const std::vector<Chart::DrawnText>& texts, const std::vector<Shown>& cells) {
    for (const Shown& s : cells) {
        SCOPED_TRACE(plat::toUtf8(s.label));
        const Chart::DrawnText* v = valueAfter(texts, s.label);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(plat::toUtf8(v->text), s.text);
        EXPECT_EQ(v->colour, s.colour);
    }
}

struct IntradayPanel : ::testing::Test {
    IntradayPanel() {
        chart = form.add(new MinLine());
        chart->dataHandler = std::make_shared<MinuteDataHandler>(chart);
        chart->setDataSource(u"oldminline");
        form.show();
    }
    void deliver(const std::vector<uint8_t>& p) {
        chart->dataHandler->handle(block(p), p.size());
        form.repaint();
    }
    ChartForm form;
    MinLine* chart;
};

// A stock (two decimals) whose previous close is 10.00: the quote block's open, high, low
// and latest price, day volume (lot 1), turnover and the first bid and ask volumes.
std::vector<uint8_t> stockDay(int32_t last, std::vector<Minute> minutes) {
    const int32_t turnover = 0x4E932C06;  // 1234567936.0f: 123456.79 in the panel's unit
    BlockFields f = {{0, 10010},     {4, 10100}, {8, 9900}, {12, last}, {16, 5000},
                     {20, turnover}, {28, 300},  {68, 100}, {104, 1}};
    return minutePacket(1310, 10000, stockModel(0x1101, minutes, false, 1, f),
                        {{570, 690}, {780, 900}});
}

TEST_F(IntradayPanel, StockValuesAndColoursOnARiseAFallAndAnUnchangedDay) {
    struct Case {
        const char* what;
        int32_t last;
        std::vector<Shown> cells;
    };
    // 涨跌 and 最新 are coloured as the latest price against 10.00; 涨幅 is
    // (q - 10000) x 100 / 10000 percent; 总手 5000 lots is below 10000 and plain; 金额
    // 123456.79 is at least 100000: / 10000 = 12.35 with 亿; 委比 (300 - 100) x 100 / 400.
    const Case cases[] = {
        {"rise",
         10050,
         {{u"最新", "10.05", kLightRed},
          {u"开盘", "10.01", kLightRed},
          {u"最高", "10.10", kLightRed},
          {u"最低", "9.90", kLightGreen},
          {u"涨跌", "0.05", kLightRed},
          {u"涨幅", "0.50%", kLightRed},
          {u"总手", "5000", kYellow},
          {u"金额", "12.35亿", kYellow},
          {u"委比", "50.00%", kLightRed}}},
        {"fall",
         9950,
         {{u"最新", "9.95", kLightGreen},
          {u"涨跌", "-0.05", kLightGreen},
          {u"涨幅", "-0.50%", kLightGreen}}},
        {"unchanged",
         10000,
         {{u"最新", "10.00", kWhite},
          {u"开盘", "10.01", kLightRed},
          {u"涨跌", "--", kWhite},
          {u"涨幅", "--%", kWhite}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        deliver(stockDay(c.last, {{10020, 100}, {10050, 250}}));
        chart->redrawNeeded = true;
        form.repaint();
        expectShown(chart->drawnTexts(), c.cells);
    }
}

TEST_F(IntradayPanel, TheTopRowShowsTheCursorMinuteAndNothingBeforeTheFirstMinute) {
    deliver(stockDay(10050, {{10020, 100}, {10050, 250}}));
    // Minute 1 of the session table is 09:31; the average is the turnover of the minutes
    // over their volume: (10020 x 100 + 10050 x 150) / 250 = 10038.
    expectShown(chart->drawnTexts(), {{u"时", "09:31", kWhite},
                                      {u"价", "10.05", kLightRed},
                                      {u"均", "10.04", kLightRed},
                                      {u"涨", "0.50%", kLightRed},
                                      {u"成交量", "150", kYellow}});
    // A packet of no minutes: the quote block still fills the panel, the top row has no
    // minute to show (and no change of -100%).
    deliver(stockDay(10050, {}));
    chart->redrawNeeded = true;
    form.repaint();
    expectShown(chart->drawnTexts(), {{u"时", "--", kWhite},
                                      {u"价", "--", kWhite},
                                      {u"涨", "--", kWhite},
                                      {u"最新", "10.05", kLightRed},
                                      {u"涨跌", "0.05", kLightRed}});
}

TEST_F(IntradayPanel, FuturesValuesAndColours) {
    struct Case {
        const char* what;
        int32_t last;
        std::vector<Shown> cells;
    };
    // Prices in thousandths shown without decimals; the previous settlement 3650 is the
    // reference. 日增 is the open
    // interest 182000 less the previous 180500; 总持 182000 / 10000 = 18.20 with 万; 总手
    // is the largest cumulative volume, 250.
    const Case cases[] = {
        {"rise",
         3654000,
         {{u"最新", "3654", kLightRed},
          {u"开盘", "3652", kLightRed},
          {u"日增", "1500", kLightRed},
          {u"昨结", "3650", kWhite},
          {u"涨跌", "4", kLightRed},
          {u"涨幅", "0.11%", kLightRed},
          {u"总手", "250", kYellow},
          {u"总持", "18.20万", kYellow},
          {u"委比", "50.00%", kLightRed}}},
        {"fall",
         3640000,
         {{u"最新", "3640", kLightGreen},
          {u"涨跌", "-10", kLightGreen},
          {u"涨幅", "-0.27%", kLightGreen}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BlockFields f = {{0, 3652000}, {4, 3700000}, {8, 3600000},  {12, c.last}, {20, 182000},
                         {28, 30},     {36, 10},     {40, 3650000}, {72, 180500}};
        deliver(minutePacket(1110, 0, futuresModel({{3650000, 100}, {3654000, 250}}, f),
                             {{540, 690}, {810, 900}}));
        chart->redrawNeeded = true;
        form.repaint();
        expectShown(chart->drawnTexts(), c.cells);
    }
}

// Pages of 60 days, each close 10 above the one before: the newest from 20240301 at 20.00,
// the one before from 20240101 at 15.00 (its last close 15.90), the oldest from 20231101 at
// 16.00 (its last close 16.59).
TEST(CandlestickPanel, TheRecordAfterEachSeamTakesThePreviousCloseOfThePageBefore) {
    ChartForm form;
    Events events;
    auto* chart = form.add(new KLine());
    chart->browser = &events;
    chart->dataUrl = u"/k";
    form.show();
    auto take = [&](int32_t firstDate, int32_t firstClose) {
        std::vector<uint8_t> b = periodBlock(days(60, firstDate, firstClose));
        ASSERT_TRUE(chart->takeKLineData(b.data(), b.size()));
        form.repaint();
    };
    auto pageBack = [&](int32_t firstDate, int32_t firstClose) {
        form.key(VK_LEFT);
        for (int i = 0; i < 20 && chart->cursor > 0; ++i) form.key(VK_LEFT, 8);
        events.names.clear();
        form.key(VK_LEFT);  // past the oldest period held: the page before it
        ASSERT_EQ(events.names.size(), 1u);
        take(firstDate, firstClose);
    };
    take(20240301, 20000);
    pageBack(20240101, 15000);
    // The cursor took the step left onto the newest of the older page; one right is the
    // seam: 20.00 against 15.90 is up 4.41, 4410 x 10000 / 15590 = 2828.7 -> 28.29 %.
    form.key(VK_RIGHT);
    ASSERT_EQ(chart->cursor, 60);
    expectShown(chart->drawnTexts(), {{u"收盘", "20.00", kLightRed},
                                      {u"涨跌", "4.41", kLightRed},
                                      {u"涨幅", "28.29%", kLightRed}});
    pageBack(20231101, 16000);
    // The second seam, reached by the stylus on its candle: 15.00 against 16.59 is down
    // 1.59, -1590 x 10000 / 16590 = -958.4 -> -9.58 %.
    const int x = chart->pricePane.left + 1 + (60 - chart->firstVisible) * 4 + 1;
    form.tap(x, (chart->pricePane.top + chart->pricePane.bottom) / 2);
    form.repaint();
    ASSERT_EQ(chart->cursor, 60);
    expectShown(chart->drawnTexts(), {{u"收盘", "15.00", kLightGreen},
                                      {u"涨跌", "-1.59", kLightGreen},
                                      {u"涨幅", "-9.58%", kLightGreen}});
    // The oldest record held has no period before it: its own close, no change.
    EXPECT_EQ(chart->getSeries().records[0].previousClose, 16000);
}

}  // namespace
