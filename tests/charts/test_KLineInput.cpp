// The candlestick chart as a user drives it: the cursor and the window by keys, zoom, the
// indicator by the action key and the stylus, the button bar; and what a cursor move costs
// (the cached picture is copied, not drawn again).
#include <gtest/gtest.h>

#include "charts/ChartFixture.h"
#include "charts/KLine.h"
#include "ui/Screen.h"

using namespace charttest;

namespace {

struct KLineInput : ::testing::Test {
    KLineInput() {
        chart = form.add(new KLine());
        chart->browser = &events;
        chart->dataUrl = u"/k";
        form.show();
        std::vector<uint8_t> b = periodBlock(days(100));
        chart->takeKLineData(b.data(), b.size());
        form.repaint();
        events.names.clear();  // the first showing's request
    }
    // The screen point of a button of the bar (0 zoom in .. 5 last).
    plat::Point button(int i) const {
        const plat::Rect& r = chart->barRect;
        return {r.left + Chart::px(2) + i * (chart->buttonWidth + Chart::px(1)) +
                    chart->buttonWidth / 2,
                (r.top + r.bottom) / 2};
    }
    void press(plat::Point p) {
        form.form->pointerPressed(p.x, p.y);
        form.form->pointerReleased(p.x, p.y);
        form.repaint();
    }
    ChartForm form;
    Events events;
    KLine* chart;
};

TEST_F(KLineInput, TheFirstLayoutShowsTheNewestPeriodsWithTheCursorOnTheLast) {
    const int c = (chart->pricePane.width() - 2) / 4;
    EXPECT_EQ(chart->candleWidth, 3);
    EXPECT_EQ(chart->lastVisible, 99);
    EXPECT_EQ(chart->firstVisible, 100 - c);
    EXPECT_EQ(chart->cursor, 99);
    EXPECT_FALSE(chart->cursorShown);
}

TEST_F(KLineInput, KeysMoveTheCursorAndTheWindowInsideTheRecords) {
    form.key(VK_LEFT);  // the first key only shows the cursor where it is
    EXPECT_TRUE(chart->cursorShown);
    EXPECT_EQ(chart->cursor, 99);
    form.key(VK_LEFT, 2);  // a press and two auto-repeats of 8
    EXPECT_EQ(chart->cursor, 82);
    const int first = chart->firstVisible;
    for (int i = 0; i < 3; ++i) form.key(VK_LEFT, 10);
    EXPECT_EQ(chart->cursor, 0);  // the oldest period is reached
    EXPECT_EQ(chart->firstVisible, 0);
    EXPECT_LT(chart->firstVisible, first);
    form.key(VK_RIGHT, 20);
    EXPECT_EQ(chart->cursor, 99);  // a long step stops at the newest period
    EXPECT_EQ(chart->lastVisible, 99);
    EXPECT_EQ(chart->lastVisible - chart->firstVisible + 1, (chart->pricePane.width() - 2) / 4);
}

TEST_F(KLineInput, UpAndDownZoomBetweenTheNarrowestAndWidestCandles) {
    const int widths[] = {5, 7, 7};
    for (int w : widths) {
        form.key(VK_UP);
        EXPECT_EQ(chart->candleWidth, w);
        EXPECT_EQ(chart->lastVisible - chart->firstVisible + 1,
                  (chart->pricePane.width() - 2) / (w + 1));
    }
    for (int w : {5, 3, 1, 1}) {
        form.key(VK_DOWN);
        EXPECT_EQ(chart->candleWidth, w);
    }
    EXPECT_GE(chart->firstVisible, 0);
    EXPECT_LE(chart->lastVisible, 99);
}

TEST_F(KLineInput, TheIndicatorCyclesByTheActionKeyTheStylusAndTheAction) {
    const char* names[] = {"RSI", "WR", "KDJ", "PSY", "MACD"};
    for (const char* name : names) {
        form.key(VK_RETURN);
        EXPECT_NE(plat::toUtf8(chart->dumpText()).find(std::string("indicator=") + name + " "),
                  std::string::npos);
    }
    const plat::Rect& pane = chart->indicatorPane;
    press({(pane.left + pane.right) / 2, (pane.top + pane.bottom) / 2});
    EXPECT_EQ(chart->indicator, 1);
    chart->setIndicator(5);  // "BOLL" shows the MACD pane
    EXPECT_EQ(chart->indicator, 0);
    chart->setIndicator(3);
    EXPECT_EQ(chart->indicator, 3);
}

TEST_F(KLineInput, TheButtonBarZoomsStepsAndJumps) {
    press(button(2));  // first: a hidden cursor is only shown
    EXPECT_TRUE(chart->cursorShown);
    EXPECT_EQ(chart->cursor, 99);
    press(button(2));
    EXPECT_EQ(chart->cursor, 0);
    EXPECT_EQ(chart->firstVisible, 0);
    press(button(4));
    EXPECT_EQ(chart->cursor, 1);
    press(button(3));
    EXPECT_TRUE(events.names.empty());
    press(button(3));  // left at the oldest period: the page before it (100 >= 60 a page)
    EXPECT_EQ(chart->cursor, 0);
    EXPECT_EQ(events.names, std::vector<std::string>{"forward(/k?begin=100)"});
    press(button(5));
    EXPECT_EQ(chart->cursor, 99);
    EXPECT_EQ(chart->lastVisible, 99);
    press(button(0));
    EXPECT_EQ(chart->candleWidth, 5);
    press(button(1));
    EXPECT_EQ(chart->candleWidth, 3);
}

TEST_F(KLineInput, TheStylusPutsTheCursorOnThePeriodUnderIt) {
    const plat::Rect& p = chart->pricePane;
    press({p.left + 1 + 10 * 4 + 1, (p.top + p.bottom) / 2});
    EXPECT_TRUE(chart->cursorShown);
    EXPECT_EQ(chart->cursor, chart->firstVisible + 10);
}

TEST_F(KLineInput, ACursorMoveCopiesThePictureAndAnIndicatorDrawsOnlyItsPane) {
    form.key(VK_LEFT);
    const int drawings = chart->getFullDrawings(), panes = chart->indicatorDrawings;
    const int first = chart->firstVisible;
    form.key(VK_LEFT);
    form.key(VK_LEFT, 1);
    ASSERT_EQ(chart->firstVisible, first);
    EXPECT_EQ(chart->getFullDrawings(), drawings);
    form.key(VK_RETURN);
    form.repaint();
    EXPECT_EQ(chart->getFullDrawings(), drawings);
    EXPECT_EQ(chart->indicatorDrawings, panes + 1);
    // Scrolling the window by one period draws the picture again.
    chart->cursor = chart->firstVisible;
    form.key(VK_LEFT);
    EXPECT_EQ(chart->firstVisible, first - 1);
    EXPECT_EQ(chart->getFullDrawings(), drawings + 1);
}

TEST_F(KLineInput, TheCursorLineFollowsTheCursorOnTheScreen) {
    form.key(VK_LEFT);
    auto lineAt = [&](int record) {
        int x = chart->pricePane.left + 1 + (record - chart->firstVisible) * 4 + 1;
        return form.pixel(x, chart->pricePane.top + 2) == chartcolour::kGrey;
    };
    EXPECT_TRUE(lineAt(99));
    form.key(VK_LEFT);
    EXPECT_TRUE(lineAt(98));
    EXPECT_FALSE(lineAt(99));
}

}  // namespace
