/*
 * Computes, paints and handles a vertical scroll bar with two arrow buttons and a thumb. setRange
 * turns the content's height and scroll offset into the thumb's place and length, which painting
 * and hit tests then share, so it has to run first. A drag starts in grab, asks the screen's
 * column to scroll in pointerDragged and ends in endDrag; the thumb follows when setRange is given
 * the new offset. The painting functions use only the numbers passed to them.
 */
#include "ui/ScrollBar.h"

#include "ui/Graphics.h"
#include "ui/Screen.h"
#include "ui/UiMetrics.h"

namespace {

constexpr plat::COLORREF kTrack = 0xF7F9F9;
constexpr plat::COLORREF kFrame = 0x666668;
constexpr plat::COLORREF kButton = 0xE4E4E4;
constexpr plat::COLORREF kMark = 0x909093;
constexpr plat::COLORREF kGripLight = 0xFFFFFF;

void hline(plat::Dc* dc, int x0, int x1, int y) {
    dc->moveTo(x0, y);
    dc->lineTo(x1, y);
}

}  // namespace

// Sizes are cut to whole pixels: at scale 1.5 the bar is 18 wide, the buttons 21 high, the arrows
// 12 and the grip 9 wide.
ScrollBar::ScrollBar() {
    float scale = uiMetrics().scale;
    barWidth = int(12 * scale);
    buttonHeight = int(14 * scale);
    arrowWidth = int(8 * scale);
    gripWidth = int(6 * scale);
}

// Ignores the offered size; the height comes from visibleHeight, so setRange stores that before it
// calls layout.
void ScrollBar::calcContentSize(int, int) {
    contentWidth = barWidth;
    contentHeight =
        visibleHeight - 2 * borderWidth - paddingTop - paddingBottom - marginTop - marginBottom;
}

// Returns the width the bar takes, or 0 when everything fits. The offset is 0 or negative. With
// 14-pixel buttons, 200 visible of 500 and offset -100, the track is 172, the thumb starts at 34
// and is 68 long.
int ScrollBar::setRange(int width, int visible, int total, int offset) {
    if (visible >= total) {
        scrollable = false;
        return 0;
    }
    visibleHeight = visible;
    int track = visible - 2 * buttonHeight;
    thumbPosition = -(offset * track) / total;
    thumbLength = (track * visible) / total;
    scrollable = true;
    layout(width, width);
    return itemWidth;
}

void ScrollBar::paintContent(int x, int y, int, int, Graphics* g) {
    GraphicsClip clip(g, x, y, barWidth, contentHeight);
    paintScrollBar(g->getDC(), plat::Rect{x, y, x + barWidth, y + contentHeight}, buttonHeight,
                   arrowWidth, gripWidth, thumbPosition, thumbLength);
}

namespace {

// Draws both arrows as stacks of lines. For an arrow width of 8 there are three: the upper arrow
// widens downwards over spans of 3, 5 and 7, the lower one narrows over 8, 6 and 4.
void paintArrows(plat::Dc* dc, const plat::Rect& box, int b, int a) {
    int x = box.left, y = box.top, w = box.width(), h = box.height();
    int n = (a - 1) / 2, c = n + x + (w - a) / 2;
    plat::Pen old = dc->selectPen(plat::Pen{plat::PenStyle::Solid, 1, kMark});
    int y0 = y + (b - a / 2) / 2 + 1;
    for (int i = 1; i <= n; ++i) hline(dc, c - i, c + i + 1, y0 + i - 1);
    int d = x + (w - a) / 2, e = (b - a / 2) / 2 + h + y - b;
    for (int i = 0; i < n; ++i) hline(dc, d + i, d + a - i, e + i);
    dc->selectPen(old);
}

void paintGrip(plat::Dc* dc, const plat::Rect& box, int b, int gripWidth, int p, int l) {
    int x = box.left, y = box.top, w = box.width();
    int gx = x + (w - gripWidth) / 2;
    // Three pairs of a dark and a light line, 3 apart, fill 8 rows, which are centred in the
    // thumb: with length 68 they start 30 below its top.
    int gy = p + (l - 8) / 2 + b + y;
    plat::Pen old = dc->selectPen(plat::Pen{plat::PenStyle::Solid, 1, kMark});
    for (int k = 0; k < 3; ++k) hline(dc, gx, gx + gripWidth, gy + 3 * k);
    dc->selectPen(plat::Pen{plat::PenStyle::Solid, 1, kGripLight});
    for (int k = 0; k < 3; ++k) hline(dc, gx, gx + gripWidth, gy + 3 * k + 1);
    dc->selectPen(old);
}

}  // namespace

// p and l are the thumb's start and length within the track, which begins below the upper button
// of height b. The track is filled first, since everything else is drawn over it.
void paintScrollBar(plat::Dc* dc, const plat::Rect& box, int b, int arrowWidth, int gripWidth,
                    int p, int l) {
    int x = box.left, y = box.top, w = box.width(), h = box.height();
    dc->fillRect(box, kTrack);
    plat::Pen old = dc->selectPen(plat::Pen{plat::PenStyle::Solid, 1, kFrame});
    hline(dc, x, x + w, y);
    dc->moveTo(x + w - 1, y);
    dc->lineTo(x + w - 1, y + h);
    hline(dc, x, x + w, y + h - 1);
    dc->moveTo(x, y);
    dc->lineTo(x, y + h);
    dc->fillRect(plat::Rect{x + 1, y + 1, x + w - 1, y + b - 1}, kButton);
    hline(dc, x, x + w, y + b - 1);
    dc->fillRect(plat::Rect{x + 1, y + b + p, x + w - 1, y + b + p + l}, kButton);
    hline(dc, x, x + w, y + b + p - 1);
    hline(dc, x, x + w, y + b + p + l);
    dc->fillRect(plat::Rect{x + 1, y + h - b - 1, x + w - 1, y + h - 1}, kButton);
    hline(dc, x, x + w, y + h - b - 2);
    dc->selectPen(old);
    paintArrows(dc, box, b, arrowWidth);
    paintGrip(dc, box, b, gripWidth, p, l);
}

// grabOffset is how far below the thumb's top the stylus went down: with barY 26, button 14 and
// thumb at 34 the top is 74, so a press at 80 gives 6. A drag begins only on the thumb of a
// scrollable bar.
void ScrollBar::grab(int x, int y) {
    grabOffset = y - thumbPosition - buttonHeight - barY;
    int thumbTop = barY + buttonHeight + thumbPosition;
    bool onThumb = x >= barX && x < barX + barWidth && y >= thumbTop && y < thumbTop + thumbLength;
    if (onThumb && scrollable) dragging = true;
}

// Tells the caller whether a drag was in progress, so that a release is swallowed only then.
bool ScrollBar::endDrag() {
    if (!dragging) return false;
    if (thumbPosition < 0) thumbPosition = 0;
    if (thumbPosition + thumbLength > visibleHeight) thumbPosition = visibleHeight - thumbLength;
    dragging = false;
    return true;
}

// A press above the thumb, the upper button included, scrolls a fixed step towards the top, and
// one below it a step towards the end. On the thumb nothing scrolls, but the press still counts as
// taken.
int ScrollBar::pointerPressed(int x, int y) {
    if (!isInItemArea(x, y) || !scrollable) return 0;
    Screen* s = getScreen();
    if (s && y < buttonHeight + thumbPosition)
        s->column.scrollContentBy(uiScaled(40));
    else if (s && y > buttonHeight + thumbPosition + thumbLength)
        s->column.scrollContentBy(-uiScaled(40));
    beginPress();
    return 1;
}

int ScrollBar::pointerDragged(int, int y) {
    if (!dragging) return 0;
    // y is relative to the bar here, so barY is absent. With grabOffset 6, thumb at 34 and button
    // 14, moving up to y 44 gives 10, and a positive delta scrolls towards the top.
    int delta = grabOffset + thumbPosition + buttonHeight - y;
    if (delta != 0)
        if (Screen* s = getScreen()) s->column.scrollContentBy(delta);
    return 0;
}

int ScrollBar::pointerReleased(int x, int y) {
    return isInItemArea(x, y) && scrollable ? 1 : 0;
}
