/*
 * Runs a form whose content pointer moves between several pages, with a tab bar as header item and
 * one info band whose marquee depends on the page. createPages must come first, as it sizes the
 * page, marquee and page-turn lists. Keys reach selectPage through navigateTabs and taps reach it
 * through the bar; it swaps content, highlight and marquee together. A marquee is owned either by
 * its entry or by the band, and marqueeHome names the entry whose marquee is in the band.
 */
#include "widgets/TabbedForm.h"

#include <algorithm>

#include "ui/AnimationTicker.h"
#include "ui/Container.h"
#include "ui/DefaultStyles.h"
#include "ui/Style.h"
#include "ui/WidgetInterfaces.h"

TabbedForm::TabbedForm(const plat::WString& title) : Form(title) {}

// The form's pages and the marquees that wait in their entries go here; the screen part
// ends its own content container (page 0) and the marquee in the band.
TabbedForm::~TabbedForm() {
    getTicker()->clear();
    content = nullptr;  // shows one of the pages
    ownPages.clear();
    pageMarquees.clear();
    defaultMarquee.reset();
}

Container* TabbedForm::getPage(int index) const {
    return index >= 0 && index < getPageCount() ? pages[size_t(index)] : nullptr;
}

void TabbedForm::createPages(const plat::WString&, const std::vector<plat::WString>& captions,
                             const std::vector<ImagePtr>& images, Style* s) {
    // Pages are made once; a later call changes nothing.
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
        // Page 0 is the form's existing content container, so page i above 0 is ownPages[i - 1];
        // the pages list only points at them, in tab order.
        Container* page = content;
        if (i > 0) {
            ownPages.push_back(std::make_unique<Container>(u"", false, nullptr, -1));
            page = ownPages.back().get();
            page->applyStyle(s, true);
            page->screen = this;
        }
        page->allowCycling = false;
        pages.push_back(page);
    }
    pageMarquees.resize(size_t(n));
    pageTurn.assign(size_t(n), false);
    setHeaderItem(tabBar);
}

int TabbedForm::appendToPage(int pageIndex, Item* item, Style* itemStyle) {
    return appendToTabPage(getPage(pageIndex), item, itemStyle);
}

// A page's own marquee comes before the default. The entry of the marquee on show is empty, so
// marqueeHome has to be checked beside it; otherwise the page on show would seem to have none.
int TabbedForm::marqueeSourceOf(int pageIndex) const {
    if (pageIndex >= 0 && pageIndex < int(pageMarquees.size()) &&
        (pageMarquees[size_t(pageIndex)] || marqueeHome == pageIndex))
        return pageIndex;
    if (defaultMarquee || marqueeHome == kDefaultMarquee) return kDefaultMarquee;
    return kNoMarquee;
}

std::unique_ptr<MarqueeBand>& TabbedForm::marqueeEntry(int source) {
    return source == kDefaultMarquee ? defaultMarquee : pageMarquees[size_t(source)];
}

void TabbedForm::showMarqueeFrom(int source) {
    // Needed for more than speed: the entry of the marquee on show is empty, so going on would put
    // null into the band.
    if (source == marqueeHome) return;
    MarqueeBand* next = source == kNoMarquee ? nullptr : marqueeEntry(source).release();
    std::unique_ptr<MarqueeBand> back(infoLine.exchangeMarqueeItem(next));
    // Going from a page that uses the default to page 2 with its own marquee, entry 2 is emptied
    // into the band, the default returns to defaultMarquee and marqueeHome becomes 2.
    if (marqueeHome != kNoMarquee) marqueeEntry(marqueeHome) = std::move(back);
    marqueeHome = source;
}

void TabbedForm::setMarquee(MarqueeBand* m) {
    std::unique_ptr<MarqueeBand> incoming(m);
    const bool inBand = marqueeHome == kDefaultMarquee;
    MarqueeBand* previous = inBand ? infoLine.getMarquee() : defaultMarquee.get();
    if (previous == m) {
        (void)incoming.release();  // the form's already
        return;
    }
    if (m) m->screen = this;
    const std::unique_ptr<MarqueeBand> gone = std::move(defaultMarquee);
    defaultMarquee = std::move(incoming);
    // A first default only waits in its entry; the band takes it up when a page without its own
    // marquee is next selected.
    if (!previous) return;
    if (!inBand) {
        showMarqueeFrom(marqueeSourceOf(selectedPage));
        return;
    }
    // The band shows the previous default: the new one (or none) takes its place there.
    MarqueeBand* next = defaultMarquee.release();
    const std::unique_ptr<MarqueeBand> replaced(infoLine.exchangeMarqueeItem(next));
    marqueeHome = next ? kDefaultMarquee : kNoMarquee;
}

void TabbedForm::setPageMarquee(int pageIndex, MarqueeBand* m) {
    std::unique_ptr<MarqueeBand> incoming(m);
    // The form owns m from the call on, so an index outside the pages destroys it. Before
    // createPages that is so for every index.
    if (pageIndex < 0 || pageIndex >= int(pageMarquees.size())) return;
    std::unique_ptr<MarqueeBand>& entry = pageMarquees[size_t(pageIndex)];
    MarqueeBand* previous = marqueeHome == pageIndex ? infoLine.getMarquee() : entry.get();
    if (previous == m) {
        (void)incoming.release();  // the form's already
        return;
    }
    if (m) m->screen = this;
    if (pageIndex != selectedPage) {
        entry = std::move(incoming);
        return;
    }
    // The selected page's marquee goes into the band at once (none leaves it empty); what
    // the band showed goes back to its entry, or goes when it was this page's own.
    const std::unique_ptr<MarqueeBand> gone = std::move(entry);
    std::unique_ptr<MarqueeBand> back(infoLine.exchangeMarqueeItem(incoming.release()));
    // Only the default is put back. If the band showed this page's previous marquee, it stays in
    // back and is destroyed on return.
    if (marqueeHome == kDefaultMarquee) defaultMarquee = std::move(back);
    marqueeHome = m ? pageIndex : kNoMarquee;
}

void TabbedForm::setPageTurn(int pageIndex, bool turns) {
    if (pageIndex >= 0 && pageIndex < int(pageTurn.size())) pageTurn[size_t(pageIndex)] = turns;
}

void TabbedForm::selectPage(int index) {
    if (index < 0 || index >= getPageCount()) return;
    // The listener is asked before anything changes, so a refusal leaves page, bar and marquee as
    // they were. Selecting the current page again is not filtered out and runs all the steps.
    if (pageListener && !pageListener->allowPageChange(selectedPage, index)) return;
    const int old = selectedPage;
    // The old page must be hidden and lose the focus while content still points at it.
    if (Container* current = getContent(); current && current->isShown) {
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
    showMarqueeFrom(marqueeSourceOf(index));
    page->requestFullInit();
    relayoutNeeded = true;
    if (isShown()) {
        page->showNotify();
        column.setScrollOffset(0, false);
        repaint();
    }
    // Told last, when the new page, its marquee and the scroll position are already in place.
    if (pageListener) pageListener->pageChanged(old, index);
}

int TabbedForm::dispatchKeyPressed(int vk, int action) {
    // While the bar has the focus the page gets no keys at all, and the result is 0 whatever
    // navigateTabs did.
    if (barFocused) {
        navigateTabs(vk, action);
        return 0;
    }
    const int taken = Form::dispatchKeyPressed(vk, action);
    if (taken) return taken;
    const bool turns = selectedPage < int(pageTurn.size()) && pageTurn[size_t(selectedPage)];
    // Only keys the page left unused get here: UP moves the focus to the bar on any page, while
    // LEFT and RIGHT turn pages only where setPageTurn allowed it.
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
        // The digit keys 6 and 4 are kept from turning pages even when they arrive as RIGHT and
        // LEFT. There is no wrap: with three pages, RIGHT on page 2 changes nothing but still
        // returns 1.
        return 0;
    } else if (action == RIGHT && vk != KEY_NUM6 && target < getPageCount() - 1) {
        ++target;
    } else if (action == LEFT && vk != KEY_NUM4 && target > 0) {
        --target;
    }
    if (target != selectedPage) selectPage(target);
    return 1;
}
