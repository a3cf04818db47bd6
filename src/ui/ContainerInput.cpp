// Container keys, arrow-key navigation and stylus routing: the focused child first, then
// focus movement and scrolling.
#include <algorithm>

#include "ui/Container.h"
#include "ui/ItemView.h"
#include "ui/UiMetrics.h"

// Handles the key in stages: scroll the focused child's internal area into view, then offer the
// key to that child, then navigate. A child whose layout is stale is laid out first, and the
// scrolling stage is then skipped for this key. Returns 1 once a stage has used the key; an empty
// container returns 0.
int Container::keyPressed(int keyCode, int gameAction) {
    if (size() <= 0) return 0;
    Item* child = focusedItem;
    if (child) {
        if (!child->isLayoutValid) {
            child->layout(contentWidth, contentWidth);
        } else if (enableScrolling && child->internalX != NO_INTERNAL_AREA &&
                   !(child->traits() & TRAIT_TAB_ITEM)) {
            int offset = getScrollYOffset();
            int top = child->internalY + child->contentY + child->relativeY + offset;
            bool up = gameAction == UP && keyCode != KEY_NUM2 && top < 0;
            // Scrolling comes first only while the internal area sticks out in the direction of
            // the key. With offset -20, area top 90, area height 40 and scrollHeight 100, top is
            // 70 and the bottom 110, so DOWN scrolls. The digit keys 2 and 8 are excluded and go
            // straight to the child.
            bool down = gameAction == DOWN && keyCode != KEY_NUM8 &&
                        top + child->internalHeight > scrollHeight;
            if (up || down) {
                // The child itself starts below the view, so the view moves one step towards it
                // instead of jumping to its internal area.
                if (down && child->relativeY + offset > scrollHeight) {
                    setScrollYOffsetNow(offset - uiScaled(30));
                    return 1;
                }
                if (scrollToItem(gameAction, child)) return 1;
            }
        }
        if (child->keyPressed(keyCode, gameAction)) {
            if (!enableScrolling && !(child->traits() & TRAIT_QUOTE_TABLE))
                takeInternalAreaOf(child);
            return 1;
        }
        // LEFT and RIGHT that a tab bar did not use are handed back to the caller; handleNavigate
        // would pass them to this container's own view.
        if ((child->traits() & TRAIT_TAB_BAR) && (gameAction == LEFT || gameAction == RIGHT))
            return 0;
    }
    return handleNavigate(keyCode, gameAction);
}

// Unlike keyPressed, the child gets the repeat before any scrolling, and the view then follows the
// internal area to wherever the child has moved it.
int Container::keyRepeated(int keyCode, int gameAction) {
    if (size() <= 0) return 0;
    if (focusedItem && focusedItem->keyRepeated(keyCode, gameAction)) {
        if (enableScrolling && focusedItem->internalX != NO_INTERNAL_AREA)
            scrollToItem(gameAction, focusedItem);
        return 1;
    }
    return handleNavigate(keyCode, gameAction);
}

int Container::keyReleased(int keyCode, int gameAction) {
    if (size() <= 0) return 0;
    if (focusedItem && focusedItem->keyReleased(keyCode, gameAction)) {
        // focusedItem is tested again because handling the release may have cleared the focus. A
        // release that the child leaves unused goes to Item and does not navigate.
        if (enableScrolling && focusedItem && focusedItem->internalX != NO_INTERNAL_AREA)
            scrollToItem(gameAction, focusedItem);
        return 1;
    }
    return Item::keyReleased(keyCode, gameAction);
}

// With the focus scrolled off, only a child in view takes it; else the view scrolls on.
int Container::navigateDown(int keyCode, int off, int visible, int bandBottom) {
    bool bandFits = bandBottom + off <= visible;
    const bool scrolledOff = !focusedItem && scrolledOffIndex != -1;
    if (scrolledOff && focusInView(true)) return 1;
    // Focus may leave the current child only once the bottom of its band is in view; until then
    // DOWN scrolls, so a tall child can be read to its end. A visible value of -1 means there is
    // no height limit to respect.
    if (!scrolledOff && (!focusedItem || visible == -1 || bandFits)) {
        int moved =
            containerView ? containerView->handleKeyPressed(keyCode, DOWN) : shiftFocus(true, 0);
        if (moved) return moved;
    }
    // Returning 0 tells the caller that nothing is left below. With itemHeight 150, visible 100
    // and off -50, the bottom sits exactly at 100, so there is no further scrolling.
    if ((bandFits || visible == -1) && (!enableScrolling || itemHeight + off <= visible)) return 0;
    // Offsets grow more negative downwards, so max() stops the step at the end of the content.
    // With itemHeight 300, visible 100, offset -190 and a step of 30, the result is -200 and not
    // -220.
    setScrollYOffsetNow(std::max(getScrollYOffset() - uiScaled(30), visible - itemHeight));
    loseFocusOutOfView();
    return 1;
}

// Mirrors navigateDown: focus moves up only when the child's top is in view, and otherwise the
// view scrolls up by one step. The offset is capped at 0, the top of the content.
int Container::navigateUp(int keyCode, int off, int visible, int childTop) {
    bool topVisible = childTop + off >= 0;
    const bool scrolledOff = !focusedItem && scrolledOffIndex != -1;
    if (scrolledOff && focusInView(false)) return 1;
    if (!scrolledOff && (!focusedItem || visible == -1 || topVisible)) {
        int moved =
            containerView ? containerView->handleKeyPressed(keyCode, UP) : shiftFocus(false, 0);
        if (moved) return moved;
    }
    if (!(enableScrolling && off < 0) && (visible == -1 || !focusedItem || topVisible)) return 0;
    setScrollYOffsetNow(std::min(0, getScrollYOffset() + uiScaled(30)));
    loseFocusOutOfView();
    return 1;
}

int Container::handleNavigate(int keyCode, int gameAction) {
    int off = getRelativeScrollYOffset();
    int visible = getScrollHeight();
    int bandBottom = 0, childTop = 0;
    if (Item* c = focusedItem; c && visible != -1) {
        childTop = c->relativeY;
        int iy = c->relativeY + c->contentY + c->internalY;
        // An internal area that reaches past the visible height stands in for the whole child.
        // With visible 100, a child ending at 240 and its area ending at 130, bandBottom is 130,
        // so DOWN has to bring only the area's end into view before focus can move.
        if (c->internalX != NO_INTERNAL_AREA && iy + c->internalHeight >= visible) {
            bandBottom = iy + c->internalHeight;
        } else {
            bandBottom = c->relativeY + c->itemHeight;
        }
    }
    if (gameAction == DOWN && keyCode != KEY_NUM8)
        return navigateDown(keyCode, off, visible, bandBottom);
    if (gameAction == UP && keyCode != KEY_NUM2) return navigateUp(keyCode, off, visible, childTop);
    return containerView ? containerView->handleKeyPressed(keyCode, gameAction) : 0;
}

int Container::pointerPressed(int x, int y) {
    pressYOffset = yOffset;
    pressPending = true;
    int px = x - contentX, py = y - yOffset - contentY;
    Item* fi = focusedItem;
    // The focused child is asked first, without a bounds check, and so can react to a press
    // outside itself.
    if (fi && fi->pointerPressed(px - fi->relativeX, py - fi->relativeY)) return 1;
    if (containerView && containerView->pointerPressed(px, py)) return 1;
    // A press inside the focused child that it declined stops here and is not offered to its
    // siblings.
    if (!isInItemArea(px, py) || isInChildArea(px, py, fi)) return 0;
    std::vector<Item*> list = getItems();
    for (size_t i = 0; i < list.size(); ++i) {
        Item* child = list[i];
        if (child == fi || !takesFocus(child) || !isInChildArea(px, py, child)) continue;
        // Focus is set before the press is forwarded. px and py were computed earlier, so a scroll
        // caused by focusing does not shift the point the child receives. The press counts as used
        // whatever the child returns.
        focusChild(int(i), child, 0);
        child->pointerPressed(px - child->relativeX, py - child->relativeY);
        return 1;
    }
    return 0;
}

// A release belongs to the control its press hit: the press may have focused a child and
// scrolled this container, so the release is placed with the offset the press saw.
int Container::pointerReleased(int x, int y) {
    // If the press saw offset -40 and focusing scrolled to -60, a release at the same screen point
    // still maps to the same content position. Without a pending press the current offset applies.
    const int offset = pressPending ? pressYOffset : yOffset;
    pressPending = false;
    int px = x - contentX, py = y - offset - contentY;
    Item* fi = focusedItem;
    if (fi && fi->pointerReleased(px - fi->relativeX, py - fi->relativeY)) return 1;
    if (isInChildArea(px, py, fi)) return 0;
    if (containerView && containerView->pointerReleased(px, py)) return 1;
    std::vector<Item*> list = getItems();
    for (Item* child : list) {
        if (child == fi || !takesFocus(child) || !isInChildArea(px, py, child)) continue;
        child->pointerReleased(px - child->relativeX, py - child->relativeY);
        return 1;
    }
    return 0;
}
