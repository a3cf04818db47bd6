// The candlestick chart's data: the period packet and its checks, the merge of pages into
// the held records, the window after a merge, paging back, time marks and the requests of
// the first showing.
#include <gtest/gtest.h>

#include "charts/ChartFixture.h"
#include "charts/KLine.h"
#include "charts/KLineHandlers.h"

using namespace charttest;

namespace {

std::vector<int32_t> datesOf(const KLine& chart) {
    std::vector<int32_t> out;
    for (const PeriodRecord& r : chart.getSeries().records) out.push_back(r.date);
    return out;
}

bool take(KLine& chart, const std::vector<Period>& records, std::size_t extra = 0) {
    std::vector<uint8_t> b = periodBlock(records);
    b.resize(b.size() + extra);
    return chart.takeKLineData(b.data(), b.size());
}

struct ShownKLine : ::testing::Test {
    ShownKLine() {
        chart = form.add(new KLine());
        chart->dataUrl = u"/k?code=600000";
        chart->markUrl = u"/marks";
        chart->navigator = &navigation;
        chart->browser = &events;
        chart->dataHandler = std::make_shared<KLineDataHandler>(chart);
        chart->markHandler = std::make_shared<KLineMarkHandler>(chart);
    }
    ChartForm form;
    Navigation navigation;
    Events events;
    KLine* chart;
};

TEST(KLineData, TakesOnlyWholeBlocks) {
    struct Case {
        const char* what;
        std::size_t extra;
        bool taken;
    };
    for (const Case& c : {Case{"exact", 0, true}, Case{"one byte more", 1, false}}) {
        SCOPED_TRACE(c.what);
        KLine chart;
        EXPECT_EQ(take(chart, days(3), c.extra), c.taken);
        EXPECT_EQ(chart.heldCount(), c.taken ? 3 : 0);
        EXPECT_EQ(chart.dataValid, c.taken);
    }
    KLine chart;
    ASSERT_TRUE(take(chart, days(3)));
    uint8_t shortBlock[19] = {};
    EXPECT_FALSE(chart.takeKLineData(shortBlock, sizeof shortBlock));
    EXPECT_FALSE(chart.takeKLineData(nullptr, 0));
    EXPECT_EQ(chart.heldCount(), 3);  // what it held stays; the panel values go
    EXPECT_FALSE(chart.dataValid);
    // The handler drops packets of another type and short ones.
    KLineDataHandler handler(&chart);
    std::vector<uint8_t> other = periodPacket(days(5, 20240201));
    other[0] = 0;
    handler.handle(block(other), other.size());
    handler.handle(block({1, 2, 3}), 3);
    EXPECT_EQ(chart.heldCount(), 3);
    std::vector<uint8_t> packet = periodPacket(days(5, 20240201));
    handler.handle(block(packet), packet.size());
    EXPECT_EQ(chart.heldCount(), 8);
}

TEST(KLineData, RecordsKeepTheirChangeAndPreviousClose) {
    KLine chart;
    std::vector<Period> p = {{20240101, 10000, 10600, 9900, 10523, 0, -5},
                             {20240102, 10500, 10600, 10000, 10000},
                             {20240103, 0, 0, 0, 0},
                             {20240104, 100, 120, 90, 110}};
    ASSERT_TRUE(take(chart, p));
    const auto& r = chart.getSeries().records;
    EXPECT_EQ(r[0].change, 523);  // against its own open
    EXPECT_EQ(r[0].previousClose, 10523);
    EXPECT_EQ(r[0].volume, 0);     // a negative volume counts as none
    EXPECT_EQ(r[1].change, -497);  // (10000 - 10523) / 10523, rounded away from zero
    EXPECT_EQ(r[1].previousClose, 10523);
    EXPECT_EQ(r[3].change, 0);  // against a close of 0
    EXPECT_EQ(r[3].previousClose, 0);
}

TEST(KLineData, MergesPagesByDate) {
    struct Case {
        const char* what;
        int32_t heldFirst, heldCount, blockFirst, blockCount;
        int32_t resultFirst, resultLast;
        int resultCount;
    };
    const Case cases[] = {
        {"newer periods follow", 20240101, 10, 20240111, 5, 20240101, 20240115, 15},
        {"older periods go in front", 20240111, 10, 20240101, 5, 20240101, 20240120, 15},
        {"the newest page overlaps the end", 20240101, 10, 20240108, 5, 20240101, 20240112, 12},
        {"an older page overlaps the start", 20240106, 10, 20240101, 8, 20240101, 20240115, 15},
        {"the same page again", 20240101, 10, 20240101, 10, 20240101, 20240110, 10},
        {"an empty block", 20240101, 10, 0, 0, 20240101, 20240110, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KLine chart;
        ASSERT_TRUE(take(chart, days(c.heldCount, c.heldFirst)));
        ASSERT_TRUE(take(chart, days(c.blockCount, c.blockFirst)));
        std::vector<int32_t> d = datesOf(chart);
        ASSERT_EQ(int(d.size()), c.resultCount);
        EXPECT_EQ(d.front(), c.resultFirst);
        EXPECT_EQ(d.back(), c.resultLast);
        EXPECT_TRUE(std::is_sorted(d.begin(), d.end()));
    }
}

TEST_F(ShownKLine, FirstShowingForwardsThePagedAddressAndAsksForMarksOfPeriod16) {
    chart->period = 16;
    form.show();
    EXPECT_EQ(events.names, std::vector<std::string>{"forward(/k?begin=0&code=600000)"});
    EXPECT_EQ(navigation.requests, std::vector<std::string>{"/marks 0 0"});
    EXPECT_TRUE(dataChannelMap().contains(KLine::kDataChannel));
    EXPECT_TRUE(dataChannelMap().contains(KLine::kMarkChannel));
    // Another page, then this one again (going back): the handlers go and come back, no
    // second request.
    Form other(u"other", new Style());
    form.env.show(&other);
    EXPECT_FALSE(dataChannelMap().contains(KLine::kDataChannel));
    form.show();
    EXPECT_EQ(events.names.size(), 1u);
    EXPECT_EQ(navigation.requests.size(), 1u);
    EXPECT_TRUE(dataChannelMap().contains(KLine::kDataChannel));
}

TEST_F(ShownKLine, NoRequestWithSendreqFalseAndNoMarksOfOtherPeriods) {
    chart->sendRequest = false;
    chart->dataUrl = u"/k";
    form.show();
    EXPECT_TRUE(events.names.empty());
    EXPECT_TRUE(navigation.requests.empty());
    EXPECT_EQ(chart->pagedUrl(), u"/k?begin=0");
}

TEST_F(ShownKLine, PagesBackWhileTheLastPageWasFull) {
    form.show();
    events.names.clear();
    ASSERT_TRUE(take(*chart, days(60, 20240301)));
    EXPECT_TRUE(chart->hasMorePages);
    form.repaint();
    const int last = chart->lastVisible;
    EXPECT_EQ(last, 59);
    EXPECT_EQ(chart->cursor, 59);
    // Left to the oldest period held, then once more: the page before it is asked for.
    chart->navigate(VK_LEFT, 1);
    chart->navigate(VK_LEFT, 100);
    EXPECT_EQ(chart->cursor, 0);
    EXPECT_TRUE(events.names.empty());
    chart->navigate(VK_LEFT, 1);
    EXPECT_EQ(events.names, std::vector<std::string>{"forward(/k?begin=60&code=600000)"});
    EXPECT_EQ(chart->cursor, 0);
    // The older page goes in front; the window keeps its records and the cursor takes the
    // step left onto the newest period of the new page.
    const int firstBefore = chart->firstVisible;
    ASSERT_TRUE(take(*chart, days(60, 20240101)));
    EXPECT_EQ(chart->heldCount(), 120);
    EXPECT_EQ(chart->firstVisible, firstBefore + 59);
    EXPECT_EQ(chart->cursor, 59);
    EXPECT_EQ(chart->getSeries().records[59].date, 20240160);
    // A short page: no more pages, and left at the oldest period asks for nothing.
    ASSERT_TRUE(take(*chart, days(17, 20231201)));
    EXPECT_FALSE(chart->hasMorePages);
    chart->navigate(VK_LEFT, 1000);
    chart->navigate(VK_LEFT, 1);
    EXPECT_EQ(chart->cursor, 0);
    EXPECT_EQ(events.names.size(), 1u);
}

TEST_F(ShownKLine, TheHeldPeriodsStayAtTheirBoundAndTheNewestAreKept) {
    constexpr int kBound = 2400;  // forty pages of 60
    form.show();
    // The newest page, then 2,000 pushes of 300 older periods each.
    ASSERT_TRUE(take(*chart, days(60, 30000000)));
    for (int k = 1; k <= 2000; ++k) ASSERT_TRUE(take(*chart, days(300, 30000000 - 300 * k)));
    ASSERT_EQ(chart->heldCount(), kBound);
    std::vector<int32_t> d = datesOf(*chart);
    EXPECT_EQ(d.back(), 30000059);  // the newest page stays
    EXPECT_EQ(d.front(), 30000060 - kBound);
    EXPECT_TRUE(std::is_sorted(d.begin(), d.end()));
    // The screen still paints the chart: the keys move its cursor line.
    form.key(VK_LEFT);
    const int shown = chart->cursor;
    form.key(VK_LEFT);
    EXPECT_EQ(chart->cursor, shown - 1);
    const int x = chart->pricePane.left + 1 + (chart->cursor - chart->firstVisible) * 4 + 1;
    EXPECT_EQ(form.pixel(x, chart->pricePane.top + 2), chartcolour::kGrey);
    // Left past the oldest period asks for no page the list could not keep.
    events.names.clear();
    chart->navigate(VK_LEFT, 100000);
    chart->navigate(VK_LEFT, 1);
    EXPECT_EQ(chart->cursor, 0);
    EXPECT_TRUE(events.names.empty());
    // Newer periods at the bound push the oldest out; the window keeps its periods.
    chart->cursor = 100;
    const int32_t under = d[100];
    ASSERT_TRUE(take(*chart, days(60, 30000060)));
    EXPECT_EQ(chart->heldCount(), kBound);
    EXPECT_EQ(datesOf(*chart).back(), 30000119);
    EXPECT_EQ(datesOf(*chart)[std::size_t(chart->cursor)], under);
}

TEST(KLineData, TimeMarksPointAtTheirRecords) {
    KLine chart;
    std::vector<uint8_t> marks = markList({20240103, 20240105, 20240105, 20990101});
    // Before the data: kept, matched when the periods come.
    ASSERT_TRUE(chart.takeMarkList(marks.data(), marks.size()));
    ASSERT_TRUE(take(chart, days(10)));
    EXPECT_EQ(chart.markKind(2), -1);  // one mark
    EXPECT_EQ(chart.markKind(4), 2);   // two marks on the same date
    EXPECT_EQ(chart.markKind(5), -1);
    // A list whose length does not match its count, or of another type, is refused.
    std::vector<uint8_t> longer = marks;
    longer.push_back(0);
    EXPECT_FALSE(chart.takeMarkList(longer.data(), longer.size()));
    std::vector<uint8_t> other = marks;
    other[0] = 0;
    EXPECT_FALSE(chart.takeMarkList(other.data(), other.size()));
    EXPECT_FALSE(chart.takeMarkList(marks.data(), 13));
    EXPECT_EQ(chart.markKind(4), 2);
}

TEST(KLineData, PagedAddressKeepsTheQuery) {
    KLine chart;
    struct Case {
        const char16_t *url, *paged;
    };
    for (const Case& c : {Case{u"/k", u"/k?begin=0"}, Case{u"/k?a=1&b=2", u"/k?begin=0&a=1&b=2"},
                          Case{u"/k?", u"/k?begin=0&"}}) {
        chart.dataUrl = c.url;
        EXPECT_EQ(chart.pagedUrl(), c.paged);
    }
}

}  // namespace
