#include "widgets/TabbedForm.h"

#include <algorithm>

#include "ui/AnimationTicker.h"
#include "ui/Container.h"
#include "ui/DefaultStyles.h"
#include "ui/Style.h"
#include "ui/WidgetInterfaces.h"

TabbedForm::TabbedForm(const plat::WString& title) : Form(title) {}

TabbedForm::~TabbedForm() {
    // The content and marquee slots hold a page and a marquee of this form: both are
    // emptied before the screen part is destroyed.
    getTicker()->clear();
    for (Container* page : pages) {
        if (page == content) content = nullptr;
        if (page != pages.front()) delete page;  // page 0 is the screen's own content
    }
    MarqueeBand* shown = infoLine.exchangeMarqueeItem(nullptr);
    for (MarqueeBand* m : pageMarquees) {
        if (m == shown) shown = nullptr;
        delete m;
    }
    if (defaultMarquee == shown) shown = nullptr;
    delete defaultMarquee;
    delete shown;
}

Container* TabbedForm::getPage(int index) const {
    return index >= 0 && index < getPageCount() ? pages[size_t(index)] : nullptr;
}

void TabbedForm::createPages(const plat::WString&, const std::vector<plat::WString>& captions,
                             const std::vector<ImagePtr>& images, Style* s) {
    if (!pages.empty()) return;
    selectedPage = 0;
    applyStyle(s);
    const StyleRef barStyle = createTabStyle();
    if (s && s->font) {
        barStyle->font = s->font;
        if (Style* focused = barStyle->getStyleProperty(StylePropertyId::FocusedStyle))
            focused->font = s->font;
    }
    tabBar = new TabBar(captions, images, barStyle.get());
    tabBar->owner = this;
    barPreviousStyle = tabBar->focus(tabBar->getFocusedStyle(), 0);
    barFocused = true;
    const int n = tabBar->getTabCount();
    for (int i = 0; i < n; ++i) {
        Container* page = content;
        if (i > 0) {
            page = new Container(u"", false, nullptr, -1);
            page->applyStyle(s, true);
            page->screen = this;
        }
        page->allowCycling = false;
        pages.push_back(page);
    }
    pageMarquees.assign(size_t(n), nullptr);
    pageTurn.assign(size_t(n), false);
    setHeaderItem(tabBar);
}

int TabbedForm::appendToPage(int pageIndex, Item* item, Style* itemStyle) {
    return appendToTabPage(getPage(pageIndex), item, itemStyle);
}

MarqueeBand* TabbedForm::marqueeOf(int pageIndex) const {
    if (pageIndex >= 0 && pageIndex < int(pageMarquees.size()) && pageMarquees[size_t(pageIndex)])
        return pageMarquees[size_t(pageIndex)];
    return defaultMarquee;
}

void TabbedForm::setMarquee(MarqueeBand* m) {
    MarqueeBand* previous = defaultMarquee;
    defaultMarquee = m;
    if (m) m->screen = this;
    if (!previous) return;
    infoLine.exchangeMarqueeItem(marqueeOf(selectedPage));
    delete previous;
}

void TabbedForm::setPageMarquee(int pageIndex, MarqueeBand* m) {
    if (pageIndex < 0 || pageIndex >= int(pageMarquees.size())) {
        delete m;
        return;
    }
    MarqueeBand* previous = pageMarquees[size_t(pageIndex)];
    if (previous == m) return;
    pageMarquees[size_t(pageIndex)] = m;
    if (m) m->screen = this;
    if (pageIndex == selectedPage) infoLine.exchangeMarqueeItem(m);
    delete previous;
}

void TabbedForm::setPageTurn(int pageIndex, bool turns) {
    if (pageIndex >= 0 && pageIndex < int(pageTurn.size())) pageTurn[size_t(pageIndex)] = turns;
}

void TabbedForm::selectPage(int index) {
    if (index < 0 || index >= getPageCount()) return;
    if (pageListener && !pageListener->allowPageChange(selectedPage, index)) return;
    const int old = selectedPage;
    if (Container* current = content; current && current->isShown) {
        current->hideNotify();
        current->defocus(current->style.get());
    }
    selectedPage = index;
    tabBar->selectTab(index);
    Container* page = pages[size_t(index)];
    content = page;
    page->screen = this;
    page->setScrollHeight(visibleHeight);
    if (page->appearanceMode != PLAIN) page->focus(page->style.get(), 0);
    page->background = nullptr;
    page->border = nullptr;
    page->borderWidth = 0;
    infoLine.exchangeMarqueeItem(marqueeOf(index));
    page->requestFullInit();
    relayoutNeeded = true;
    if (isShown()) {
        page->showNotify();
        column.setScrollOffset(0, false);
        repaint();
    }
    if (pageListener) pageListener->pageChanged(old, index);
}

int TabbedForm::dispatchKeyPressed(int vk, int action) {
    if (barFocused) {
        navigateTabs(vk, action);
        return 0;
    }
    const int taken = Form::dispatchKeyPressed(vk, action);
    if (taken) return taken;
    const bool turns = selectedPage < int(pageTurn.size()) && pageTurn[size_t(selectedPage)];
    if (action == UP || ((action == LEFT || action == RIGHT) && turns))
        return navigateTabs(vk, action);
    return 0;
}

int TabbedForm::navigateTabs(int vk, int action) {
    if (!tabBar) return 0;
    int target = selectedPage;
    if (action == UP && !barFocused) {
        barPreviousStyle = tabBar->focus(tabBar->getFocusedStyle(), 0);
        barFocused = true;
        repaint();
    } else if (action == DOWN && barFocused) {
        barFocused = false;
        tabBar->defocus(barPreviousStyle.get());
        repaint();
        return 0;
    } else if (action == RIGHT && vk != KEY_NUM6 && target < getPageCount() - 1) {
        ++target;
    } else if (action == LEFT && vk != KEY_NUM4 && target > 0) {
        --target;
    }
    if (target != selectedPage) selectPage(target);
    return 1;
}
