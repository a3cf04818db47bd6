// MarqueeItem: its band on the screen, the text taken from marqueeTexts() when shown,
// stepping on ticks, standing still under a menu, and starting over after its width.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "support/FixedFont.h"
#include "ui/AnimationTicker.h"
#include "ui/PaintSurface.h"
#include "ui/StringItem.h"
#include "ui/TestStyles.h"
#include "widgets/MarqueeItem.h"
#include "widgets/MarqueeTextMap.h"

using namespace widgettest;

namespace {

// Latin letters 10 pixels wide: "xxxxxxxxxx" is 100 pixels.
Style* marqueeStyle() {
    auto* s = new Style();
    s->font = std::make_shared<FixedFont>(10, 20, 14);
    s->fontColor = uitest::kRed;
    return s;
}

struct MarqueePage {
    explicit MarqueePage(const char16_t* text, const char16_t* id = u"m1") {
        marquee = new MarqueeItem(text, id, marqueeStyle());
        page = std::make_unique<ShownForm>(
            std::vector<Item*>{new StringItem(u"", u"body", uitest::plainStyle(0))});
        page->form->infoLine.setMarqueeItem(marquee);
        // Sizing the screen gives the marquee its band.
        page->form->setSize(page->form->width, page->form->fullHeight);
    }
    ~MarqueePage() { marqueeTexts().clear(); }
    // n ticks of the screen's ticker; the number of steps taken.
    int ticks(int n) {
        int steps = 0;
        for (int i = 0; i < n; ++i) steps += marquee->tick();
        return steps;
    }

    MarqueeItem* marquee;
    std::unique_ptr<ShownForm> page;
};

TEST(MarqueeItem, TakesItsBandAndRegistersWithTheTicker) {
    MarqueePage p(u"xxxxxxxxxx");
    EXPECT_EQ(p.marquee->colour, uitest::kRed);
    EXPECT_EQ(p.marquee->bandX, 0);
    EXPECT_GT(p.marquee->bandY, 0);
    EXPECT_EQ(p.marquee->bandRight, 240);
    EXPECT_EQ(p.marquee->contentHeight, uiMetrics().fontHeight);
    EXPECT_EQ(p.page->form->getTicker()->itemCount(), 1u);
    p.page->form->hideNotify(nullptr, true);
    EXPECT_EQ(p.page->form->getTicker()->itemCount(), 0u);
}

TEST(MarqueeItem, StepsTenPixelsEveryFiveTicksAndStartsOverAfterItsWidthAndAGap) {
    MarqueePage p(u"xxxxxxxxxx");
    EXPECT_EQ(p.ticks(4), 0);
    EXPECT_EQ(p.ticks(1), 1);
    EXPECT_EQ(p.marquee->scrollPos, -10);
    p.ticks(5 * 11);
    EXPECT_EQ(p.marquee->scrollPos, -120);
    p.ticks(5);  // 130 pixels moved: 100 of text and the gap of 30
    EXPECT_EQ(p.marquee->scrollPos, 0);
}

TEST(MarqueeItem, StandsStillWhileAMenuIsOpenAndGoesOnWithoutAJump) {
    MarqueePage p(u"xxxxxxxxxx");
    p.ticks(5);
    p.page->form->keypads.setOverlayFlag(1, true);
    EXPECT_EQ(p.ticks(20), 0);
    EXPECT_EQ(p.marquee->scrollPos, -10);
    p.page->form->keypads.setOverlayFlag(1, false);
    EXPECT_EQ(p.ticks(1), 1);  // the ticks counted meanwhile give one step, not four
    EXPECT_EQ(p.marquee->scrollPos, -20);
}

TEST(MarqueeItem, TextFromTheTableReplacesTheDefaultWhenShown) {
    MarqueePage p(u"default");
    EXPECT_EQ(p.marquee->text, u"default");
    marqueeTexts()[u"m1"] = u"新的公告";
    p.page->form->hideNotify(nullptr, true);
    p.marquee->showNotify();
    EXPECT_EQ(p.marquee->text, u"新的公告");
    marqueeTexts()[u"m1"] = u"";  // an empty text falls back to the default
    p.marquee->showNotify();
    EXPECT_EQ(p.marquee->text, u"default");
}

TEST(MarqueeItem, EmptyTextHasNoSizeAndAMarqueeWithoutABandNeverSteps) {
    MarqueeItem empty(u"", u"e", marqueeStyle());
    empty.layout(240, 240);
    EXPECT_EQ(empty.contentWidth, 0);
    EXPECT_EQ(empty.contentHeight, 0);
    MarqueeItem loose(u"xx", u"l", marqueeStyle());
    for (int i = 0; i < 20; ++i) EXPECT_EQ(loose.tick(), 0);
    EXPECT_EQ(loose.scrollPos, 0);
}

TEST(MarqueeItem, CopiesFollowEachOtherThirtyPixelsApartInsideTheBand) {
    auto* s = new Style();
    s->font = std::make_shared<FixedFont>(10, 20, 14);
    MarqueeItem m(u"x", u"c", s);
    m.calcContentSize(100, 100);
    m.scrollPos = -5;
    // The fixed font paints no ink; count the text rectangles through a font that does.
    struct InkFont : FixedFont {
        InkFont() : FixedFont(10, 20, 14) {}
        void paintLine(plat::Bitmap& b, const plat::Rect& clip, int x, int y, plat::WStringView,
                       plat::COLORREF) const override {
            if (clip.contains(x, y)) b.setPixel(x, y, plat::Bitmap::toPixel(uitest::kBlue));
        }
    };
    s->font = std::make_shared<InkFont>();
    m.style = s;
    uitest::PaintSurface surface(100, 14);
    m.paintContent(0, 0, 0, 100, &surface.g);
    std::string row = surface.art().substr(0, 100);
    EXPECT_EQ(row.find('B'), 35u);  // the copy at -5 lies left of the band: cut off
    EXPECT_EQ(std::count(row.begin(), row.end(), 'B'), 2);  // at 35 and 75; 115 is outside
}

}  // namespace
