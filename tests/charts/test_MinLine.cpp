// The intraday chart on a shown form: its requests and timed refresh, the cursor by keys
// and the stylus, the article links of time marks, and what a cursor move repaints.
#include <gtest/gtest.h>

#include "charts/ChartFixture.h"
#include "charts/MinLine.h"
#include "charts/MinuteDataHandler.h"
#include "ui/Display.h"

using namespace charttest;

namespace {

// The constructor wires the chart but does not show the form, so each test calls form.show()
// itself and can observe what the first showing requests.
struct ShownMinLine : ::testing::Test {
    ShownMinLine() {
        chart = form.add(new MinLine());
        chart->dataUrl = u"/min";
        chart->markUrl = u"/marks";
        chart->articleUrl = u"/news.qdml";
        chart->navigator = &navigation;
        chart->browser = &events;
        chart->dataHandler = std::make_shared<MinuteDataHandler>(chart);
        chart->markHandler = std::make_shared<MinuteMarkHandler>(chart);
        chart->setDataSource(u"oldminline");
    }
    // Each call sends the day from its first minute, not just the new minutes. Prices cycle
    // through 10000 to 10060, and the two sessions of 120 minutes add up to 240 slots.
    void deliver(int minutes) {
        std::vector<Minute> m;
        for (int i = 0; i < minutes; ++i) m.push_back({10000 + 10 * (i % 7), 100 * (i + 1)});
        std::vector<uint8_t> p =
            minutePacket(1310, 10000, stockModel(0x1101, m, false, minutes - 1, {{104, 1}}),
                         {{570, 690}, {780, 900}});
        // The packet goes straight to the handler, as the answer to a request would.
        chart->dataHandler->handle(block(p), p.size());
    }
    ChartForm form;
    Navigation navigation;
    Events events;
    MinLine* chart;
};

TEST_F(ShownMinLine, FirstShowingAsksForDataAndMarksOnce) {
    form.show();
    EXPECT_EQ(navigation.requests, (std::vector<std::string>{"/min 1 1", "/marks 0 0"}));
    EXPECT_TRUE(dataChannelMap().contains(MinLine::kDataChannel));
    EXPECT_TRUE(dataChannelMap().contains(MinLine::kMarkChannel));
    Form other(u"other", new Style());
    // Showing another form takes the chart's channels out of the map. Coming back must not repeat
    // the two requests.
    form.env.show(&other);
    EXPECT_FALSE(dataChannelMap().contains(MinLine::kDataChannel));
    form.show();
    EXPECT_EQ(navigation.requests.size(), 2u);
}

TEST_F(ShownMinLine, TheTimedRefreshAsksAgainOnlyAfterAnAnswer) {
    chart->refreshInterval = 5;
    form.show();
    // Drops the first showing's requests, so that only the refreshes are counted.
    navigation.requests.clear();
    EXPECT_EQ(chart->tick(), 0);  // no model yet: nothing to refresh
    deliver(10);
    int asked = 0;
    for (int t = 0; t < 51; ++t) chart->tick();
    asked = int(navigation.requests.size());
    EXPECT_EQ(asked, 2);  // after 50 ticks of 100 ms: the data and the marks
    // This is four intervals long, so a timer that did not wait for the answer would have asked
    // again.
    for (int t = 0; t < 200; ++t) chart->tick();
    EXPECT_EQ(int(navigation.requests.size()), asked);  // no answer came meanwhile
    deliver(11);
    navigation.refreshMode = 0;  // a refresh mode below the chart's minimum
    for (int t = 0; t < 51; ++t) chart->tick();
    EXPECT_EQ(int(navigation.requests.size()), asked);
    // Raising the mode is enough to resume: the answer delivered above still counts, and no new
    // one is needed.
    navigation.refreshMode = 1;
    for (int t = 0; t < 51; ++t) chart->tick();
    EXPECT_EQ(navigation.requests.back(), "/marks 0 0");
    EXPECT_EQ(int(navigation.requests.size()), asked + 2);
}

TEST_F(ShownMinLine, KeysMoveTheCursorRoundTheDay) {
    form.show();
    deliver(100);
    EXPECT_EQ(chart->cursor, 99);  // the first data put it on the last minute
    struct Case {
        int key, repeats;
        bool hiddenBefore;
        int from, to;
    };
    // A key on a hidden cursor shows it on the last minute without stepping from 50. Otherwise a
    // press moves by 1 and wraps at both ends, and each auto-repeat moves by 32: 40 - 1 - 32 = 7
    // and 0 + 1 + 2 * 32 = 65.
    const Case cases[] = {
        {VK_LEFT, 0, true, 50, 99},  {VK_RIGHT, 0, true, 50, 99}, {VK_LEFT, 0, false, 0, 99},
        {VK_RIGHT, 0, false, 99, 0}, {VK_DOWN, 0, false, 10, 9},  {VK_UP, 0, false, 10, 11},
        {VK_LEFT, 1, false, 40, 7},  {VK_RIGHT, 2, false, 0, 65},
    };
    for (const Case& c : cases) {
        chart->cursorShown = !c.hiddenBefore;
        chart->cursor = c.from;
        form.key(c.key, c.repeats);
        EXPECT_TRUE(chart->cursorShown);
        EXPECT_EQ(chart->cursor, c.to) << c.key << " from " << c.from;
    }
    // A later packet keeps the cursor where the user put it.
    deliver(120);
    // 65 is where the last case left it; only the first data moves the cursor to the newest
    // minute.
    EXPECT_EQ(chart->cursor, 65);
    EXPECT_EQ(chart->minuteCount, 120);
}

TEST_F(ShownMinLine, MinutesBeyondTheTradingDayStayOutOfThePlot) {
    form.show();
    deliver(300);  // the session table holds 240 minutes
    // Both ends of the day are plotted, so there is one more point than slots, and the last index
    // equals sessionSlots.
    EXPECT_EQ(chart->minuteCount, chart->sessionSlots + 1);
    EXPECT_EQ(chart->cursor, chart->sessionSlots);
}

TEST_F(ShownMinLine, ACursorMoveRepaintsTheChartAloneFromItsPicture) {
    form.show();
    deliver(100);
    // The picture has to be drawn before the counters are read, or the first key could add a
    // drawing of its own.
    form.repaint();
    const int drawings = chart->getFullDrawings();
    const int screens = form.env.display.getScreenPaints();
    form.key(VK_LEFT);
    // The first key only showed the cursor at 99; this one moves it.
    form.key(VK_LEFT);
    EXPECT_EQ(chart->cursor, 98);
    EXPECT_EQ(chart->getFullDrawings(), drawings);
    EXPECT_EQ(form.env.display.getScreenPaints(), screens);
    // The grey cursor line moved with it.
    auto lineAt = [&](int minute) {
        const plat::Rect& p = chart->priceRect;
        // Minute 0 falls on the left edge and sessionSlots on width - 2. Single pixels are tested,
        // so the integer division must round as the chart does.
        int x = minute * (p.width() - 2) / chart->sessionSlots + p.left;
        return form.pixel(x, p.top + 3) == chartcolour::kGrey;
    };
    EXPECT_TRUE(lineAt(98));
    EXPECT_FALSE(lineAt(99));
    // New minutes draw the picture again.
    deliver(101);
    EXPECT_EQ(chart->getFullDrawings(), drawings + 1);
}

TEST_F(ShownMinLine, TheStylusPlacesTheCursorAndAMarkOpensItsArticle) {
    form.show();
    deliver(100);
    // Both times fall in minute 35: 10:05 is minute 605 of the day, and the session starts at 570.
    // One tap therefore opens both.
    std::vector<uint8_t> marks = markList({100500, 100530});
    chart->markHandler->handle(block(marks), marks.size());
    form.repaint();
    const plat::Rect& p = chart->priceRect;
    auto x = [&](int minute) { return minute * (p.width() - 2) / chart->sessionSlots + p.left; };
    // x() rounds down, so its pixel may belong to the minute before; one pixel to the right avoids
    // that.
    form.tap(x(20) + 1, (p.top + p.bottom) / 2);
    EXPECT_TRUE(chart->cursorShown);
    EXPECT_EQ(chart->cursor, 20);
    form.tap(x(230), (p.top + p.bottom) / 2);  // beyond the minutes: the last one
    EXPECT_EQ(chart->cursor, 99);
    // Without a mark row the taps below would test nothing, so the test stops here.
    ASSERT_GT(chart->markRowY, 0);
    events.names.clear();
    form.tap(x(60), chart->markRowY);  // no mark there
    EXPECT_TRUE(events.names.empty());
    form.tap(x(35), chart->markRowY);
    EXPECT_EQ(events.names, std::vector<std::string>{"forward(/news.qdml?time=100500,100530)"});
}

TEST(MinLine, BuildsMarkAddressesAroundQueryAndFragment) {
    struct Case {
        const char16_t *article, *text, *url;
    };
    // The time joins with & when the address already has a query and with ? otherwise, and goes
    // before any fragment. An empty text gives no address at all.
    const Case cases[] = {
        {u"/a.qdml", u"93512", u"/a.qdml?time=93512"},
        {u"/a?id=3#top", u"100500,100530", u"/a?id=3&time=100500,100530#top"},
        {u"/a#x", u"1", u"/a?time=1#x"},
        {u"/a", u"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(Chart::articleLink(c.article, c.text), c.url);
}

}  // namespace
