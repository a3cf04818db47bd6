#include "widgets/GifItem.h"

#include "platform/Time.h"
#include "ui/AnimationTicker.h"
#include "ui/DefaultStyles.h"
#include "ui/Display.h"
#include "ui/Graphics.h"
#include "ui/Screen.h"
#include "ui/UiMetrics.h"

GifItem::GifItem(const plat::WString& file) : GifItem(file, decodeGifFile(file)) {}

GifItem::GifItem(const plat::WString& file, std::unique_ptr<GifAnimation> decoded)
    : Item(gifItemStyle()), path(file) {
    if (!animation.take(std::move(decoded))) animation.clear();
    ticksPerFrame = animation.getCurrentDelay() / int(AnimationTicker::kPeriodMs);
}

GifItem::~GifItem() {
    if (Screen* s = getScreen(); s && s->getTicker()) s->getTicker()->remove(this);
}

void GifItem::calcContentSize(int, int) {
    contentWidth = uiScaled(animation.frameWidth());
    contentHeight = uiScaled(animation.frameHeight());
}

void GifItem::paintContent(int x, int y, int, int, Graphics* g) {
    lastPaintTime = plat::tickCount();
    painted = true;
    // Each pixel of the picture covers the screen's pixel scale.
    int w = animation.frameWidth(), h = animation.frameHeight();
    animation.draw(*g->getDC(), x, y, uiScaled(w), uiScaled(h), 0, 0, w, h);
}

// Paints the new frame: the item alone, inside the screen's content area; the whole screen
// when a keypad lies over the page; nothing when it is out of view or a menu is open.
void GifItem::repaintFrame() {
    Screen* s = getScreen();
    Display* d = theDisplay();
    if (!s || !d || !s->isShown() || !painted || !isOnScreen) return;
    const int overlays = s->keypads.getOverlayFlags();
    if (overlays & 1) return;  // a menu or keypad covers the page
    const plat::Rect area{s->contentX, s->contentY, s->contentX + s->contentWidth,
                          s->contentY + s->visibleHeight};
    const plat::Rect box{lastLeftBorder, lastPaintY, lastRightBorder, lastPaintY + itemHeight};
    if (area.intersect(box).isEmpty()) return;
    if (overlays)
        s->repaint();
    else
        d->repaintItemWithin(lastPaintX, lastPaintY, lastLeftBorder, lastRightBorder, this, area);
}

int GifItem::tick() {
    if (animation.isEmpty()) return 1;
    if (++tickCount < ticksPerFrame) return 0;
    if (animation.advance()) {
        tickCount = 0;
        repaintFrame();
    }
    return 0;
}

void GifItem::showNotify() {
    Item::showNotify();
    if (Screen* s = getScreen(); s && s->getTicker()) {
        s->getTicker()->remove(this);  // a second showing must not step it twice as fast
        s->getTicker()->add(this);
    }
}

void GifItem::hideNotify() {
    Item::hideNotify();
    if (Screen* s = getScreen(); s && s->getTicker()) s->getTicker()->remove(this);
}
