// A tab control inside a page: a Container whose two children are its own tab bar and the
// page container of the selected tab. LEFT and RIGHT that the focused part does not use
// turn pages (no wrap), and a tap on a tab selects its page.
#pragma once

#include <memory>
#include <vector>

#include "ui/Container.h"
#include "widgets/TabBar.h"

class TabItem : public Container, public TabBarOwner {
  public:
    // The bar's style is the item style's property 20081, else createTabStyle. Pages take
    // the item style without background when it has property 20082, else the default one.
    TabItem(const plat::WString& caption, const std::vector<plat::WString>& captions,
            const std::vector<ImagePtr>& images, Style* style);
    ~TabItem() override;

    void setStyle(Style* style) override;
    int keyPressed(int keyCode, int gameAction) override;
    unsigned traits() const override { return TRAIT_TAB_ITEM; }

    // The item's index in the page; -1 for no item or a page that does not exist (the item
    // then stays the caller's).
    int appendToPage(int pageIndex, Item* item, Style* itemStyle = nullptr);
    // Shows that page; an index outside the pages changes nothing.
    void selectPage(int index) override;

    int getSelectedPage() const { return selectedPage; }
    int getPageCount() const { return int(pages.size()); }
    Container* getPage(int index) const;
    TabBar* getTabBar() const { return tabBar; }

    TabPageListener* pageListener = nullptr;

  private:
    TabBar* tabBar = nullptr;  // child 0
    // One entry per page. The selected page is child 1, owned by the Container part (its
    // entry here is empty); the others wait here.
    std::vector<std::unique_ptr<Container>> pages;
    int selectedPage = 0;
};
