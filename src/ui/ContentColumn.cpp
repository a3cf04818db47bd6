/*
 * Places, draws and scrolls what lies between the title bar and the info line of a screen.
 * layoutPass stores the content's position, width and visible height in the Screen, where painting
 * and scrolling read them, so layout must come first. Painting records where the content and the
 * scroll bar stand, and stylus routing subtracts those positions to get local points. Scroll
 * offsets run from 0 at the top down to the visible height minus the content height, a negative
 * number.
 */
#include "ui/ContentColumn.h"

#include <algorithm>

#include "ui/Background.h"
#include "ui/Border.h"
#include "ui/Container.h"
#include "ui/Graphics.h"
#include "ui/Screen.h"
#include "ui/ScrollBar.h"
#include "ui/UiMetrics.h"
#include "ui/WidgetInterfaces.h"

namespace {

constexpr plat::COLORREF kNoBackground = 0x231009;

// A repaint of part of the screen (Display::repaintRect) paints only the bands it meets.
bool meets(Graphics* g, const plat::Rect& r) {
    return !r.intersect(g->getDC()->clipBox()).isEmpty();
}

}  // namespace

ContentColumn::ContentColumn(Screen& s) : screen(s), scrollBar(std::make_unique<ScrollBar>()) {
    scrollBar->screen = &screen;
}

ContentColumn::~ContentColumn() {
    // Runs before the unique_ptr deletes the bar, whose own destructor then sees no screen.
    scrollBar->screen = nullptr;
}

// Tries the full width first and gives some up for the bar when the content is too tall. With cw
// 240 and barWidth 10, content taller than vh at 240 makes the first pass return false; the second
// measures it at 230 and keeps that width. After false the caller has to run the pass again, since
// the scroll height is not yet set.
bool ContentColumn::layoutPass(int x, int y, int w, int h) {
    Screen& s = screen;
    Container* content = s.getContent();
    Item* header = s.getHeaderItem();
    int bw = s.border ? s.border->insets() : 0;
    int T = s.titleBarHeight;
    s.headerHeight = 0;
    if (header) {
        header->relativeX = s.marginLeft;
        header->relativeY = 0;
        int hw = s.width - s.marginLeft - s.marginRight - 2 * bw;
        s.headerHeight = header->getItemHeight(hw, hw);
    }
    int cw = w - s.marginLeft - s.marginRight - 2 * bw;
    s.contentX = x + s.marginLeft + bw;
    s.contentY = y + s.marginTop + bw + T + s.headerHeight;
    int vh =
        h - s.marginTop - s.marginBottom - 2 * bw - s.headerHeight - s.infoLine.getInfoLineHeight();
    s.contentWidth = cw;
    s.visibleHeight = vh;  // known to items that fit themselves to it while measured
    if (content) {
        scrollBar->setVisibleHeight(vh);
        int sb = scrollBar->fullWidth ? 0 : scrollBar->barWidth;
        if (content->getItemHeight(cw - sb, cw - sb) > vh) {
            s.contentWidth = cw - sb;
            if (scrollBar->fullWidth) {
                // Cleared before the retry, so the next pass subtracts barWidth and cannot return
                // false again.
                scrollBar->fullWidth = false;
                content->requestFullInit();
                return false;
            }
            scrollBar->fullWidth = true;
        }
    }
    s.visibleHeight = vh;
    if (content) content->setScrollHeight(vh);
    return true;
}

void ContentColumn::paintColumn(Graphics* g) {
    Screen& s = screen;
    Container* content = s.getContent();
    Item* header = s.getHeaderItem();
    int bw = s.border ? s.border->insets() : 0;
    int T = s.titleBarHeight;
    int x = s.marginLeft + bw, top = s.marginTop + bw;
    int d = s.width - s.marginLeft - s.marginRight - 2 * bw;
    int f = s.lastHeight - 2 * T - s.marginTop - s.marginBottom - 2 * bw -
            s.infoLine.getInfoLineHeight();
    if (s.autoWidth) {
        int old = d;
        d = content ? content->getItemWidth(d, d) : s.contentWidth;
        if (s.alignRight)
            x = s.marginLeft + bw + old - d;
        else if (s.alignHCenter)
            x += (old - d) / 2;
    }
    if (s.autoHeight) {
        int h = content ? content->getItemHeight(d, d) : 0;
        f = std::min(h, s.visibleHeight);
        if (s.alignBottom)
            top = s.availableHeight - s.marginBottom - f - 1;
        else if (s.alignVCenter)
            top = (s.availableHeight - s.marginBottom - s.marginTop - f) / 2;
    }
    if (!meets(g, plat::Rect{x, top + T, x + d, top + T + f}))
        ;  // the background lies outside the repainted part
    else if (s.background)
        s.background->paint(x, top + T, d, f, g);
    else
        g->getDC()->fillRect(plat::Rect{x, top + T, x + d, top + T + f}, kNoBackground);
    if (header) {
        if (meets(g, plat::Rect{x, top + T, x + d, top + T + s.headerHeight}))
            header->paint(x, top + T, x, x + d, g, true);
        // Updated even when the header is not drawn, because layoutPass had reset it to 0.
        header->relativeY = top + T;
    }
    s.paintContent(g);
    if (MarqueeBand* marquee = s.infoLine.getMarquee()) marquee->paintBand(g);
    paintScrollBar(g, d);
    // The border follows the background's vertical offset below the status bar.
    if (s.border && meets(g, plat::Rect{s.marginLeft, top + T - bw, s.marginLeft + d + 2 * bw,
                                        top + T - bw + f + 2 * bw}))
        s.border->paint(s.marginLeft, top + T - bw, d + 2 * bw, f + 2 * bw, g);
}

// Works out the bar's range and place anew at each paint. The barX and barY set here are the
// origin that routeToBarThenContent and dragScrollBar subtract.
void ContentColumn::paintScrollBar(Graphics* g, int d) {
    Container* content = screen.getContent();
    const int visibleHeight = screen.visibleHeight;
    if (content && content->itemHeight > visibleHeight) {
        scrollBar->setRange(d, visibleHeight, content->itemHeight, content->getScrollYOffset());
        scrollBar->barX = screen.marginLeft + d - scrollBar->barWidth;
        scrollBar->barY = screen.contentY;
        plat::Rect bar{scrollBar->barX, scrollBar->barY, scrollBar->barX + scrollBar->itemWidth,
                       scrollBar->barY + visibleHeight};
        if (meets(g, bar))
            scrollBar->paint(scrollBar->barX, scrollBar->barY, scrollBar->barX,
                             scrollBar->barX + scrollBar->itemWidth, g, true);
    } else {
        // With this off, stylus events go straight to the content and dragScrollBar answers false.
        scrollBar->scrollable = false;
    }
}

void ContentColumn::paintContent(Graphics* g) {
    Screen& s = screen;
    Container* content = s.getContent();
    if (!content) return;
    GraphicsClip clip(g, s.contentX, s.contentY, s.contentWidth, s.visibleHeight);
    int h = content->getItemHeight(s.contentWidth, s.contentWidth);
    scrollBar->setVisibleHeight(s.visibleHeight);
    int x = s.contentX, y = s.contentY, w = s.contentWidth;
    // Vertical alignment is for content that fits. Taller content would get a negative shift, such
    // as (200 - 300) / 2 = -50, on top of its scroll offset.
    if (h <= s.visibleHeight) {
        if (s.alignVCenter)
            y += (s.visibleHeight - h) / 2;
        else if (s.alignBottom)
            y += s.visibleHeight - h;
    }
    if (s.alignHCenter) {
        x += (s.contentWidth - content->itemWidth) / 2;
        w = content->itemWidth;
    } else if (s.alignRight) {
        x += s.contentWidth - content->itemWidth;
        w = content->itemWidth;
    }
    // Kept in the coordinates of the paint, so that routeToBarThenContent can turn a stylus point
    // into one relative to the content.
    content->relativeX = x;
    content->relativeY = y;
    content->paint(x, y, x, x + w, g, true);
}

int ContentColumn::getScrollOffset() const {
    Container* content = screen.getContent();
    return content ? content->getScrollYOffset() : 0;
}

void ContentColumn::setScrollOffset(int offset, bool smooth) {
    if (Container* content = screen.getContent()) content->setScrollYOffset(offset, smooth);
}

// The step is cut so that the offset stays between visibleHeight - itemHeight and 0. With 200
// visible of 500 and offset -250, a delta of -100 becomes -50 and ends at -300, while +400 becomes
// +250 and ends at 0.
void ContentColumn::scrollContentBy(int delta) {
    Container* content = screen.getContent();
    const int visibleHeight = screen.visibleHeight;
    if (!content || content->itemHeight <= visibleHeight) return;
    int offset = content->getScrollYOffset();
    if (delta < 0) delta = std::max(delta, visibleHeight - content->itemHeight - offset);
    if (delta > 0) delta = std::min(delta, -offset);
    content->setScrollYOffsetNow(offset + delta);
    content->loseFocusOutOfView();
    screen.repaint();
}

void ContentColumn::pageContent(int action) {
    Container* content = screen.getContent();
    const int visibleHeight = screen.visibleHeight;
    if (!content || (action != LEFT && action != RIGHT) || content->itemHeight <= visibleHeight)
        return;
    int offset = content->getScrollYOffset();
    // Leaves a strip of uiScaled(40) in view from one page to the next. With 200 visible of 500
    // and a strip of 40, RIGHT goes from 0 to -160 and then to -300, since -320 would pass the
    // end.
    int page = visibleHeight - uiScaled(40);
    if (action == RIGHT)
        offset = std::max(offset - page, visibleHeight - content->itemHeight);
    else
        offset = std::min(offset + page, 0);
    content->setScrollYOffsetNow(offset);
    content->loseFocusOutOfView();
    screen.repaint();
}

// Calls the same member function on the bar and then on the content, each with the point relative
// to itself. A nonzero result means the event was taken: from the bar it keeps the event away from
// the content, from the content it leads to a repaint.
void ContentColumn::routeToBarThenContent(int (Item::*op)(int, int), int x, int y) {
    if (scrollBar->scrollable && (scrollBar.get()->*op)(x - scrollBar->barX, y - scrollBar->barY))
        return;
    Container* content = screen.getContent();
    if (content && (content->*op)(x - content->relativeX, y - content->relativeY)) screen.repaint();
}

void ContentColumn::grabScrollBar(int x, int y) {
    scrollBar->grab(x, y);
}

bool ContentColumn::dragScrollBar(int x, int y) {
    return scrollBar->scrollable &&
           scrollBar->pointerDragged(x - scrollBar->barX, y - scrollBar->barY);
}

bool ContentColumn::endScrollBarDrag() {
    return scrollBar->endDrag();
}

void ContentColumn::invalidateScrollBar() {
    scrollBar->isLayoutValid = false;
}

void ContentColumn::setPressedButton(Item* button) {
    pressedButton = button;
    paintCounter = 0;
}

void ContentColumn::dismissPressedButton() {
    Item* button = pressedButton;
    // Cleared before the repaint, so a nested call finds no button and stops.
    pressedButton = nullptr;
    // Only the look ends here: the FIRE press must survive so that the release fires.
    if (!button || !button->endPressedLook()) return;
    screen.repaintItem(button->lastPaintX, button->lastPaintY, button->lastLeftBorder,
                       button->lastRightBorder, button);
}

// After setPressedButton the count is 0; the first finished paint leaves the look and makes it 1,
// and the second ends the look.
void ContentColumn::notePaintDone() {
    if (pressedButton && paintCounter > 0) dismissPressedButton();
    ++paintCounter;
}

void ContentColumn::forgetItem(const Item* item) {
    // The button is not owned here; a kept pointer would leave dismissPressedButton calling into a
    // deleted item.
    if (isWithinItem(pressedButton, item)) pressedButton = nullptr;
}
