// The moving averages and indicators against values computed apart from the client (see
// indicator_tables.py, which emulates the single precision of the formulas), for the
// first records of a sample series, a flat series and a run of limit-up days; and the
// ranges of a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "charts/KLineSeries.h"

namespace {

// The series of indicator_tables.py, as period records.
KLineSeries makeSeries(const std::string& name) {
    // "sample" mixes rises and falls, "flat" repeats one price, and any other name gives limit-up
    // days, each close being the last one times 1.1, rounded: 10000, 11000, 12100, 13310, 14641,
    // 16105. The rows of kExpected hold for exactly these closes.
    std::vector<int32_t> closes;
    if (name == "sample")
        closes = {10000, 11000, 10500, 10800, 10200, 10900, 11500, 11200,
                  11800, 12100, 11900, 12500, 12300, 12800, 13000};
    else if (name == "flat")
        closes.assign(14, 10000);
    else
        for (closes.push_back(10000); closes.size() < 14;)
            closes.push_back(int32_t(std::lround(closes.back() * 1.1)));
    KLineSeries s;
    for (std::size_t i = 0; i < closes.size(); ++i) {
        // The first record has no close before it, so its own close stands in and it opens level.
        int32_t c = closes[i], prev = i ? closes[i - 1] : c;
        PeriodRecord r;
        r.date = 20240101 + int32_t(i);
        r.close = c;
        r.volume = 1000;
        // In the limit-up branch the close is also the high, which is why those rows expect a WR
        // of 0: WR measures how far the close lies below the window's highest high.
        if (name == "sample")
            r.open = prev, r.high = c + 200, r.low = c - 300;
        else if (name == "flat")
            r.open = r.high = r.low = c;
        else
            r.open = r.low = prev, r.high = c;
        s.records.push_back(r);
    }
    // The derived arrays are read by record index, so rebuild() has to follow the last push_back.
    s.rebuild();
    return s;
}

// The fields differ in scale: kdj is in percent, while rsi, wr and psy are in hundredths of a
// percent, so 10000 means 100%. J can pass 100, as 107.4 does in a limit-up row.
struct Expected {
    const char* series;
    int record;
    // In sample record 1 the close rises by 1000, so the first macd value is 1000 * (2/13 - 2/27)
    // = 79.77. The second smooths the first without its fraction: 0.2 * 79 = 15.8, then 0.8 * 15.8
    // + 0.2 * 101 = 32.84 in record 2. The third is twice their difference. The rsi values smooth
    // over 6, 12 and 24 records: after +1000 and -500 the first is 138.89 / 222.22, or 6250.
    float macd[3], rsi[3], kdj[3], wr, psy;
};

// Printed by indicator_tables.py.
const Expected kExpected[] = {
    {"sample", 0, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {50.0f, 50.0f, 50.0f}, 0.0f, 0.0f},
    {"sample",
     1,
     {79.771484375f, 15.800000190734863f, 127.9429702758789f},
     {10000.0f, 10000.0f, 10000.0f},
     {62.22222137451172f, 54.07407760620117f, 78.51850128173828f},
     1333.3333740234375f,
     0.0f},
    {"sample",
     2,
     {101.4755859375f, 32.84000015258789f, 137.27117919921875f},
     {6250.0f, 6470.587890625f, 6571.4287109375f},
     {59.25925827026367f, 55.80247116088867f, 66.1728286743164f},
     4666.66650390625f,
     0.0f},
    {"sample",
     3,
     {141.255859375f, 54.47199630737305f, 173.56771850585938f},
     {7047.24365234375f, 7132.927734375f, 7177.33740234375f},
     {63.950618743896484f, 58.51852035522461f, 74.81481170654297f},
     2666.666748046875f,
     0.0f},
    {"sample",
     8,
     {345.814453125f, 188.09481811523438f, 315.43927001953125f},
     {7204.33837890625f, 7052.4443359375f, 6997.38134765625f},
     {78.9522933959961f, 70.52428436279297f, 95.80830383300781f},
     869.5652465820312f,
     0.0f},
    {"sample",
     14,
     {685.908203125f, 479.5049743652344f, 412.80645751953125f},
     {7821.14306640625f, 7519.44140625f, 7386.62841796875f},
     {89.11672973632812f, 85.89830780029297f, 95.55357360839844f},
     606.0606079101562f,
     6666.0f},
    {"limitUp",
     1,
     {79.771484375f, 15.800000190734863f, 127.9429702758789f},
     {10000.0f, 10000.0f, 10000.0f},
     {66.66667175292969f, 55.55555725097656f, 88.88890075683594f},
     0.0f,
     0.0f},
    {"limitUp",
     2,
     {229.111328125f, 58.44000244140625f, 341.3426513671875f},
     {10000.0f, 10000.0f, 10000.0f},
     {77.77778625488281f, 62.96296691894531f, 107.40742492675781f},
     0.0f,
     0.0f},
    {"limitUp",
     13,
     {5280.171875f, 3222.252197265625f, 4115.83935546875f},
     {10000.0f, 10000.0f, 10000.0f},
     {99.74310302734375f, 98.62982177734375f, 101.96966552734375f},
     0.0f,
     10000.0f},
};

// Floats are compared for equality, without a tolerance, so reordering the arithmetic or widening
// a float to double can fail a row though the formula is unchanged. In sample record 1 the window
// spans 9700 to 11200, so K = (2 * 50 + 86.67) / 3 = 62.22, D = (2 * 50 + 62.22) / 3 = 54.07, J =
// 3K - 2D = 78.52 and WR = 200 / 1500 * 10000 = 1333.33.
TEST(KLineIndicators, MatchTheFormulasInSinglePrecision) {
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(std::string(e.series) + " record " + std::to_string(e.record));
        KLineSeries s = makeSeries(e.series);
        const std::size_t i = std::size_t(e.record);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(s.macd[i][k], e.macd[k]) << "MACD " << k;
            EXPECT_EQ(s.rsi[i][k], e.rsi[k]) << "RSI " << k;
            EXPECT_EQ(s.kdj[i][k], e.kdj[k]) << "KDJ " << k;
        }
        EXPECT_EQ(s.wr[i], e.wr);
        EXPECT_EQ(s.psy[i], e.psy);
    }
}

// With the highest high equal to the lowest low, the KDJ and WR formulas would divide by zero; K,
// D and J stay at 50 and WR is 0 instead. An unchanged close is not a rise, so PSY is 0 even at
// record 13, where its window is full.
TEST(KLineIndicators, FlatSeriesIsLevelEverywhereAndShowsOnlyVolumes) {
    KLineSeries s = makeSeries("flat");
    for (std::size_t i = 0; i < s.records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.kdj[i], (std::array<float, 3>{50.0f, 50.0f, 50.0f}));
        EXPECT_EQ(s.macd[i], (std::array<float, 3>{}));
        EXPECT_EQ(s.rsi[i], (std::array<float, 3>{}));
        EXPECT_EQ(s.wr[i], 0.0f);
        EXPECT_EQ(s.psy[i], 0.0f);
        // No price moves: the prices and averages are not shown, the volume is.
        const DisplayRecord& d = s.display[i];
        // From record 9 on, the 5 and 10 averages would each be 10000, so the zero sum shows they
        // are cleared along with the prices.
        EXPECT_EQ(d.high + d.low + d.open + d.close + d.ma5 + d.ma10 + d.ma30, 0);
        EXPECT_EQ(d.volume, 1000);
    }
}

TEST(KLineIndicators, MovingAveragesStartAtTheFirstRecordWithEnoughCloses) {
    KLineSeries s;
    for (int i = 1; i <= 31; ++i) {
        PeriodRecord r;
        r.date = 20240100 + i;
        // The extra 7 on the last close makes its averages uneven, so that rounding up and
        // truncating would differ.
        r.open = r.high = r.low = r.close = 1000 * i + (i == 31 ? 7 : 0);
        s.records.push_back(r);
    }
    s.rebuild();
    // A 0 means that the average does not exist yet. The rows pair the last record without an
    // average with the first that has one: 3 and 4, 8 and 9, 28 and 29.
    struct Case {
        int record;
        int32_t ma5, ma10, ma30;
    };
    // The 31st close is 31007: its averages truncate (31007 + 30000 + ... ) / n.
    const Case cases[] = {
        {3, 0, 0, 0},
        {4, 3000, 0, 0},
        {8, 7000, 0, 0},
        {9, 8000, 5500, 0},
        {28, 27000, 24500, 0},
        {29, 28000, 25500, 15500},
        {30, 29001, 26500, 16500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        const DisplayRecord& d = s.display[std::size_t(c.record)];
        EXPECT_EQ(d.ma5, c.ma5);
        EXPECT_EQ(d.ma10, c.ma10);
        EXPECT_EQ(d.ma30, c.ma30);
    }
}

TEST(KLineIndicators, RangesOfAWindowStartEmpty) {
    // A falling series: every MACD value after the first is negative, and so is the
    // window's maximum.
    KLineSeries s;
    for (int i = 0; i < 20; ++i) {
        PeriodRecord r;
        r.date = 20240101 + i;
        r.open = r.high = 20000 - 500 * i + 500;
        r.close = r.low = 20000 - 500 * i;
        r.volume = 100 * (i + 1);
        s.records.push_back(r);
    }
    s.rebuild();
    // Both ends of the window are included. A maximum that started at 0 instead of empty would
    // stay 0 over these negative values.
    ValueRange macd = s.indicatorRange(Indicator::Macd, 5, 19);
    // The scan starts from a real value for the same reason.
    float highest = s.macd[5][0];
    for (std::size_t i = 5; i < 20; ++i)
        for (float v : s.macd[i]) highest = std::max(highest, v);
    EXPECT_LT(macd.max, 0.0f);
    EXPECT_EQ(macd.max, highest);
    // Records end at 19, so this window holds none of them.
    EXPECT_TRUE(s.indicatorRange(Indicator::Macd, 30, 40).empty);
    // Prices: highs, lows, opens, closes and the averages that exist.
    ValueRange p = s.priceRange(0, 4);
    EXPECT_EQ(p.max, 20500.0f);
    // Records 0 to 3 have no 5-period average, and their stored 0 must not count as a price, or
    // the minimum would be 0 instead of record 4's low.
    EXPECT_EQ(p.min, 18000.0f);
    EXPECT_EQ(s.volumeMax(0, 4), 500);
}

}  // namespace

namespace {

// A walk of 300 periods with blank records among them.
KLineSeries walk() {
    KLineSeries s;
    // A fixed seed gives the same walk on every run.
    uint32_t seed = 7;
    int32_t close = 10000;
    for (int i = 0; i < 300; ++i) {
        // Unsigned arithmetic wraps at 32 bits by definition, which this generator relies on.
        seed = seed * 1103515245u + 12345u;
        int32_t open = close;
        // Each step lies between -300 and 300. The floor of 100 keeps lows positive, since a low
        // is at most 89 below.
        close = std::max(100, close + int32_t((seed >> 16) % 601) - 300);
        PeriodRecord r;
        // Records 50, 147 and 244 are blank: they have date 0 but keep their prices.
        r.date = i % 97 == 50 ? 0 : 20000101 + i;
        r.open = open;
        r.close = close;
        r.high = std::max(open, close) + int32_t((seed >> 8) % 90);
        r.low = std::min(open, close) - int32_t((seed >> 4) % 90);
        s.records.push_back(r);
    }
    s.rebuild();
    return s;
}

}  // namespace

// The sliding windows, looked at record by record over a long series: the averages, the
// extremes of KDJ and WR, and the rises of PSY.
TEST(KLineIndicators, WindowsOverALongSeriesMatchAScanOfEachWindow) {
    const KLineSeries s = walk();
    const auto& r = s.records;
    // K and D carry over from one record to the next, so the loop must visit the records in order,
    // starting from 50.
    float k = 50.0f, d = 50.0f;
    for (int i = 0; i < int(r.size()); ++i) {
        SCOPED_TRACE(i);
        const std::size_t at = std::size_t(i);
        auto average = [&](int n) {
            // A blank record shows no average itself, but its close still counts in the windows of
            // later records.
            if (i < n - 1 || r[at].date == 0) return int32_t(0);
            int64_t sum = 0;
            for (int j = i - n + 1; j <= i; ++j) sum += r[std::size_t(j)].close;
            return int32_t(sum / n);
        };
        EXPECT_EQ(s.display[at].ma5, average(5));
        EXPECT_EQ(s.display[at].ma10, average(10));
        EXPECT_EQ(s.display[at].ma30, average(30));
        // Near the start the window is cut short at record 0, not skipped. The starting values lie
        // outside every price of the walk, so the first record replaces both.
        auto extremes = [&](int n, int64_t& high, int64_t& low) {
            high = 0;
            low = 99999999;
            for (int j = std::max(0, i - n + 1); j <= i; ++j) {
                high = std::max<int64_t>(high, r[std::size_t(j)].high);
                low = std::min<int64_t>(low, r[std::size_t(j)].low);
            }
        };
        int64_t h9, l9, h14, l14;
        extremes(9, h9, l9);
        extremes(14, h14, l14);
        const int64_t c = r[at].close;
        if (i > 0) {
            // The percentage is worked out in double and narrowed before it joins K, and the third
            // is a float factor, not a division. The exact comparison below depends on both.
            k = h9 == l9
                    ? 50.0f
                    : (2.0f * k + float(double(c - l9) * 100.0 / double(h9 - l9))) * 0.33333334f;
            // D takes in the K just computed, not the previous one.
            d = (2.0f * d + k) * 0.33333334f;
        }
        EXPECT_EQ(s.kdj[at][0], k);
        EXPECT_EQ(s.kdj[at][1], d);
        // Record 0 is 0 by rule, even when its high and low differ.
        float wr = i == 0 || h14 == l14
                       ? 0.0f
                       : float(double(h14 - c) * 100.0 / double(h14 - l14) * 100.0);
        EXPECT_EQ(s.wr[at], wr);
        int rises = 0;
        // Twelve closes are each compared with the one before, so the scan starts no earlier than
        // record 1.
        for (int j = std::max(1, i - 11); j <= i; ++j)
            rises += r[std::size_t(j)].close > r[std::size_t(j) - 1].close;
        // The first full window ends at record 12. The division is in integers: 8 rises give 80000
        // / 12 = 6666.
        EXPECT_EQ(s.psy[at], i < 12 ? 0.0f : float(rises * 10000 / 12));
    }
}

// Level highs and lows with closes that move: the averages move, so prices are shown.
TEST(KLineIndicators, LevelHighsAndLowsWithMovingAveragesAreNotFlat) {
    KLineSeries s;
    for (int i = 0; i < 12; ++i) {
        PeriodRecord r;
        r.date = 20240101 + i;
        r.open = r.high = r.low = 10000;
        r.close = 10000 + 100 * i;
        r.volume = 10;
        s.records.push_back(r);
    }
    s.rebuild();
    // Judged by highs and lows alone the list would be flat and this price cleared to 0. The
    // average at record 11 is that of 10700 to 11100.
    EXPECT_EQ(s.display[11].high, 10000);
    EXPECT_EQ(s.display[11].ma5, 10900);
}

// Highs below their lows (as a server may send) with averages between them: the highest
// of highs and averages equals the lowest of lows and averages, so the list is flat.
TEST(KLineIndicators, CrossedHighsAndLowsAroundLevelAveragesAreFlat) {
    KLineSeries s;
    // Five records are needed for the average of 10000 to exist. Then max(9000, 10000) equals
    // min(11000, 10000).
    for (int i = 0; i < 6; ++i) {
        PeriodRecord r;
        r.date = 20240101 + i;
        r.open = r.close = 10000;
        r.high = 9000;
        r.low = 11000;
        r.volume = 10;
        s.records.push_back(r);
    }
    s.rebuild();
    EXPECT_EQ(s.display[5].high, 0);
    EXPECT_EQ(s.display[5].ma5, 0);
    EXPECT_EQ(s.display[5].volume, 10);
}
