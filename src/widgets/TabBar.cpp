/*
 * Lays out, paints and hit-tests a row of caption items that the bar owns itself. The layout
 * derives scrollX from the selected tab, painting draws the tabs at the resulting places and
 * records where the right arrow area begins, and pointerPressed relies on both. A stylus choice
 * goes to the owner's selectPage, which has to call selectTab back if it accepts: only selectTab
 * moves the selection and asks for a new layout.
 */
#include "widgets/TabBar.h"

#include <algorithm>

#include "ui/Container.h"
#include "ui/DefaultStyles.h"
#include "ui/Graphics.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"
#include "widgets/ImageItem.h"

namespace {

void line(plat::Dc* dc, int x1, int y1, int x2, int y2) {
    dc->moveTo(x1, y1);
    dc->lineTo(x2, y2);
}

}  // namespace

int appendToTabPage(Container* page, Item* item, Style* itemStyle) {
    if (!item || !page) return -1;
    if (itemStyle) item->setStyle(itemStyle);
    if (auto* c = dynamic_cast<Container*>(item)) c->allowCycling = false;
    page->add(item);
    return page->size() - 1;
}

TabBar::TabBar(const std::vector<plat::WString>& captions, const std::vector<ImagePtr>& images,
               Style* s)
    : Item(u"", 0, BUTTON, s),
      arrowSize(int(uiMetrics().scale * 10)),
      arrowMargin(uiScaled(kArrowMargin)),
      selectedStyle(new Style(*tabBarStyle(0))),
      selectedFocusedStyle(new Style(*tabBarStyle(1))),
      tabStyle(new Style(*tabBarStyle(2))),
      currentSelectedStyle(selectedStyle) {
    const size_t n = std::max(captions.size(), images.size());
    for (size_t i = 0; i < n; ++i) {
        auto tab = std::make_unique<ImageItem>(u"", i < images.size() ? images[i] : nullptr, 0,
                                               i < captions.size() ? captions[i] : plat::WString(),
                                               tabStyle.get(), plat::WString());
        tab->parent = this;
        tabs.push_back(std::move(tab));
    }
    if (!tabs.empty()) tabs[0]->setStyle(selectedStyle.get());
}

TabBar::~TabBar() {
    tabs.clear();  // the captions go before the bar's styles
}

ImageItem* TabBar::getTab(int index) const {
    return index >= 0 && index < getTabCount() ? tabs[size_t(index)] : nullptr;
}

std::vector<Item*> TabBar::dumpChildren() const {
    return std::vector<Item*>(tabs.begin(), tabs.end());
}

int TabBar::previousTab() const {
    return selectedIndex > 0 ? selectedIndex - 1 : getTabCount() - 1;
}

int TabBar::nextTab() const {
    // The count is tested first because a remainder by zero is undefined. With three tabs, 2 leads
    // back to 0, a step that hasNext lets through only when wrapAround is set.
    return getTabCount() > 0 ? (selectedIndex + 1) % getTabCount() : 0;
}

void TabBar::setStyle(Style* s) {
    Item::setStyle(s);
    if (s && s->font)
        for (Style* look : {selectedStyle.get(), selectedFocusedStyle.get(), tabStyle.get()})
            look->font = s->font;
    for (int i = 0; i < getTabCount(); ++i)
        tabs[size_t(i)]->setStyle(i == selectedIndex ? currentSelectedStyle.get() : tabStyle.get());
}

// Does not tell the owner, so the owner can call it from its own selectPage without a loop.
// targetIndex moves along, so that no earlier aim outlives the change.
void TabBar::selectTab(int index) {
    if (index < 0 || index >= getTabCount()) return;
    if (ImageItem* old = getTab(selectedIndex)) old->setStyle(tabStyle.get());
    selectedIndex = index;
    targetIndex = index;
    tabs[size_t(index)]->setStyle(currentSelectedStyle.get());
    requestInit();
}

void TabBar::invalidateAll() {
    for (ImageItem* tab : tabs) tab->requestInit();
    requestInit();
}

// Tabs stand side by side between the two arrow areas; the strip scrolls so that the
// selected tab is always wholly between them.
void TabBar::calcContentSize(int, int lineWidth) {
    const int room = arrowRoom();
    const int inner = std::max(0, lineWidth - 2 * room);
    int x = room, height = room;
    for (size_t i = 0; i < tabs.size(); ++i) {
        tabs[i]->getItemHeight(inner, inner);
        tabs[i]->relativeX = x;  // in the unscrolled strip until the scroll is known
        height = std::max(height, tabs[i]->itemHeight);
        x += tabs[i]->itemWidth;
    }
    contentWidth = x + room;
    contentHeight = height;
    // The old scroll is kept unless the selected tab would be cut. With room 10, lineWidth 200 and
    // scrollX 0, a tab at 180 of width 40 would end at 220, beyond 190, so scrollX becomes 200 -
    // 10 - 40 - 180 = -30 and the tab spans 150 to 190. Selecting the first tab always returns the
    // strip to 0.
    if (ImageItem* sel = getTab(selectedIndex); sel && selectedIndex > 0) {
        const int left = sel->relativeX;
        if (left + scrollX < room)
            scrollX = room - left;
        else if (left + scrollX + sel->itemWidth > lineWidth - room)
            scrollX = lineWidth - room - sel->itemWidth - left;
    } else {
        scrollX = 0;
    }
    for (size_t i = 0; i < tabs.size(); ++i) {
        tabs[i]->relativeX += scrollX;
        tabs[i]->relativeY = height - tabs[i]->itemHeight + uiScaled(1);
    }
}

void TabBar::paintContent(int x, int y, int, int rightBorder, Graphics* g) {
    plat::Dc* dc = g->getDC();
    const int half = arrowSize / 2;
    const int arrowTop = y + (contentHeight - arrowSize) / 2;
    plat::Pen old =
        dc->selectPen(plat::Pen{plat::PenStyle::Solid, 1, scrollX != 0 ? kActiveArrowColour : 0});
    for (int j = 0; j < half; ++j) line(dc, x + j, arrowTop + half - j, x + j, arrowTop + half + j);
    const int limit = rightBorder - half - arrowMargin;
    // Turned from a painting coordinate into the bar's own, in which pointerPressed gets its x;
    // the value therefore follows the last paint.
    rightArrowX = limit - x + contentX;
    bool cutOnTheRight = false;
    {
        const int left = x + half + arrowMargin;
        GraphicsClip clip(g, left, g->getClipY(), std::max(0, limit - left), g->getClipHeight());
        for (ImageItem* tab : tabs) {
            const int tx = x + tab->relativeX;
            tab->paint(tx, y + tab->relativeY, tx, tx + tab->itemWidth, g, true);
            // Later tabs lie still further right, so the first one past the limit ends the loop.
            // The right arrow's colour depends on this result, which is why that arrow is drawn
            // after the tabs.
            if (tx + tab->itemWidth > limit) {
                cutOnTheRight = true;
                break;
            }
        }
    }
    dc->selectPen(plat::Pen{plat::PenStyle::Solid, 1, cutOnTheRight ? kActiveArrowColour : 0});
    const int ax = limit + arrowMargin;
    for (int j = 0; j < half; ++j)
        line(dc, ax + j, arrowTop + j, ax + j, arrowTop + arrowSize - j - 1);
    dc->selectPen(old);
}

int TabBar::keyPressed(int keyCode, int gameAction) {
    // Returns 0 even when the aim has changed, so that the key counts as unused and the owner can
    // turn the page with it; the selection itself stays put here.
    if (gameAction == RIGHT) {
        if (hasNext()) targetIndex = nextTab();
        return 0;
    }
    if (gameAction == LEFT) {
        if (hasPrevious()) targetIndex = previousTab();
        return 0;
    }
    return Item::keyPressed(keyCode, gameAction);
}

int TabBar::pointerPressed(int x, int y) {
    if (!isInItemArea(x, y)) return 0;
    targetIndex = selectedIndex;
    const int room = arrowRoom();
    // The arrow areas are tested before the tabs because tabs of a scrolled strip can extend
    // beneath them, where they are clipped from view.
    if (hasPrevious() && x <= contentX + room) {
        targetIndex = previousTab();
    } else if (hasNext() && x >= rightArrowX && x <= rightArrowX + room) {
        targetIndex = nextTab();
    } else {
        for (size_t i = 0; i < tabs.size(); ++i) {
            const int left = contentX + tabs[i]->relativeX;
            if (x >= left && x <= left + tabs[i]->itemWidth) {
                targetIndex = int(i);
                break;
            }
        }
    }
    if (targetIndex != selectedIndex && owner) owner->selectPage(targetIndex);
    // An owner that accepts has called selectTab by now, so the two indexes agree and the press
    // counts as used. If its listener refuses, they still differ and the result is 0. A tap on the
    // selected tab gives 1 without calling the owner.
    return targetIndex == selectedIndex ? 1 : 0;
}

StyleRef TabBar::focus(Style* focused, int direction) {
    // Remembered as well as applied, so that a tab selected while the bar has the focus gets the
    // focused look too.
    currentSelectedStyle = selectedFocusedStyle;
    if (ImageItem* sel = getTab(selectedIndex)) sel->setStyle(currentSelectedStyle.get());
    return Item::focus(focused, direction);
}

void TabBar::defocus(Style* restoreStyle) {
    currentSelectedStyle = selectedStyle;
    if (ImageItem* sel = getTab(selectedIndex)) sel->setStyle(currentSelectedStyle.get());
    Item::defocus(restoreStyle);
}
