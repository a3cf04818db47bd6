/*
 * Scrolls a text through a fixed band by drawing spaced copies from a shifting start. showNotify()
 * picks the text and joins the screen's ticker, tick() moves scrollPos and asks for a repaint, and
 * hideNotify() leaves the ticker again. setBand() must supply the band first: until then
 * paintBand() draws nothing and tick() does not scroll.
 */
#include "widgets/MarqueeItem.h"

#include "ui/AnimationTicker.h"
#include "ui/Display.h"
#include "ui/Fonts.h"
#include "ui/Graphics.h"
#include "ui/Screen.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"
#include "widgets/MarqueeTextMap.h"

namespace {

constexpr int kOverlayMenu = 1;  // a menu or keypad is open
constexpr int kOverlayCode = 2;  // the stock-code keypad is open

}  // namespace

MarqueeItem::MarqueeItem(const plat::WString& initial, const plat::WString& id, Style* s)
    : MarqueeBand(nullptr), marqueeId(id), text(initial), defaultText(initial) {
    if (s) setStyle(s);
}

MarqueeItem::~MarqueeItem() {
    if (Screen* s = getScreen(); s && s->getTicker()) s->getTicker()->remove(this);
}

void MarqueeItem::setStyle(Style* s) {
    Item::setStyle(s);
    // A null style leaves the colour as it was, white at first.
    if (s) colour = s->getColor();
}

plat::FontPtr MarqueeItem::textFont() const {
    return style && style->font ? style->font : getDefaultFont();
}

void MarqueeItem::setBand(int x, int y, int left, int right) {
    bandX = x;
    bandY = y;
    bandLeft = left;
    bandRight = right;
    layout(right - left, right - left);
}

void MarqueeItem::paintBand(Graphics* g) {
    if (!bandSet()) return;
    paint(bandX, bandY, 0, bandRight, g, false);
}

void MarqueeItem::calcContentSize(int, int lineWidth) {
    if (text.empty()) {
        contentWidth = contentHeight = 0;
        return;
    }
    // The whole line is claimed whatever the text's length, as the copies fill the band.
    contentWidth = lineWidth;
    contentHeight = uiMetrics().fontHeight;
}

void MarqueeItem::paintContent(int x, int y, int, int rightBorder, Graphics* g) {
    if (text.empty()) return;
    plat::Dc* dc = g->getDC();
    plat::FontPtr f = textFont();
    int w = f->textExtent(text).cx;
    GraphicsClip band(g, x, y, rightBorder - x, contentHeight);
    plat::FontPtr oldFont = dc->selectFont(f);
    plat::COLORREF oldColour = dc->setTextColor(colour);
    int oldMode = dc->setBkMode(plat::TRANSPARENT);
    // With a text 100 wide, gap 30, scrollPos -40 and a band of 200, copies start at -40 and 90;
    // the next, at 220, is outside. The clip cuts off what lies left of the band.
    for (int e = scrollPos; x + e < rightBorder; e += w + uiScaled(kGap)) {
        plat::Rect r{x + e, y, rightBorder, y + contentHeight};
        dc->drawText(text, r, plat::DT_VCENTER | plat::DT_SINGLELINE);
    }
    dc->setBkMode(oldMode);
    dc->setTextColor(oldColour);
    dc->selectFont(oldFont);
}

int MarqueeItem::tick() {
    ++tickCount;
    Display* display = theDisplay();
    Screen* s = getScreen();
    if (!display || !bandSet() || tickCount < ticksPerStep || !s) return 0;
    // tickCount is not reset here, so the first tick after the menu closes moves the text at once.
    if (display->getCurrent() != s || (s->keypads.getOverlayFlags() & kOverlayMenu)) return 0;
    int w = textFont()->textExtent(text).cx;
    scrollPos -= uiScaled(kStep);
    // For a text 100 wide the second copy stands at 0 when scrollPos reaches -130, so going back
    // to 0 shows the same picture.
    if (-scrollPos >= w + uiScaled(kGap)) scrollPos = 0;
    // The code keypad lies over the band: the whole screen keeps it on top.
    if (s->keypads.getOverlayFlags() & kOverlayCode)
        s->repaint();
    else
        display->repaintItem(bandX, bandY, 0, bandRight, this);
    tickCount = 0;
    return 1;
}

void MarqueeItem::showNotify() {
    auto it = marqueeTexts().find(marqueeId);
    plat::WString next = it != marqueeTexts().end() ? it->second : plat::WString();
    // An unknown id and an empty stored text both fall back to the default.
    if (next.empty()) next = defaultText;
    if (next != text) {
        text = next;
        isLayoutValid = false;
        if (bandSet()) layout(bandRight - bandLeft, bandRight - bandLeft);
    }
    if (Screen* s = getScreen(); s && s->getTicker()) {
        // Removing first keeps a repeated show from registering the item twice.
        s->getTicker()->remove(this);
        s->getTicker()->add(this);
    }
    Item::showNotify();
}

void MarqueeItem::hideNotify() {
    // scrollPos is kept, so the text resumes where it stopped.
    if (Screen* s = getScreen(); s && s->getTicker()) s->getTicker()->remove(this);
    Item::hideNotify();
}
