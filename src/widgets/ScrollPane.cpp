#include "widgets/ScrollPane.h"

#include <algorithm>

#include "ui/Graphics.h"
#include "ui/Screen.h"
#include "ui/UiMetrics.h"

namespace {

constexpr plat::COLORREF kTrack = 0xF7F9F9;
constexpr plat::COLORREF kFrame = 0x666668;
constexpr plat::COLORREF kBox = 0xE4E4E4;
constexpr plat::COLORREF kArrow = 0x909093;
constexpr plat::COLORREF kGripLight = 0xFFFFFF;
constexpr int kPageStep = 30;

void hline(plat::Dc* dc, int x0, int x1, int y, plat::COLORREF c) {
    dc->fillRect(plat::Rect{x0, y, x1, y + 1}, c);
}

// A triangle of `rows` rows, centred on cx, from row y going down (tip first) or up.
void triangle(plat::Dc* dc, int cx, int y, int rows, bool pointsUp) {
    for (int r = 0; r < rows; ++r) {
        int row = pointsUp ? y + r : y + rows - 1 - r;
        hline(dc, cx - r, cx + r + 1, row, kArrow);
    }
}

}  // namespace

ScrollPane::ScrollPane(int width, Container* c, Style* style)
    : arrowBoxHeight(int(14 * uiMetrics().scale)),
      arrowWidth(int(8 * uiMetrics().scale)),
      gripWidth(int(6 * uiMetrics().scale)),
      barWidth(width),
      child(c) {
    if (child) child->setParent(this);
    Item::setStyle(style);
}

void ScrollPane::setHeight(int height) {
    visibleHeight = height;
    trackLength = height - 2 * arrowBoxHeight;
}

void ScrollPane::calcContentSize(int firstLineWidth, int lineWidth) {
    if (!child) return;
    child->requestFullInit();
    child->setScrollHeight(visibleHeight);
    const int c = child->getItemHeight(firstLineWidth, lineWidth);
    child->relativeX = child->relativeY = 0;
    if (visibleHeight < c) {
        hasBar = true;
        child->layout(firstLineWidth - barWidth, lineWidth - barWidth);
        contentHeightOfChild = child->itemHeight;
        contentHeight = visibleHeight;
        contentWidth = child->itemWidth + barWidth;
    } else {
        hasBar = false;
        contentHeight = c;
        contentWidth = child->itemWidth;
    }
}

void ScrollPane::paintBar(plat::Dc* dc, int bx, int y, int h) const {
    const int right = bx + barWidth;
    dc->fillRect(plat::Rect{bx, y, right, y + h}, kTrack);
    plat::Pen oldPen = dc->selectPen(plat::Pen{plat::PenStyle::Solid, 1, kFrame});
    plat::Brush oldBrush = dc->selectBrush(plat::Brush{true, 0});
    dc->rectangle(bx, y, right, y + h);
    dc->selectBrush(oldBrush);
    dc->selectPen(oldPen);
    // The upper arrow box, the thumb and the lower arrow box, each closed by frame lines.
    dc->fillRect(plat::Rect{bx + 1, y + 1, right - 1, y + arrowBoxHeight - 1}, kBox);
    hline(dc, bx, right, y + arrowBoxHeight - 1, kFrame);
    const int thumbY = y + arrowBoxHeight + thumbTop;
    dc->fillRect(plat::Rect{bx + 1, thumbY, right - 1, thumbY + thumbHeight}, kBox);
    hline(dc, bx, right, thumbY - 1, kFrame);
    hline(dc, bx, right, thumbY + thumbHeight, kFrame);
    dc->fillRect(plat::Rect{bx + 1, y + h - arrowBoxHeight - 1, right - 1, y + h - 1}, kBox);
    hline(dc, bx, right, y + h - arrowBoxHeight - 2, kFrame);
    const int rows = (arrowWidth - 1) / 2, cx = bx + barWidth / 2;
    triangle(dc, cx, y + (arrowBoxHeight - rows) / 2, rows, true);
    triangle(dc, cx, y + h - arrowBoxHeight + (arrowBoxHeight - rows) / 2 - 1, rows, false);
    const int gx = bx + (barWidth - gripWidth) / 2;
    const int gy = thumbY + (thumbHeight - 8) / 2;
    for (int i = 0; i < 3; ++i) {
        hline(dc, gx, gx + gripWidth, gy + 3 * i, kFrame);
        hline(dc, gx, gx + gripWidth, gy + 3 * i + 1, kGripLight);
    }
}

void ScrollPane::paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) {
    if (!child) return;
    {
        GraphicsClip clip(g, x, y, rightBorder - x, visibleHeight);
        child->paint(x, y, leftBorder, rightBorder, g, true);
    }
    if (!hasBar) return;
    if (contentHeightOfChild != 0) {
        thumbTop = -(child->getScrollYOffset() * trackLength) / contentHeightOfChild;
        thumbHeight = (trackLength * visibleHeight) / contentHeightOfChild;
    }
    paintBar(g->getDC(), rightBorder - barWidth, y, contentHeight);
}

int ScrollPane::keyPressed(int keyCode, int gameAction) {
    return child ? child->keyPressed(keyCode, gameAction) : Item::keyPressed(keyCode, gameAction);
}

int ScrollPane::keyRepeated(int keyCode, int gameAction) {
    return child ? child->keyRepeated(keyCode, gameAction) : Item::keyRepeated(keyCode, gameAction);
}

int ScrollPane::keyReleased(int keyCode, int gameAction) {
    return child ? child->keyReleased(keyCode, gameAction) : Item::keyReleased(keyCode, gameAction);
}

void ScrollPane::setOffset(int offset) {
    offset = std::max(offset, visibleHeight - contentHeightOfChild);
    child->setScrollYOffsetNow(std::min(0, offset));
}

int ScrollPane::pointerPressed(int x, int y) {
    if (!child || !isInItemArea(x, y)) return Item::pointerPressed(x, y);
    if (!hasBar || x < child->itemWidth)
        return child->pointerPressed(x - child->relativeX, y - child->relativeY);
    const int c = child->getScrollYOffset(), t = thumbTop + arrowBoxHeight;
    if (y < t)
        setOffset(std::min(0, c + kPageStep));
    else if (y > t + thumbHeight)
        setOffset(c - kPageStep);
    else
        dragging = true;
    lastY = y;
    return 1;
}

int ScrollPane::pointerDragged(int x, int y) {
    if (!child || !isInItemArea(x, y)) return 0;
    if (!hasBar || x < child->itemWidth || !dragging)
        return child->pointerDragged(x - child->relativeX, y - child->relativeY);
    const int delta = trackLength == 0 ? 0 : (lastY - y) * contentHeightOfChild / trackLength;
    lastY = y;
    setOffset(child->getScrollYOffset() + delta);
    return 1;
}

int ScrollPane::pointerReleased(int x, int y) {
    dragging = false;
    if (child && isInItemArea(x, y))
        return child->pointerReleased(x - child->relativeX, y - child->relativeY);
    return Item::pointerReleased(x, y);
}
