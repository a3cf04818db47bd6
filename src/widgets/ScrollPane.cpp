/*
 * Shows a tall container through a window of fixed height. setHeight() has to come before layout,
 * which decides whether a bar is needed; painting then derives the thumb from the child's scroll
 * offset, and the stylus methods test against that thumb. The offset itself lives in the child, so
 * keys and stylus move the same state.
 */
#include "widgets/ScrollPane.h"

#include <algorithm>

#include "ui/Graphics.h"
#include "ui/Screen.h"
#include "ui/ScrollBar.h"
#include "ui/UiMetrics.h"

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
    // The thumb travels between the two arrow boxes: a height of 200 with boxes of 14 leaves 172.
    trackLength = height - 2 * arrowBoxHeight;
}

void ScrollPane::calcContentSize(int firstLineWidth, int lineWidth) {
    if (!child) return;
    child->requestFullInit();
    child->setScrollHeight(visibleHeight);
    // Measured at full width first; only a child too tall for the window is laid out again,
    // narrowed by the bar. Its height is read after that, as narrower lines may wrap differently.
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

void ScrollPane::paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) {
    if (!child) return;
    {
        // The clip ends with this block, so it holds the child to the window but does not affect
        // the bar.
        GraphicsClip clip(g, x, y, rightBorder - x, visibleHeight);
        child->paint(x, y, leftBorder, rightBorder, g, true);
    }
    if (!hasBar) return;
    if (contentHeightOfChild != 0) {
        // The offset is 0 or negative, hence the sign. With a track of 172, a window of 200 and a
        // child of 500, offset -100 puts the thumb at 34 with a height of 68.
        thumbTop = -(child->getScrollYOffset() * trackLength) / contentHeightOfChild;
        thumbHeight = (trackLength * visibleHeight) / contentHeightOfChild;
    }
    const int bx = rightBorder - barWidth;
    paintScrollBar(g->getDC(), plat::Rect{bx, y, bx + barWidth, y + contentHeight}, arrowBoxHeight,
                   arrowWidth, gripWidth, thumbTop, thumbHeight);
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

std::vector<Item*> ScrollPane::dumpChildren() const {
    if (!child) return {};
    return {child};
}

void ScrollPane::setOffset(int offset) {
    // The cap at 0 comes last, so a child shorter than the window stays at the top. Callers have
    // to make sure there is a child.
    offset = std::max(offset, visibleHeight - contentHeightOfChild);
    child->setScrollYOffsetNow(std::min(0, offset));
}

int ScrollPane::pointerPressed(int x, int y) {
    if (!child || !isInItemArea(x, y)) return Item::pointerPressed(x, y);
    if (!hasBar || x < child->itemWidth)
        return child->pointerPressed(x - child->relativeX, y - child->relativeY);
    // thumbTop counts from the start of the track, below the upper arrow box, while y counts from
    // the pane's top.
    const int c = child->getScrollYOffset(), t = thumbTop + arrowBoxHeight;
    if (y < t)
        setOffset(std::min(0, c + uiScaled(30)));
    else if (y > t + thumbHeight)
        setOffset(c - uiScaled(30));
    else
        dragging = true;
    lastY = y;
    return 1;
}

int ScrollPane::pointerDragged(int x, int y) {
    if (!child || !isInItemArea(x, y)) return 0;
    if (!hasBar || x < child->itemWidth || !dragging)
        return child->pointerDragged(x - child->relativeX, y - child->relativeY);
    // Scales thumb movement up to content movement: 10 pixels down on a track of 172 for a child
    // of 500 gives -29.
    const int delta = trackLength == 0 ? 0 : (lastY - y) * contentHeightOfChild / trackLength;
    lastY = y;
    setOffset(child->getScrollYOffset() + delta);
    return 1;
}

int ScrollPane::pointerReleased(int x, int y) {
    // Cleared before the area test, so a release outside the pane also ends the drag.
    dragging = false;
    if (child && isInItemArea(x, y))
        return child->pointerReleased(x - child->relativeX, y - child->relativeY);
    return Item::pointerReleased(x, y);
}
