// The fund model and chart: the packet's checks, growth against the first non-zero value
// (also at index scale), the texts and date labels; the chart's cursor, modes, scale and
// x axis as packets come.
#include <gtest/gtest.h>

#include "charts/ChartFixture.h"
#include "charts/FundDataHandler.h"
#include "charts/FundLine.h"

using namespace charttest;

namespace {

// Keeps the kind of each notification in order, so a test can check both that one came and that a
// refused packet sent none.
struct Heard : DataModelListener {
    void dataChanged(DataModel*, int kind) override { kinds.push_back(kind); }
    std::vector<int> kinds;
};

// By default the net value starts at 10000 and grows by 100 a record, the cumulative value stays
// 5000 above it, and the comparison starts at 30000 and grows by 300. Dates just count up, so long
// runs pass the end of the month.
std::vector<FundDay> fundDays(int n, int32_t nav = 10000, int32_t step = 100) {
    std::vector<FundDay> out;
    for (int i = 0; i < n; ++i)
        out.push_back({20240101 + i, nav + step * i, nav + 5000 + step * i, 30000 + 300 * i});
    return out;
}

TEST(FundDataModel, TakesOnlyAWholePacketAndTellsOnlyThen) {
    FundDataModel m;
    Heard heard;
    m.addListener(&heard);
    std::vector<uint8_t> noRecords = fundPacket({}, 0);
    ASSERT_EQ(noRecords.size(), 121u);
    std::vector<uint8_t> three = fundPacket(fundDays(3));
    // Three records of 16 bytes after the 121-byte header make 169 bytes; this one has 168, so its
    // last record is incomplete.
    std::vector<uint8_t> cut(three.begin(), three.end() - 1);
    std::vector<uint8_t> negative = fundPacket(fundDays(3), -3);
    // Refused in turn: a count of zero, a record cut short, a negative count over real records,
    // and a block one byte shorter than the header.
    for (const auto& bad : {noRecords, cut, negative, std::vector<uint8_t>(120)})
        EXPECT_FALSE(m.parse(bad.data(), bad.size()));
    EXPECT_FALSE(m.hasData());
    EXPECT_TRUE(heard.kinds.empty());
    three.push_back(7);  // bytes after the records are not read
    ASSERT_TRUE(m.parse(three.data(), three.size()));
    EXPECT_EQ(heard.kinds, std::vector<int>{0});
    EXPECT_EQ(m.getRecordCount(), 3);
    EXPECT_EQ(m.getFundName(), u"易方达中小盘");
    EXPECT_EQ(m.getComparisonName(), u"沪深300");
    EXPECT_EQ(m.getStatusText(), u"开放申购");
    EXPECT_EQ(m.getLatestNav(), 26753);
    EXPECT_EQ(m.getNavDate(), 20240304);
    // An index one past the last record answers 0 instead of reading beyond the data.
    EXPECT_EQ(m.getNav(3), 0);
    // A refused packet keeps what the model had.
    EXPECT_FALSE(m.parse(cut.data(), cut.size()));
    EXPECT_EQ(m.getRecordCount(), 3);
}

TEST(FundDataModel, GrowthCountsFromTheFirstNonZeroValue) {
    FundDataModel m;
    std::vector<FundDay> d = {{20240101, 0, 0, 0},
                              {20240102, 0, 0, 30000},
                              {20240103, 20000, 21000, 33000},
                              {20240104, 22000, 23000, 29700}};
    std::vector<uint8_t> p = fundPacket(d);
    ASSERT_TRUE(m.parse(p.data(), p.size()));
    // In units of 0.01 %. Each series has its own base: the net value's is 20000 at record 2, so
    // 22000 gives 2000 x 10000 / 20000 = 1000. The comparison's is 30000 at record 1, so 29700
    // gives -100. Records before the base count as 0.
    const int navGrowth[] = {0, 0, 0, 1000}, comparisonGrowth[] = {0, 0, 1000, -100};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m.getNavGrowth(i), navGrowth[i]) << i;
        EXPECT_EQ(m.getComparisonGrowth(i), comparisonGrowth[i]) << i;
    }
    EXPECT_EQ(m.extremes().maxNavGrowth, 1000);
    EXPECT_EQ(m.extremes().minComparisonGrowth, -100);
    EXPECT_EQ(m.getDateLabel(0), u"20240101");
    EXPECT_EQ(m.getDateLabel(1), u"20240102");  // record (1 x 3) / 2
    EXPECT_EQ(m.getDateLabel(2), u"20240104");
    // A series at index scale: 10 % above a base of 300 million does not overflow.
    std::vector<uint8_t> large = fundPacket({{1, 300000000, 1, 300000000}, {2, 330000000, 1, 1}});
    ASSERT_TRUE(m.parse(large.data(), large.size()));
    EXPECT_EQ(m.getNavGrowth(1), 1000);
    // (1 - 300000000) x 10000 / 300000000 is just above -10000, and the fraction is cut off
    // towards zero.
    EXPECT_EQ(m.getComparisonGrowth(1), -9999);
}

TEST(FundDataModel, NamesOfTheirWholeFieldAreReadInFull) {
    FundDataModel m;
    // Sixteen letters fill the 16-byte name field and leave no room for a closing zero, so the
    // name has to end at the field's width.
    std::vector<uint8_t> p = fundPacket(fundDays(2), kRecordCount, "ABCDEFGHIJKLMNOP");
    ASSERT_TRUE(m.parse(p.data(), p.size()));
    EXPECT_EQ(m.getFundName(), u"ABCDEFGHIJKLMNOP");
}

// A fund chart on a shown form. The address, the listeners and the handler are set before show(),
// because the showing itself sends the request and registers the data channel.
struct ShownFund : ::testing::Test {
    ShownFund() {
        chart = form.add(new FundLine());
        chart->dataUrl = u"/fund";
        chart->browser = &events;
        chart->navigator = &navigation;
        chart->dataHandler = std::make_shared<FundDataHandler>(chart);
        form.show();
    }
    // Passes the packet through the handler, then repaints, so that a test reads the chart's state
    // after it has been drawn.
    void deliver(const std::vector<uint8_t>& p) {
        chart->dataHandler->handle(block(p), p.size());
        form.repaint();
    }
    ChartForm form;
    Events events;
    Navigation navigation;
    FundLine* chart;
};

TEST_F(ShownFund, AsksForItsDataByAForwardEvent) {
    // The request goes to the browser as an event; the navigator, though set, is not asked.
    EXPECT_EQ(events.names, std::vector<std::string>{"forward(/fund)"});
    EXPECT_TRUE(navigation.requests.empty());
    EXPECT_TRUE(dataChannelMap().contains(FundLine::kDataChannel));
}

TEST_F(ShownFund, EveryPacketSetsTheAxisAndAFailedOneChangesNothing) {
    deliver(fundPacket({}, 0));  // refused: no division by an empty axis later
    EXPECT_EQ(chart->shownCount, 0);
    EXPECT_GE(chart->xSlots, 1);
    deliver(fundPacket(fundDays(10)));
    EXPECT_EQ(chart->xSlots, 10);
    // The first accepted packet puts the cursor on its last record. The longer one below leaves it
    // at 9, although its own last record is 19.
    EXPECT_EQ(chart->cursor, 9);
    deliver(fundPacket(fundDays(20)));
    EXPECT_EQ(chart->xSlots, 20);  // the curves of the longer packet stay in the plot
    EXPECT_EQ(chart->cursor, 9);
    const plat::Rect& p = chart->plotRect;
    // The x of record 19, the newest. With the axis still at 10 slots it would lie at 19/10 of the
    // width, far outside the plot.
    int lastX = p.left + (p.width() - 2) * 19 / chart->xSlots;
    EXPECT_LT(lastX, p.right);
}

TEST_F(ShownFund, KeysMoveTheCursorRoundAndSwitchTheModes) {
    std::vector<FundDay> days = fundDays(40);
    deliver(fundPacket(days));
    struct Case {
        int key, repeats;
        bool hidden;
        int from, to;
    };
    // A hidden cursor appears on the last record, 39, for either key, wherever it stood. A shown
    // one wraps from 0 to 39 and from 39 to 0. In the last case a press and one repeat from 10 run
    // past the oldest record and land on 39, not on a remainder.
    const Case cases[] = {{VK_LEFT, 0, true, 5, 39},
                          {VK_LEFT, 0, false, 0, 39},
                          {VK_RIGHT, 0, false, 39, 0},
                          {VK_RIGHT, 0, true, 5, 39},
                          {VK_LEFT, 1, false, 10, 39}};
    for (const Case& c : cases) {
        chart->cursorShown = !c.hidden;
        chart->cursor = c.from;
        form.key(c.key, c.repeats);
        EXPECT_EQ(chart->cursor, c.to) << c.key << " from " << c.from;
    }
    // The chart starts in mode 1, so three presses of up go round to 1 again. The loop for down
    // depends on that: it steps to 0, then wraps to 2, the mode the cursor check after it needs.
    for (int mode : {2, 0, 1}) {
        form.key(VK_UP);
        EXPECT_EQ(chart->fundMode, mode);
    }
    for (int mode : {0, 2}) {
        form.key(VK_DOWN);
        EXPECT_EQ(chart->fundMode, mode);
    }
    chart->cursor = 3;
    form.key(VK_LEFT);  // the panel alone has no cursor
    EXPECT_EQ(chart->cursor, 3);
}

TEST_F(ShownFund, AFlatSeriesGetsARoomAroundIt) {
    struct Case {
        int32_t value;
        int max, min;
    };
    // Equal values would leave a scale of no height. 12000 gets a fifth of itself on both sides,
    // 2400, hence 14400 and 9600; a fifth of 0 is nothing, so 0 gets a fixed 5 each way.
    for (const Case& c : {Case{12000, 14400, 9600}, Case{0, 5, -5}}) {
        std::vector<FundDay> flat(5, FundDay{20240101, c.value, c.value, c.value});
        deliver(fundPacket(flat));
        EXPECT_EQ(chart->scaleMax, c.max) << c.value;
        EXPECT_EQ(chart->scaleMin, c.min) << c.value;
    }
}

TEST_F(ShownFund, ATapOutsideThePlotChangesNothing) {
    deliver(fundPacket(fundDays(10)));
    const plat::Rect& p = chart->plotRect;
    chart->cursor = 4;
    // The plot's own top and bottom rows count as outside, while at the sides the points lie
    // beyond the edges. The cursor is set to 4 directly, which does not show it, so a tap wrongly
    // taken would change both checks.
    for (plat::Point outside : {plat::Point{p.left - 3, (p.top + p.bottom) / 2},
                                plat::Point{p.right + 1, (p.top + p.bottom) / 2},
                                plat::Point{(p.left + p.right) / 2, p.top},
                                plat::Point{(p.left + p.right) / 2, p.bottom}}) {
        form.tap(outside.x, outside.y);
        EXPECT_EQ(chart->cursor, 4);
        EXPECT_FALSE(chart->cursorShown);
    }
    // The x where record 7 of 10 is drawn, one pixel in from the plot's left edge: a tap there
    // selects that record and makes the cursor visible.
    form.tap(p.left + (p.width() - 2) * 7 / 10 + 1, (p.top + p.bottom) / 2);
    EXPECT_EQ(chart->cursor, 7);
    EXPECT_TRUE(chart->cursorShown);
}

}  // namespace
