/*
 * Manages one text line of a screen, directly above the lowest titleBarHeight pixels. Items
 * reserve widths from its right end, and a marquee band takes what is left of them. The sum of the
 * widths is kept in total, from which placeMarquee derives the band's width. The band is owned
 * here; the reserving items are only pointed to.
 */
#include "ui/InfoLine.h"

#include <algorithm>

#include "ui/Graphics.h"
#include "ui/Screen.h"
#include "ui/UiMetrics.h"
#include "ui/WidgetInterfaces.h"

namespace {

constexpr plat::COLORREF kNoBackground = 0x231009;

}  // namespace

InfoLine::InfoLine(Screen& s) : screen(s) {}

InfoLine::~InfoLine() {
    if (marquee) marquee->hideNotify();
}

plat::Rect InfoLine::reserveInfoLineWidth(Item* item, int w) {
    // An item holds at most one reservation, so its former width is taken off before the new one
    // is placed. With 30 already reserved on a row 240 wide, a width of 20 gives 190 to 210.
    auto it = std::find_if(reservations.begin(), reservations.end(),
                           [item](const auto& r) { return r.first == item; });
    if (it != reservations.end()) {
        total -= it->second;
        reservations.erase(it);
    }
    int before = total;
    if (w > 0) reservations.emplace_back(item, w);
    total += std::max(0, w);
    shown = total > 0;
    const plat::Rect row = rowRect();
    // Each reservation lies left of the ones made before it.
    return plat::Rect{row.right - before - w, row.top, row.right - before, row.bottom};
}

int InfoLine::getInfoLineHeight() const {
    return marquee || shown ? uiMetrics().lineHeight : 0;
}

plat::Rect InfoLine::rowRect() const {
    const int H = screen.fullHeight, T = screen.titleBarHeight, L = uiMetrics().lineHeight;
    return plat::Rect{0, H - T - L, screen.width, H - T};
}

void InfoLine::paintInfoLine(Graphics* g) {
    const plat::Rect row = rowRect();
    if (row.intersect(g->getDC()->clipBox()).isEmpty()) return;  // a repaint elsewhere
    g->getDC()->fillRect(row, kNoBackground);
    for (const auto& reservation : reservations)
        if (reservation.first->isShown) reservation.first->paintReservation(g);
}

int InfoLine::reservationsWithin(const Item* item) const {
    return int(std::count_if(reservations.begin(), reservations.end(),
                             [item](const auto& r) { return isWithinItem(r.first, item); }));
}

void InfoLine::setInfoText(const plat::WString& text) {
    if (!plat::equalsNoCase(text, infoText)) infoText = text;
}

void InfoLine::setMarqueeItem(MarqueeBand* item) {
    // Deletes the replaced band. Setting the current band again yields null, so nothing is
    // deleted.
    std::unique_ptr<MarqueeBand> old(exchangeMarqueeItem(item));
}

// Takes ownership of the new band and hands the old one to the caller, who must delete it or keep
// it.
MarqueeBand* InfoLine::exchangeMarqueeItem(MarqueeBand* item) {
    if (item == marquee.get()) return nullptr;
    MarqueeBand* old = marquee.release();
    const bool wasShown = screen.isShown();
    if (old && wasShown) old->hideNotify();
    marquee.reset(item);
    // The band has its screen and its place before showNotify is called.
    if (marquee) {
        marquee->screen = &screen;
        if (screen.laidOut) placeMarquee();
        if (wasShown) marquee->showNotify();
    }
    // The band's line comes or goes: the content's height changes.
    if (screen.laidOut && !old != !item) screen.relayoutNeeded = true;
    return old;
}

void InfoLine::placeMarquee() {
    // reserveInfoLineWidth does not call this, so after a change of the reservations the band
    // keeps its old width until the next call.
    if (marquee) marquee->setBand(0, rowRect().top, 0, screen.width - total);
}

void InfoLine::forgetItem(const Item* item) {
    // Must run before the item is destroyed, because paintInfoLine follows the stored pointers.
    std::erase_if(reservations, [item](const auto& r) { return isWithinItem(r.first, item); });
}
