// Keys and stylus of EmptyContainer: the focused child first.
#include "ui/EmptyContainer.h"

// An empty container takes no key and does not reach handleNavigate either.
int EmptyContainer::keyPressed(int keyCode, int gameAction) {
    if (size() <= 0) return 0;
    if (Item* child = focusedItem) {
        // The child gets a valid layout before it acts on the key.
        if (!child->isLayoutValid) child->layout(contentWidth, contentWidth);
        if (child->keyPressed(keyCode, gameAction)) {
            // The key may have moved the child's internal area, so the container takes it over
            // again.
            takeInternalAreaOf(child);
            return 1;
        }
    }
    return handleNavigate(keyCode, gameAction);
}

int EmptyContainer::keyRepeated(int keyCode, int gameAction) {
    if (size() <= 0) return 0;
    if (focusedItem && focusedItem->keyRepeated(keyCode, gameAction)) return 1;
    return handleNavigate(keyCode, gameAction);
}

int EmptyContainer::keyReleased(int keyCode, int gameAction) {
    if (size() <= 0) return 0;
    if (focusedItem && focusedItem->keyReleased(keyCode, gameAction)) return 1;
    // A release does not navigate; only presses and repeats do.
    return Item::keyReleased(keyCode, gameAction);
}

// The first child other than the focused one that is interactive and contains the point
// (content coordinates); -1 when none.
int EmptyContainer::firstChildAt(int x, int y) const {
    for (int i = 0; i < size(); ++i) {
        if (i == focusedIndex) continue;
        Item* child = get(i);
        if (child && child->appearanceMode != PLAIN && isInChildArea(x, y, child)) return i;
    }
    return -1;
}

int EmptyContainer::pointerPressed(int x, int y) {
    // Each level subtracts its own offset: with contentX 10 and a child at relativeX 30, a press
    // at x 45 is 35 here and 5 in the child.
    int cx = x - contentX, cy = y - contentY;
    if (Item* f = focusedItem) {
        if (f->pointerPressed(cx - f->relativeX, cy - f->relativeY)) return 1;
    }
    // A press inside the focused child that it refused is not offered to a sibling.
    if (!isInItemArea(cx, cy) || isInChildArea(cx, cy, focusedItem)) return 0;
    int i = firstChildAt(cx, cy);
    if (i < 0) return 0;
    Item* child = get(i);
    focusChild(i, child, NONE);
    child->pointerPressed(cx - child->relativeX, cy - child->relativeY);
    // Taken whatever the child answers, since the focus has moved.
    return 1;
}

int EmptyContainer::pointerReleased(int x, int y) {
    int cx = x - contentX, cy = y - contentY;
    if (Item* f = focusedItem) {
        if (f->pointerReleased(cx - f->relativeX, cy - f->relativeY)) return 1;
    }
    if (!isInItemArea(cx, cy) || isInChildArea(cx, cy, focusedItem)) return 0;
    int i = firstChildAt(cx, cy);
    if (i < 0) return 0;
    Item* child = get(i);
    // Unlike a press, a release reaches the child under it without focusing it.
    child->pointerReleased(cx - child->relativeX, cy - child->relativeY);
    return 1;
}
