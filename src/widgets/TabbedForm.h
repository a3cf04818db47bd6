// A whole screen of pages behind a tab bar: the bar is the form's header item and the
// selected page is its content container. Each page may have its own marquee (else the
// form's default one) and may let LEFT and RIGHT that the page does not use turn pages.
// The form starts with the bar focused: DOWN gives the focus to the page, UP that the page
// does not use gives it back to the bar.
#pragma once

#include <memory>
#include <vector>

#include "ui/Form.h"
#include "widgets/TabBar.h"

class Container;
class MarqueeBand;

class TabbedForm : public Form, public TabBarOwner {
  public:
    explicit TabbedForm(const plat::WString& title);
    ~TabbedForm() override;

    // One page per caption (or per picture without captions); page 0 is the form's content
    // container. The style becomes the form's and the pages' (without background); its
    // font goes to the bar.
    void createPages(const plat::WString& text, const std::vector<plat::WString>& captions,
                     const std::vector<ImagePtr>& images, Style* style);
    // The item's index in the page; -1 for no item or a page that does not exist (the item
    // then stays the caller's).
    int appendToPage(int pageIndex, Item* item, Style* itemStyle = nullptr);
    // The form takes the marquee (null: none); it shows on every page without its own.
    void setMarquee(MarqueeBand* marquee);
    void setPageMarquee(int pageIndex, MarqueeBand* marquee);
    void setPageTurn(int pageIndex, bool turns);
    void selectPage(int index) override;

    int dispatchKeyPressed(int vk, int action) override;

    int getSelectedPage() const { return selectedPage; }
    int getPageCount() const { return int(pages.size()); }
    bool turnsPages(int pageIndex) const {
        return pageIndex >= 0 && pageIndex < int(pageTurn.size()) && pageTurn[size_t(pageIndex)];
    }
    Container* getPage(int index) const;
    TabBar* getTabBar() const { return tabBar; }
    bool isBarFocused() const { return barFocused; }

    TabPageListener* pageListener = nullptr;

  private:
    // Where the marquee in the screen's band slot comes from: a page's index or these.
    enum : int { kNoMarquee = -2, kDefaultMarquee = -1 };

    // UP focuses the bar, DOWN leaves it, LEFT and RIGHT turn pages (no wrap).
    int navigateTabs(int vk, int action);
    // What a page shows in the band: its own marquee, else the default one, else none.
    int marqueeSourceOf(int pageIndex) const;
    std::unique_ptr<MarqueeBand>& marqueeEntry(int source);
    // Puts that source's marquee into the band slot; the one there goes back to its entry.
    void showMarqueeFrom(int source);

    TabBar* tabBar = nullptr;  // the header item
    StyleRef barPreviousStyle;
    // Every page; page 0 is the screen's own content container, the others are the form's
    // (ownPages). The selected one is the screen's content.
    std::vector<Container*> pages;
    std::vector<std::unique_ptr<Container>> ownPages;
    // The marquees, each in its entry unless it is in the screen's band slot, which then
    // owns it (marqueeHome tells whose entry it is).
    std::vector<std::unique_ptr<MarqueeBand>> pageMarquees;
    std::unique_ptr<MarqueeBand> defaultMarquee;
    int marqueeHome = kNoMarquee;
    std::vector<bool> pageTurn;
    int selectedPage = 0;
    bool barFocused = true;
};
