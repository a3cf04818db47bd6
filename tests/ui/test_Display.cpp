// The Display: which displayable is current and which notifications run, the chart buffer's
// generations, the text measures, appending to forms, and the styles pages share.
#include <gtest/gtest.h>

#include "ToolkitFixture.h"
#include "ui/Container.h"
#include "ui/DefaultStyles.h"
#include "ui/Fonts.h"
#include "ui/Form.h"
#include "ui/StringItem.h"
#include "ui/Style.h"

using namespace uitest;

namespace {

class Probe : public Canvas {
  public:
    void showNotify() override { log += "show;"; }
    void hideNotify(Displayable*, bool) override { log += "hide;"; }
    std::string log;
};

TEST(DisplayCurrent, NotificationsRunOnlyForAChangeWithNotify) {
    Display d;
    Probe a, b;
    d.setCurrent(nullptr, true);
    EXPECT_EQ(d.getCurrent(), nullptr);
    d.setCurrent(&a, true);
    EXPECT_EQ(a.log, "show;");
    EXPECT_EQ(a.getDisplay(), &d);
    d.setCurrent(&a, true);  // already current: no notification, the link is still set
    EXPECT_EQ(a.log, "show;");
    d.setCurrent(&b, false);
    EXPECT_EQ(a.log, "show;");
    EXPECT_EQ(b.log, "");
    EXPECT_EQ(d.getCurrent(), &b);
    EXPECT_EQ(b.previous, &a);
    EXPECT_TRUE(b.isShown());
    EXPECT_FALSE(a.isShown());
    d.setCurrent(&a, true);
    EXPECT_EQ(b.log, "hide;");
}

TEST(DisplayCurrent, ADeletedCurrentScreenIsNoLongerPainted) {
    ToolkitEnv env;
    auto form = std::make_unique<Form>(u"f", plainStyle());
    env.show(form.get());
    form.reset();
    EXPECT_EQ(env.display.getCurrent(), nullptr);
    env.display.repaintNow();
}

TEST(DisplayCharts, TheChartBufferTellsEachCallerWhetherItsPictureIsStillThere) {
    Display d;
    int none = -1;
    EXPECT_EQ(d.getChartBuffer(&none, nullptr, nullptr, 0), -1);  // no size yet
    EXPECT_EQ(none, -1);
    d.createBackBuffer(40, 30);
    int first = -1, second = -1;
    plat::Dc* dc = nullptr;
    Graphics* g = nullptr;
    EXPECT_EQ(d.getChartBuffer(&first, &dc, &g, 0x0000FF), 1);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->getPixel(39, 29), 0x0000FFu);
    EXPECT_EQ(d.getChartBuffer(&first, &dc, &g, 0), 0);   // alone: the picture is kept
    EXPECT_EQ(d.getChartBuffer(&second, &dc, &g, 0), 1);  // another chart used it
    EXPECT_EQ(d.getChartBuffer(&first, &dc, &g, 0), 1);
    int fresh = -1;
    EXPECT_EQ(d.getChartBuffer(&fresh, &dc, &g, 0), 1);
}

TEST(DisplayText, MeasuresNeedTheDisplayAndItsBackBuffer) {
    EXPECT_EQ(theDisplay(), nullptr);
    EXPECT_EQ(stringWidth(u"abc", nullptr), 0);
    EXPECT_EQ(stringHeight(u"abc", nullptr), 0);
    EXPECT_EQ(charWidth(u'a'), 0);
    ToolkitEnv env;
    plat::FontPtr font = getDefaultFont();
    EXPECT_EQ(stringWidth(u"abc", font), font->textExtent(u"abc").cx);
    EXPECT_EQ(stringSize(u"abc", font).cy, font->textExtent(u"abc").cy);
    EXPECT_GT(charWidth(u'W'), 0);
    // Measuring with a font leaves the context's own font in place.
    plat::FontPtr before = env.display.getBackBufferDC()->font();
    stringWidth(u"x", getLargeFont());
    EXPECT_EQ(env.display.getBackBufferDC()->font(), before);
}

TEST(FormAppend, NullIsRefusedAndItemsGetTheirIndex) {
    ToolkitEnv env;
    Form form(u"f", plainStyle());
    EXPECT_EQ(form.append(nullptr, plainStyle()), -1);
    EXPECT_EQ(form.getContent()->size(), 0);
    EXPECT_EQ(form.append(new BoxItem(5, 5)), 0);
    Style* s = plainStyle();
    auto* second = new BoxItem(5, 5);
    EXPECT_EQ(form.append(second, s), 1);
    EXPECT_EQ(second->style, s);
    EXPECT_EQ(second->getScreen(), &form);
}

TEST(PageStyles, AStyleSharedByTwoPagesLivesWhileEitherDoes) {
    ToolkitEnv env;
    auto twoPages = [&] {
        // A link style: a background painter and a focused sub-style to share as well.
        StyleRef shared = createHyperlinkStyle();
        auto first = std::make_unique<Form>(u"1", createFormStyle().get());
        auto second = std::make_unique<Form>(u"2", createFormStyle().get());
        first->append(new StringItem(u"", u"one", HYPERLINK, shared.get()));
        auto* kept = new StringItem(u"", u"two", HYPERLINK, shared.get());
        second->append(kept);
        shared = nullptr;
        env.show(first.get());
        env.show(second.get());
        first.reset();
        // The second page still paints with it, focused look included.
        ASSERT_TRUE(kept->isFocused);
        env.display.repaintNow();
        EXPECT_EQ(env.pixel(kept->getAbsoluteX() + 1, kept->getAbsoluteY() + 1), 0x707070u);
        env.display.setCurrent(nullptr, true);
    };
    twoPages();  // makes the shared default styles on first use
    const size_t live = Style::liveCount();
    twoPages();
    EXPECT_EQ(Style::liveCount(), live);  // both pages gone: none of their styles is left
}

TEST(DisplayPaint, APaintBeforeAnyDisplayableIsHarmlessAndARepaintPaintsTheCurrent) {
    ToolkitEnv env;
    env.display.repaintNow();  // nothing current
    Form form(u"f", plainStyle());
    auto* box = new BoxItem(30, 30);
    box->colour = 0x00FF00;
    form.append(box);
    env.show(&form);
    EXPECT_GT(box->paints, 0);
    int T = uiMetrics().titleBarHeight;
    EXPECT_EQ(env.pixel(5, T + 5), 0x00FF00u);
}

}  // namespace
