/*
 * Paints a bar with a title, a clock and two icons, and keeps the clock current. setTime() starts
 * the ticker, whose ticks take the host's time and repaint when the minute has changed. Painting
 * records the screen and the horizontal positions, which tick() and pointerPressed() use later, so
 * both depend on an earlier paint.
 */
#include "widgets/StatusBarItem.h"

#include "platform/Time.h"
#include "platform/Window.h"
#include "ui/AnimationTicker.h"
#include "ui/Display.h"
#include "ui/Fonts.h"
#include "ui/FrameMessage.h"
#include "ui/Graphics.h"
#include "ui/ImageCache.h"
#include "ui/ScreenHost.h"
#include "ui/UiMetrics.h"

namespace {

ImagePtr resourceImage(const plat::WString& file) {
    return getImage(hostResourceFolder() + u"images\\" + file);
}

int64_t minuteOf(int64_t secondsSince1970) {
    // Rounds down for times before 1970 too, where division alone would round towards zero: -1
    // belongs to minute -1, and 119 to minute 1.
    return secondsSince1970 / 60 - (secondsSince1970 % 60 < 0 ? 1 : 0);
}

}  // namespace

StatusBarItem::StatusBarItem(const plat::WString& operatorFile, const plat::WString& messageFile)
    : operatorIcon(resourceImage(operatorFile)),
      messageIcon(resourceImage(messageFile)),
      textColour(hostThemeColour(u"sys-menu-fc", 0xFFFFFF)),
      backgroundColour(hostThemeColour(u"sys-menu-bc", 0xD68A31)),
      ticker(std::make_unique<AnimationTicker>()) {
    ticker->add(this);
}

StatusBarItem::~StatusBarItem() {
    // The ticker was given a pointer to this item, so it is emptied before the item goes.
    ticker->clear();
}

void StatusBarItem::setTime(int64_t secondsSince1970) {
    time = secondsSince1970;
    ticker->start();
}

plat::WString StatusBarItem::clockText() const {
    plat::LocalTime t;
    if (!plat::localTimeOf(time, t)) return u"-1:-1";
    return plat::format(u"%02d:%02d", int(t.hour), int(t.minute));
}

void StatusBarItem::calcContentSize(int, int lineWidth) {
    contentWidth = lineWidth;
    contentHeight = uiMetrics().titleBarHeight;
}

void StatusBarItem::drawIcon(Graphics* g, const ImagePtr& icon, int x, int y) const {
    if (!icon) return;
    // Centres the icon vertically: 16 pixels in a bar of 26 start 5 below its top.
    const int top = y + (contentHeight - icon->height()) / 2;
    g->getDC()->alphaBlend(x, top, icon->width(), icon->height(), *icon, 0, 0, icon->width(),
                           icon->height());
}

void StatusBarItem::paintContent(int x, int y, int, int rightBorder, Graphics* g) {
    if (Display* d = theDisplay()) paintedOn = d->getCurrent();
    plat::Dc* dc = g->getDC();
    const int h = contentHeight;
    dc->fillRect(plat::Rect{x, y, rightBorder, y + h}, backgroundColour);
    const plat::WString clock = clockText();
    // Selected before the clock is measured, since the extent depends on the font in the device
    // context.
    plat::FontPtr oldFont = dc->selectFont(getDefaultFont());
    plat::COLORREF oldColour = dc->setTextColor(textColour);
    int oldMode = dc->setBkMode(plat::TRANSPARENT);
    const int clockTextWidth = dc->textExtent(clock).cx;
    clockWidth = clockTextWidth + uiScaled(2);
    // Worked out from the right: at scale 1 with a border of 240, a clock of 30 and icons of 16
    // and 32, the title ends at 155, the clock at 187, and the icons fill 187 to 235.
    titleRight = rightBorder - uiScaled(5) -
                 (clockTextWidth + iconWidth(messageIcon) + iconWidth(operatorIcon) + uiScaled(2));
    // Single-line, so that the captions sit in the middle of the bar.
    const unsigned line = plat::DT_SINGLELINE | plat::DT_NOPREFIX | plat::DT_VCENTER;
    plat::Rect titleRect{x + uiScaled(5), y, titleRight, y + h};
    dc->drawText(title, titleRect, line | plat::DT_LEFT);
    plat::Rect clockRect{titleRight, y, titleRight + clockWidth, y + h};
    dc->drawText(clock, clockRect, line | plat::DT_CENTER);
    dc->setBkMode(oldMode);
    dc->setTextColor(oldColour);
    dc->selectFont(oldFont);
    const int iconsLeft = titleRight + clockWidth;
    drawIcon(g, messageIcon, iconsLeft, y);
    drawIcon(g, operatorIcon, iconsLeft + iconWidth(messageIcon), y);
}

int StatusBarItem::pointerPressed(int x, int y) {
    if (x < 0 || y < 0 || x >= itemWidth || y >= itemHeight || !operatorIcon) return 0;
    const int start = titleRight + clockWidth + iconWidth(messageIcon);
    if (x < start) return 0;
    // The operator icon acts as two buttons: with a start of 203 and a width of 32, x up to 219
    // sends kFrameMinimise and anything further right kFrameAskExit.
    const unsigned code = x <= start + operatorIcon->width() / 2 ? kFrameMinimise : kFrameAskExit;
    if (plat::Window* frame = plat::mainWindow()) frame->sendMessage(kFrameMessage, code, 0);
    return 0;
}

uint32_t StatusBarItem::tickDelay() const {
    const int64_t now = plat::currentTime();
    // Waits until the next full minute: at second 125 that is 55 seconds, or 55000. On an exact
    // minute it is a whole 60000, so the delay is never 0.
    return uint32_t(60 - (now - minuteOf(now) * 60)) * 1000;
}

int StatusBarItem::tick() {
    // The host clock's minute at each minute change: counting ticks would drift, as ticks
    // come late under load.
    const int64_t now = plat::currentTime();
    // A tick that comes before the minute has changed repaints nothing.
    if (minuteOf(now) == minuteOf(time)) return 1;
    // Stored even when the repaint below is skipped, so the next paint shows the right time.
    time = now;
    // Only over the screen that painted the bar last (not over the splash, say).
    Display* d = theDisplay();
    if (d && paintedOn && d->getCurrent() == paintedOn)
        d->repaintItem(lastPaintX, lastPaintY, lastLeftBorder, lastRightBorder, this);
    return 1;
}
