// Tab bar, tabbed form and tab control: switching pages by keys and stylus, the bar's
// scrolling and arrows, page marquees and the checks of page indexes.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "ui/Container.h"
#include "ui/DefaultStyles.h"
#include "ui/PaintSurface.h"
#include "ui/TestStyles.h"
#include "ui/WidgetInterfaces.h"
#include "widgets/ImageItem.h"
#include "widgets/TabBar.h"
#include "widgets/TabItem.h"
#include "widgets/TabbedForm.h"

using namespace widgettest;

namespace {

// A marquee that notes whether it is shown in its screen's band.
struct BandProbe : MarqueeBand {
    void setBand(int, int, int, int) override { ++bands; }
    void paintBand(Graphics*) override {}
    void showNotify() override { shownNow = true; }
    void hideNotify() override { shownNow = false; }
    bool shownNow = false;
    int bands = 0;
};

class TabbedFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form.createPages(u"", {u"甲", u"乙", u"丙"}, {}, new Style());
        for (int page = 0; page < 3; ++page) {
            boxes[page] = new uitest::BoxItem(40, 20);
            form.appendToPage(page, boxes[page]);
        }
    }
    int key(int vk, int action) { return form.dispatchKeyPressed(vk, action); }

    uitest::ToolkitEnv env;
    TabbedForm form{u""};
    uitest::BoxItem* boxes[3] = {};
};

TEST_F(TabbedFormTest, KeysTurnPagesFromTheBarAndFromPagesThatAllowIt) {
    env.show(&form);
    ASSERT_TRUE(form.isBarFocused());
    struct Step {
        int vk, action, page;
        bool barFocused;
    };
    const Step steps[] = {
        {VK_RIGHT, RIGHT, 1, true},  {VK_RIGHT, RIGHT, 2, true},
        {VK_RIGHT, RIGHT, 2, true},  // no wrap at the last page
        {KEY_NUM4, LEFT, 2, true},   // a digit is never an arrow
        {VK_LEFT, LEFT, 1, true},    {VK_DOWN, DOWN, 1, false},
        {VK_RIGHT, RIGHT, 1, false},  // the page does not turn pages
        {VK_UP, UP, 1, true},         // UP the page does not use goes to the bar
        {VK_LEFT, LEFT, 0, true},    {VK_LEFT, LEFT, 0, true},  // nor at the first
    };
    for (const Step& s : steps) {
        key(s.vk, s.action);
        EXPECT_EQ(form.getSelectedPage(), s.page) << "key " << s.vk;
        EXPECT_EQ(form.isBarFocused(), s.barFocused) << "key " << s.vk;
        EXPECT_EQ(form.getTabBar()->isFocused, s.barFocused) << "key " << s.vk;
        EXPECT_EQ(form.getContent(), form.getPage(s.page));
        EXPECT_EQ(form.getTabBar()->getSelectedIndex(), s.page);
    }
    form.setPageTurn(0, true);
    key(VK_DOWN, DOWN);
    key(VK_RIGHT, RIGHT);  // this page lets RIGHT turn
    EXPECT_EQ(form.getSelectedPage(), 1);
    EXPECT_TRUE(boxes[1]->isFocused);  // the new page's first item has the focus
    EXPECT_FALSE(boxes[0]->isFocused);
}

TEST_F(TabbedFormTest, ATapOnATabSelectsItsPageAndOnTheSelectedOneNothing) {
    env.show(&form);
    TabBar* bar = form.getTabBar();
    ImageItem* third = bar->getTab(2);
    form.pointerPressed(third->lastPaintX + 4, third->lastPaintY + 4);
    form.pointerReleased(third->lastPaintX + 4, third->lastPaintY + 4);
    EXPECT_EQ(form.getSelectedPage(), 2);
    env.display.repaintNow();
    const int x = bar->getTab(2)->lastPaintX + 4, y = bar->getTab(2)->lastPaintY + 4;
    EXPECT_EQ(bar->pointerPressed(x - bar->lastPaintX, y - bar->lastPaintY), 1);
    EXPECT_EQ(form.getSelectedPage(), 2);
    // The left arrow area chooses the tab before.
    EXPECT_EQ(bar->pointerPressed(bar->contentX + 1, bar->itemHeight / 2), 1);
    EXPECT_EQ(form.getSelectedPage(), 1);
}

TEST_F(TabbedFormTest, EachPageShowsItsOwnMarqueeElseTheDefaultOne) {
    auto* own = new BandProbe;
    auto* common = new BandProbe;
    form.setPageMarquee(1, own);
    form.setMarquee(common);
    form.setPageMarquee(7, new BandProbe);  // no such page: deleted, nothing changes
    env.show(&form);
    form.selectPage(0);
    EXPECT_TRUE(common->shownNow);
    form.selectPage(1);
    EXPECT_TRUE(own->shownNow);
    EXPECT_FALSE(common->shownNow);
    EXPECT_GT(own->bands, 0);         // placed in the band above the soft keys
    form.setPageMarquee(1, nullptr);  // the shown page's marquee goes: the band is empty
    form.selectPage(2);
    EXPECT_TRUE(common->shownNow);
}

TEST_F(TabbedFormTest, APageOfAFormNotShownIsSelectedWithoutPainting) {
    form.selectPage(2);
    EXPECT_EQ(form.getSelectedPage(), 2);
    EXPECT_EQ(boxes[2]->paints, 0);
    form.selectPage(3);  // outside the pages
    form.selectPage(-1);
    EXPECT_EQ(form.getSelectedPage(), 2);
    EXPECT_EQ(form.appendToPage(3, nullptr), -1);
    uitest::BoxItem stray(1, 1);
    EXPECT_EQ(form.appendToPage(3, &stray), -1);
}

// --- the bar alone ---

TEST(TabBar, TheStripScrollsToShowTheSelectedTabAndTheArrowsSayWhatIsHidden) {
    uitest::ToolkitEnv env;
    std::vector<plat::WString> captions(8, u"行情报价");
    TabBar bar(captions, {}, new Style());
    bar.layout(120, 120);
    const int room = bar.arrowMargin + bar.arrowSize / 2;
    bar.selectTab(7);
    bar.layout(120, 120);
    ImageItem* last = bar.getTab(7);
    EXPECT_EQ(last->relativeX + last->itemWidth, 120 - room);  // ends at the right arrow
    uitest::PaintSurface s(120, 40);
    bar.paint(0, 0, 0, 120, &s.g, true);
    const int arrowY = bar.contentHeight / 2;
    EXPECT_EQ(s.at(1, arrowY), TabBar::kActiveArrowColour);  // tabs hidden on the left
    bar.selectTab(0);
    bar.layout(120, 120);
    EXPECT_EQ(bar.scrollX, 0);
    uitest::PaintSurface t(120, 40);
    bar.paint(0, 0, 0, 120, &t.g, true);
    EXPECT_EQ(t.at(1, arrowY), uitest::kBlack);
    EXPECT_EQ(t.at(120 - bar.arrowSize / 2 + 1, arrowY), TabBar::kActiveArrowColour);
}

TEST(TabBar, ArrowKeysOnlyNoteTheTabAimedAtAndOneTabHasNone) {
    uitest::ToolkitEnv env;
    TabBar one({u"一"}, {}, new Style());
    EXPECT_EQ(one.keyPressed(VK_RIGHT, RIGHT), 0);
    EXPECT_EQ(one.keyPressed(VK_LEFT, LEFT), 0);
    EXPECT_EQ(one.targetIndex, 0);
    TabBar two({u"一", u"二"}, {}, new Style());
    EXPECT_EQ(two.keyPressed(VK_RIGHT, RIGHT), 0);
    EXPECT_EQ(two.targetIndex, 1);
    EXPECT_EQ(two.getSelectedIndex(), 0);
    // Without captions the pictures give the count; each caption is empty.
    ImagePtr dot = solidPicture(4, 4, 0xFF);
    TabBar pictures({}, {dot, dot, dot}, new Style());
    ASSERT_EQ(pictures.getTabCount(), 3);
    EXPECT_TRUE(pictures.getTab(2)->altText.empty());
}

// --- the tab control ---

TEST(TabItem, PageIndexesAreCheckedAndKeysAndTapsTurnPages) {
    auto* tab = new TabItem(u"", {u"一", u"二", u"三"}, {}, createTabItemStyle().get());
    uitest::BoxItem stray(1, 1);
    for (int bad : {-1, 3, 4}) {
        EXPECT_EQ(tab->appendToPage(bad, &stray), -1) << bad;
        tab->selectPage(bad);
        EXPECT_EQ(tab->getSelectedPage(), 0) << bad;
    }
    auto* inPage2 = new uitest::BoxItem(30, 20);
    EXPECT_EQ(tab->appendToPage(2, new uitest::BoxItem(30, 20)), 0);
    EXPECT_EQ(tab->appendToPage(2, inPage2), 1);
    ShownForm f({tab});
    f.key(VK_RIGHT);
    EXPECT_EQ(tab->getSelectedPage(), 1);
    EXPECT_EQ(tab->get(1), tab->getPage(1));
    TabBar* bar = tab->getTabBar();
    f.tap(bar->getTab(2), 3, 3);
    EXPECT_EQ(tab->getSelectedPage(), 2);
    f.key(VK_RIGHT);  // no page after the last
    EXPECT_EQ(tab->getSelectedPage(), 2);
    f.repaint();
    EXPECT_GT(inPage2->paints, 0);
    f.key(VK_DOWN);
    EXPECT_TRUE(tab->getPage(2)->isFocused);
    f.key(VK_LEFT);  // the page does not use LEFT: the control turns
    EXPECT_EQ(tab->getSelectedPage(), 1);
}

}  // namespace
