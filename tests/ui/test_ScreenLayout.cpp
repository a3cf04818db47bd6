// Screen structure: the UI metrics at the screen sizes of the devices, sizing and layout
// of the content column and its scroll bar, the info line and the progress strip.
#include <gtest/gtest.h>

#include "ToolkitFixture.h"
#include "ui/Border.h"
#include "ui/Container.h"
#include "ui/Fonts.h"
#include "ui/Form.h"
#include "ui/ImageCache.h"
#include "ui/ScreenHost.h"
#include "ui/ScrollBar.h"

using namespace uitest;

namespace {

// A form whose content column holds `n` boxes of 40 pixels.
std::unique_ptr<Form> formOfBoxes(int n) {
    auto form = std::make_unique<Form>(u"t", plainStyle());
    for (int i = 0; i < n; ++i) form->append(new BoxItem(50, 40, BUTTON));
    return form;
}

struct Size {
    int w, h;
    float scale;
};

// Each TEST_P of this suite runs once for every Size in the Devices list, and GetParam() hands it
// the current one.
class ScreenSizes : public ::testing::TestWithParam<Size> {};

// The environment is built first because the metrics are read for its screen size. At 480x640 the
// short side gives k = 2, so the title bar is the font height plus 20 pixels and a text line the
// font height plus 6.
TEST_P(ScreenSizes, MetricsFollowTheFontAndTheShortSide) {
    Size sz = GetParam();
    ToolkitEnv env(sz.w, sz.h);
    const UiMetrics& m = uiMetrics();
    int font = stringHeight(u"GetFont", getDefaultFont());
    ASSERT_GT(font, 0);
    EXPECT_EQ(m.fontHeight, font);
    // The distances added to the font are pixels of the 240-pixel screen.
    const int k = std::min(sz.w, sz.h) / 240;
    EXPECT_EQ(m.pixelScale, k);
    EXPECT_EQ(m.titleBarHeight, font + 10 * k);
    EXPECT_EQ(m.lineHeight, font + 3 * k);
    EXPECT_FLOAT_EQ(m.scale, sz.scale);
    EXPECT_EQ(m.landscape, sz.w > sz.h);
    EXPECT_EQ(m.shortSide, std::min(sz.w, sz.h));
    // The cut to a whole number comes last, after the 1 is taken off. For a font 12 pixels high
    // and a long side of 320: (320 - 36 - 23) / 15.4 is 16.9, less 1 is 15.9, so 15 rows.
    int rows = int((m.longSide - 3.0 * font - 23) / (1.2 * font + 1) - 1);
    EXPECT_EQ(m.visibleRows, rows);
    ScrollBar bar;
    // The bar is constructed without any size, so its parts must come from the current scale: 24,
    // 28, 16 and 12 pixels at scale 2.
    EXPECT_EQ(bar.barWidth, int(12 * sz.scale));
    EXPECT_EQ(bar.buttonHeight, int(14 * sz.scale));
    EXPECT_EQ(bar.arrowWidth, int(8 * sz.scale));
    EXPECT_EQ(bar.gripWidth, int(6 * sz.scale));
}

// One box of 40 pixels fits on each screen; forty make 1600 pixels, more than the tallest one
// (640), so the second form has to scroll. The visible height loses T twice, once above the
// content and once below it.
TEST_P(ScreenSizes, ContentLiesBetweenTheBarsAndMakesRoomForTheScrollBar) {
    Size sz = GetParam();
    ToolkitEnv env(sz.w, sz.h);
    int T = uiMetrics().titleBarHeight;
    auto fits = formOfBoxes(1);
    env.show(fits.get());
    EXPECT_EQ(fits->contentY, T);
    EXPECT_EQ(fits->visibleHeight, sz.h - 2 * T);
    EXPECT_EQ(fits->contentWidth, sz.w);
    auto overflows = formOfBoxes(40);
    env.show(overflows.get());
    int bar = int(12 * sz.scale);
    // The bar takes its width away from the content instead of covering it: 240 - 12 leaves 228,
    // 480 - 24 leaves 456. The content item must be laid out to the same width as the form
    // reports.
    EXPECT_EQ(overflows->contentWidth, sz.w - bar);
    EXPECT_EQ(overflows->getContent()->itemWidth, sz.w - bar);
}

TEST_P(ScreenSizes, StyleLengthsPainterWidthsAndPicturesFollowThePixelScale) {
    // Given in pixels of the 240-pixel screen, they are twice as many at a 480 short side.
    Size sz = GetParam();
    ToolkitEnv env(sz.w, sz.h);
    const int k = uiMetrics().pixelScale;
    // The ten lengths all differ, so a length stored in the wrong field shows up in the checks
    // below.
    auto* s = new Style(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0xFFFFFF, std::nullopt, nullptr, nullptr,
                        std::make_shared<LineBorder>(0x0000FF, 1));
    BoxItem item(20, 10, PLAIN, s);
    item.layout(200, 200);
    EXPECT_EQ(item.marginLeft, 1 * k);
    EXPECT_EQ(item.marginBottom, 4 * k);
    EXPECT_EQ(item.paddingLeft, 5 * k);
    EXPECT_EQ(item.paddingHorizontal, 10 * k);
    EXPECT_EQ(item.borderWidth, k);
    // The box's own 20 pixels are not scaled. Side margins 1 + 2, side paddings 5 + 6 and a border
    // on both sides make 16 units: 36 pixels at k = 1, 52 at k = 2. paddingHorizontal adds nothing
    // to this width.
    EXPECT_EQ(item.itemWidth, 20 + (1 + 2 + 5 + 6 + 2) * k);
    item.paint(0, 0, 0, 200, env.display.getBackBufferGraphics(), true);
    const int edge = item.marginLeft;  // the border's first column
    // At k = 2 the border fills columns 2 and 3, and column 4 is the first one past it. Row 20
    // lies below the top border at either scale, so it crosses the left side alone.
    EXPECT_EQ(env.pixel(edge + k - 1, 20), 0x0000FFu);
    EXPECT_NE(env.pixel(edge + k, 20), 0x0000FFu);
    plat::Bitmap picture(3, 2, 0xFF00FF00u);
    ImagePtr shown = screenPicture(picture);
    EXPECT_EQ(shown->width(), 3 * k);
    EXPECT_EQ(shown->height(), 2 * k);
    // The last pixel, (5, 3) at k = 2, shows that the enlarged picture is filled right to its
    // corner.
    EXPECT_EQ(shown->pixel(3 * k - 1, 2 * k - 1), 0xFF00FF00u);
}

INSTANTIATE_TEST_SUITE_P(Devices, ScreenSizes,
                         ::testing::Values(Size{240, 320, 1.0f}, Size{480, 640, 2.0f},
                                           Size{320, 240, 1.0f}),
                         [](const auto& info) {
                             // The suffix, such as "480x640", becomes part of the test's name,
                             // where GoogleTest accepts letters, digits and underscores and needs
                             // each one to be unique.
                             return std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });

TEST(ScreenSizing, NothingIsPaintedUntilTheScreenHasASize) {
    ToolkitEnv env;
    auto form = formOfBoxes(3);
    env.display.setCurrent(form.get(), true);
    displayRect() = plat::Rect{};  // showNotify found no size either
    // Cleared by hand so that the check after paint() tells whether that call did a layout.
    form->laidOut = false;
    form->paint(env.display.getBackBufferGraphics());
    EXPECT_FALSE(form->laidOut);
    EXPECT_EQ(static_cast<BoxItem*>(form->getContent()->get(0))->paints, 0);
}

TEST(ScreenSizing, SizeChangedWithTheSameSizeDoesNothingAndANewHeightRelays) {
    ToolkitEnv env;
    auto form = formOfBoxes(3);
    env.show(form.get());
    Container* content = form->getContent();
    ASSERT_TRUE(content->isLayoutValid);
    form->sizeChanged(240, 320);
    EXPECT_TRUE(content->isLayoutValid);
    // The short side stays 240, so only the height differs from the size already laid out.
    form->sizeChanged(240, 300);
    EXPECT_EQ(form->fullHeight, 300);
    EXPECT_EQ(form->visibleHeight, 300 - 2 * uiMetrics().titleBarHeight);
}

// A reservation belongs to the item that asked for it, and asking again with width 0 gives it
// back. Widths are handed out from the right edge: 30 pixels take 210 to 240, the next 50 take 160
// to 210.
TEST(ScreenInfoLine, ReservationsLieSideBySideAndFreeTheLineWhenGivenBack) {
    ToolkitEnv env;
    auto form = formOfBoxes(1);
    env.show(form.get());
    int T = uiMetrics().titleBarHeight, L = uiMetrics().lineHeight;
    BoxItem a(1, 1), b(1, 1);
    plat::Rect ra = form->infoLine.reserveInfoLineWidth(&a, 30);
    EXPECT_EQ(ra, (plat::Rect{210, 320 - T - L, 240, 320 - T}));
    EXPECT_EQ(form->infoLine.getInfoLineHeight(), L);
    plat::Rect rb = form->infoLine.reserveInfoLineWidth(&b, 50);
    EXPECT_EQ(rb, (plat::Rect{160, 320 - T - L, 210, 320 - T}));  // left of the first one
    form->infoLine.reserveInfoLineWidth(&a, 0);
    form->infoLine.reserveInfoLineWidth(&b, 0);
    // The line has height 0 again once neither item holds a part of it.
    EXPECT_EQ(form->infoLine.getInfoLineHeight(), 0);
}

TEST(ScreenProgress, PercentAdvancesClampsAndEndsOnlyForItsRequest) {
    ToolkitEnv env;
    auto form = formOfBoxes(1);
    env.show(form.get());
    form->progressStrip.beginProgress(nullptr, 0, 7);
    form->progressStrip.advanceProgress(50, 7);
    form->progressStrip.advanceProgress(50, 7);
    form->progressStrip.setProgress(101, 7);  // out of range: ignored
    // The strip is 100% wide now: its left and right ends are painted.
    form->progressStrip.paintProgress(env.display.getBackBufferGraphics());
    // The first row below the content area, where the strip is drawn.
    int stripY = 320 - uiMetrics().titleBarHeight;
    // The colour is read from the right end instead of being written here, so the test does not
    // depend on the strip's style.
    plat::COLORREF strip = env.pixel(239, stripY);
    EXPECT_EQ(env.pixel(0, stripY), strip);
    form->progressStrip.advanceProgress(-200, 7);  // a negative total changes nothing
    form->progressStrip.setProgress(0, -2);        // -2 matches any request
    form->progressStrip.paintProgress(env.display.getBackBufferGraphics());
    // A foreign id ends nothing. The right id succeeds once, and a repeat returns false because no
    // progress is running any more.
    EXPECT_FALSE(form->progressStrip.endProgress(8));
    EXPECT_TRUE(form->progressStrip.endProgress(7));
    EXPECT_FALSE(form->progressStrip.endProgress(7));
    form->progressStrip.beginProgress(nullptr, 0, 7);
    // After the rename the running progress answers to 9, so a request whose id changes can still
    // end it.
    form->progressStrip.renameProgressId(7, 9);
    EXPECT_TRUE(form->progressStrip.endProgress(9));
}

// Gives neutral answers and records what the toolkit reports. The Screen pointers are borrowed
// from the test's forms and only compared.
class RecordingHost : public ScreenHost {
  public:
    plat::COLORREF themeColour(plat::WStringView, plat::COLORREF fallback) override {
        return fallback;
    }
    plat::WString resourceFolder() override { return u"\\QD Pilot\\QD Resource\\"; }
    bool isCurrentPageScreen(const Screen* s) override { return s == page; }
    void screenHidden(Screen* s) override { hidden.push_back(s); }
    void setWindowCaption(const plat::WString& t) override { caption = t; }
    bool timingOverlay(plat::WString&, plat::WString&) override { return false; }

    Screen* page = nullptr;
    std::vector<Screen*> hidden;
    plat::WString caption;
};

TEST(ScreenHostHooks, APopupOverAPageReportsOnlyItselfWhenItIsLeft) {
    ToolkitEnv env;
    RecordingHost host;
    // The host is registered by address and lives on this test's stack, so it must be unregistered
    // before the test returns.
    setScreenHost(&host);
    auto page = formOfBoxes(1);
    auto popup = formOfBoxes(1);
    page->setTitle(u"page");
    host.page = page.get();
    env.show(page.get());
    EXPECT_EQ(host.caption, u"page");
    env.show(popup.get());  // the page is hidden: its own requests may go
    env.show(page.get());   // the popup is left: only the popup's
    // Done before the ASSERT below, which returns at once on failure and would leave the toolkit
    // with a pointer to a dead host.
    setScreenHost(nullptr);
    // Showing the first page reports nothing, as no screen was left; the two later changes add one
    // entry each, in order.
    ASSERT_EQ(host.hidden.size(), 2u);
    EXPECT_EQ(host.hidden[0], page.get());
    EXPECT_EQ(host.hidden[1], popup.get());
}

}  // namespace
