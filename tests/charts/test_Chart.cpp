// What every chart shares: the value scale, the label texts, the grid, the display mode
// and the ticker of the timed refresh.
#include <gtest/gtest.h>

#include "charts/Chart.h"
#include "charts/ChartFixture.h"
#include "ui/AnimationTicker.h"

using namespace charttest;

namespace {

// Lets a test draw without a form: dc points at the chart's own surface, which draws on the given
// bitmap. The bitmap has to outlive the chart, and a copy of the chart would still draw through
// the first one's surface.
struct DrawnChart : Chart {
    explicit DrawnChart(plat::Bitmap* target) : surface(target) { dc = &surface; }
    plat::Dc surface;
};

TEST(Chart, ValueToYMapsTheScaleAndAnEmptyRangeCountsAsTen) {
    struct Case {
        float value, max, min;
        int y;
    };
    // The maximum lies on row 10 and the minimum on row 110, so 50 of 0 to 100 gives 60. 150 gives
    // -40: values off the scale are not clamped. With both ends at 5 the range is taken as 10, so
    // 0 lies half the height down, at 60.
    const Case cases[] = {
        {100.0f, 100.0f, 0.0f, 10},  {0.0f, 100.0f, 0.0f, 110}, {50.0f, 100.0f, 0.0f, 60},
        {150.0f, 100.0f, 0.0f, -40}, {5.0f, 5.0f, 5.0f, 10},    {0.0f, 5.0f, 5.0f, 60},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Chart::valueToY(c.value, 10, 110, c.max, c.min), c.y) << c.value;
}

TEST(Chart, PriceTextsShowDashesBelowWhatTheyCanShow) {
    struct Case {
        float value;
        int unit;
        bool decimals;
        int count;
        const char16_t* text;
    };
    // The value is divided by the unit first: 12345 / 1000 reads 12.35, and 56789 / 10000 reads
    // 5.68, or 6 without decimals. Unit 1 shows whole numbers whatever the count, and unit 0 acts
    // like 1.
    const Case cases[] = {
        {0.004f, 100, true, 2, u"--"},       {0.5f, 1, true, 2, u"--"},
        {123.6f, 1, true, 2, u"124"},        {-0.5f, 1, false, 0, u"--"},
        {12345.0f, 1000, true, 2, u"12.35"}, {7150.0f, 1000, true, 3, u"7.150"},
        {56789.0f, 10000, true, 2, u"5.68"}, {56789.0f, 10000, false, 2, u"6"},
        {99.0f, 0, true, 2, u"99"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Chart::priceText(c.value, c.unit, c.decimals, c.count), c.text) << c.value;
}

TEST(Chart, GridLinesLeaveOutTheMiddleColumnUnlessAsked) {
    plat::Bitmap bitmap(40, 20);
    DrawnChart chart(&bitmap);
    // Four columns over 40 pixels put lines at x = 10, 20 and 30; the last argument, false, drops
    // the one at 20.
    chart.drawGrid(plat::Rect{0, 0, 40, 20}, Chart::pen(chartcolour::kRed), 4, 1, false);
    auto red = [&](int x) { return chart.surface.getPixel(x, 10) == chartcolour::kRed; };
    EXPECT_TRUE(red(10));
    EXPECT_FALSE(red(20));
    EXPECT_TRUE(red(30));
    // Four rows over 20 pixels put lines at y = 5 and 15; y = 4 must stay clear, which pins the
    // exact row.
    chart.drawGrid(plat::Rect{0, 0, 40, 20}, Chart::pen(chartcolour::kRed), 1, 4, true);
    EXPECT_EQ(chart.surface.getPixel(3, 5), chartcolour::kRed);
    EXPECT_EQ(chart.surface.getPixel(3, 15), chartcolour::kRed);
    EXPECT_NE(chart.surface.getPixel(3, 4), chartcolour::kRed);
}

TEST(Chart, AVolumeLabelOfNoWholeUnitReadsDashes) {
    struct Case {
        int divisor, value;
        const char16_t* text;
    };
    // The division drops the remainder: 57 / 10 reads 5, while 5 / 10 is 0 and reads dashes. A
    // divisor of 0 leaves the value undivided.
    for (const Case& c : {Case{10, 5, u"--"}, Case{1, 0, u"--"}, Case{10, 57, u"5"},
                          Case{1, -1500, u"-1500"}, Case{0, 7, u"7"}})
        EXPECT_EQ(Chart::volumeText(c.divisor, c.value), c.text) << c.value;
}

TEST(Chart, ASameModeChangesNothingAndTheTickerTakesOnlyTimedCharts) {
    ChartForm form;
    auto* timed = form.add(new Chart());
    auto* still = form.add(new Chart());
    timed->refreshInterval = 5;
    form.show();
    EXPECT_EQ(form.form->getTicker()->itemCount(), 1u);
    still->setMode(1, true);
    EXPECT_FALSE(still->redrawNeeded);
    still->setMode(0, false);
    EXPECT_TRUE(still->redrawNeeded);
    EXPECT_EQ(still->mode, 0);
    form.form->hideNotify(nullptr, true);
    EXPECT_EQ(form.form->getTicker()->itemCount(), 0u);
}

}  // namespace
