// The strip of tab captions above the pages of a TabbedForm or inside a TabItem: one
// caption item per page in a horizontally scrolled strip between two arrow marks, the
// selected tab highlighted (orange while the bar has the focus, white otherwise). LEFT and
// RIGHT only note the tab they aim at (the owner turns pages with its own keys); a stylus
// choice of a tab or an arrow goes to the owner at once.
#pragma once

#include <vector>

#include "ui/Item.h"
#include "util/OwningList.h"

class ImageItem;

// The control whose pages the bar names.
class TabBarOwner {
  public:
    virtual ~TabBarOwner() = default;
    virtual void selectPage(int index) = 0;
};

// May refuse a change of page of a tabbed control, and hears of each one.
class TabPageListener {
  public:
    virtual ~TabPageListener() = default;
    virtual bool allowPageChange(int oldIndex, int newIndex) = 0;
    virtual void pageChanged(int oldIndex, int newIndex) = 0;
};

class Container;

// Appends an item to a page of a tabbed control (styled first when a style is given; an
// item that is a container does not cycle its focus): its index, -1 without page or item.
int appendToTabPage(Container* page, Item* item, Style* itemStyle);

class TabBar : public Item {
  public:
    static constexpr int kArrowMargin = 5;
    static constexpr plat::COLORREF kActiveArrowColour = 0x008BC7;

    // Either list may be empty: the shorter one is made as long as the other (empty
    // captions, no pictures).
    TabBar(const std::vector<plat::WString>& captions, const std::vector<ImagePtr>& images,
           Style* style);
    ~TabBar() override;

    void setStyle(Style* style) override;
    void calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;
    int keyPressed(int keyCode, int gameAction) override;
    int pointerPressed(int x, int y) override;
    StyleRef focus(Style* focusedStyle, int direction) override;
    void defocus(Style* restoreStyle) override;
    void requestFullInit() override { invalidateAll(); }
    unsigned traits() const override { return TRAIT_TAB_BAR; }
    std::vector<Item*> dumpChildren() const override;

    void selectTab(int index);
    int getSelectedIndex() const { return selectedIndex; }
    int getTabCount() const { return int(tabs.size()); }
    ImageItem* getTab(int index) const;
    // Every caption and the bar lay out again.
    void invalidateAll();

    TabBarOwner* owner = nullptr;
    int selectedIndex = 0;
    int scrollX = 0;  // 0 or negative
    int arrowSize = 10;
    int arrowMargin = kArrowMargin;
    bool wrapAround = false;
    int rightArrowX = 0;  // where the right arrow area begins, relative to the bar
    int targetIndex = 0;  // the tab chosen by the last key or stylus action

  private:
    int arrowRoom() const { return arrowMargin + arrowSize / 2; }
    int previousTab() const;
    int nextTab() const;
    bool hasPrevious() const { return selectedIndex > 0 || wrapAround; }
    bool hasNext() const { return selectedIndex < getTabCount() - 1 || wrapAround; }

    OwningList<ImageItem> tabs;
    // The bar's own copies of the three tab looks (a font given to the bar goes into them).
    StyleRef selectedStyle;
    StyleRef selectedFocusedStyle;
    StyleRef tabStyle;
    StyleRef currentSelectedStyle;
};
