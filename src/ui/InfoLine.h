// The bar row of a screen, the line above the soft-key bar: either the marquee's band or
// the room items reserve there (a chart's value box, a table's), each left of the ones
// reserved before it. The content column is one line shorter while the row shows.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/Gdi.h"
#include "platform/Str.h"

class Graphics;
class Item;
class MarqueeBand;
class Screen;

class InfoLine {
  public:
    explicit InfoLine(Screen& screen);
    ~InfoLine();
    InfoLine(const InfoLine&) = delete;
    InfoLine& operator=(const InfoLine&) = delete;

    // Records (or replaces) the width the item reserves and returns its rectangle.
    plat::Rect reserveInfoLineWidth(Item* item, int width);
    // The line height while the row shows (a marquee or a reservation), else 0.
    int getInfoLineHeight() const;
    // The row's background, then what each item that reserved room shows there.
    void paintInfoLine(Graphics* g);
    bool isShown() const { return shown; }
    void hide() { shown = false; }
    int getTotal() const { return total; }
    // How many reservations `item` or items inside it keep in the row.
    int reservationsWithin(const Item* item) const;
    plat::Rect rowRect() const;

    void setInfoText(const plat::WString& text);
    const plat::WString& getInfoText() const { return infoText; }

    // Replaces the marquee (the old one is hidden and deleted).
    void setMarqueeItem(MarqueeBand* item);
    // Puts the marquee into the band slot without deleting the one there, which is returned
    // (hidden when the screen is shown; null when the slot held the same item).
    MarqueeBand* exchangeMarqueeItem(MarqueeBand* item);
    MarqueeBand* getMarquee() const { return marquee.get(); }
    // The marquee's band at the screen's size.
    void placeMarquee();

    // The item (or one above it) is being deleted.
    void forgetItem(const Item* item);

  private:
    Screen& screen;
    std::vector<std::pair<Item*, int>> reservations;
    int total = 0;
    bool shown = false;
    plat::WString infoText;
    std::unique_ptr<MarqueeBand> marquee;
};
