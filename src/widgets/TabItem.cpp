#include "widgets/TabItem.h"

#include "ui/DefaultStyles.h"
#include "ui/Screen.h"
#include "ui/Style.h"

TabItem::TabItem(const plat::WString& caption, const std::vector<plat::WString>& captions,
                 const std::vector<ImagePtr>& images, Style* s)
    : Container(caption, false, s, -1) {
    StyleRef barStyle;
    if (s) {
        barStyle = s->getStyleProperty(StylePropertyId::TabStyle);
        if (!barStyle) barStyle = createTabStyle();
    }
    tabBar = new TabBar(captions, images, barStyle.get());
    tabBar->owner = this;
    Style* pageStyle = nullptr;
    if (s) pageStyle = s->hasProperty(StylePropertyId::TabPageOwnStyle) ? s : defaultItemStyle();
    for (int i = 0; i < tabBar->getTabCount(); ++i) {
        auto page = std::make_unique<Container>(u"", false, nullptr, -1);
        if (pageStyle) page->applyStyle(pageStyle, true);
        page->allowCycling = false;
        page->parent = this;  // also while not shown, so that its items find the screen
        pages.push_back(std::move(page));
    }
    add(tabBar);
    if (!pages.empty()) add(pages[0].release());
}

// The waiting pages go first, then the Container part destroys the bar and the selected
// page.
TabItem::~TabItem() {
    pages.clear();
}

Container* TabItem::getPage(int index) const {
    if (index < 0 || index >= getPageCount()) return nullptr;
    if (Container* waiting = pages[size_t(index)].get()) return waiting;
    return index == selectedPage ? dynamic_cast<Container*>(get(1)) : nullptr;
}

void TabItem::setStyle(Style* s) {
    Item::setStyle(s);
    if (!s || !s->font || !tabBar || !tabBar->style) return;
    tabBar->style->font = s->font;
    if (Style* focused = tabBar->style->getStyleProperty(StylePropertyId::FocusedStyle))
        focused->font = s->font;
    tabBar->setStyle(tabBar->style.get());
}

int TabItem::appendToPage(int pageIndex, Item* item, Style* itemStyle) {
    return appendToTabPage(getPage(pageIndex), item, itemStyle);
}

void TabItem::selectPage(int index) {
    Container* page = getPage(index);
    if (!page || size() < 2) return;
    if (pageListener && !pageListener->allowPageChange(selectedPage, index)) return;
    const int old = selectedPage;
    Container* current = getPage(selectedPage);
    if (current->isShown) {
        current->hideNotify();
        if (current->isFocused) current->defocus(current->style.get());
    }
    selectedPage = index;
    tabBar->selectTab(index);
    // The page takes the old one's place as child 1 (a focused old page hands the focus on);
    // the old one waits in its entry again.
    Item* incoming = index == old ? get(1) : pages[size_t(index)].release();
    if (std::unique_ptr<Item> left = set(1, incoming, page->style.get()))
        pages[size_t(old)].reset(static_cast<Container*>(left.release()));
    page->setScrollHeight(-1);
    page->background = nullptr;
    page->border = nullptr;
    page->borderWidth = 0;
    if (isShown) page->showNotify();
    if (pageListener) pageListener->pageChanged(old, index);
    requestFullInit();
    // The control stays in view with its new page, wherever it stands on the page (taking
    // the page to its top could leave the control below the view).
    if (auto* c = dynamic_cast<Container*>(parent)) c->itemToReveal = this;
    if (Screen* s = getScreen()) s->repaint();
}

int TabItem::keyPressed(int keyCode, int gameAction) {
    if (Container::keyPressed(keyCode, gameAction)) return 1;
    int target = selectedPage;
    if (gameAction == RIGHT && keyCode != KEY_NUM6 && target < getPageCount() - 1)
        ++target;
    else if (gameAction == LEFT && keyCode != KEY_NUM4 && target > 0)
        --target;
    if (target == selectedPage) return 0;
    selectPage(target);
    return 1;
}
