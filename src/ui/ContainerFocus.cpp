// Container focus: moving the focus between children, the container's own focus and
// defocus, and focus traversal.
#include <algorithm>

#include "ui/Container.h"
#include "ui/DefaultStyles.h"
#include "ui/Event.h"
#include "ui/ItemView.h"
#include "ui/Screen.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"

namespace {

struct Measure {
    int width, height, layout;
};

Measure noteOf(const Item* i) {
    return {i->itemWidth, i->itemHeight, i->layoutFlags};
}

}  // namespace

void Container::focusChild(int index, Item* item, int direction) {
    if (!item) return;
    if (autoFocus && !isLayoutValid) {
        autoFocusIndex = index;
        return;
    }
    if (item == focusedItem && index == focusedIndex && item->isFocused) return;
    bool changed = false;
    // After a scroll step took the focus away, the move scrolls as one from where it was.
    int oldIndex = focusedIndex != -1 ? focusedIndex : scrolledOffIndex;
    scrolledOffIndex = -1;
    if (Item* old = focusedItem) changed = defocusChild(old);
    Measure before = noteOf(item);
    focusedChildRestoreStyle = containerView ? containerView->focusItemWithStyle(
                                                   index, item, direction, focusedStyle.get())
                                             : item->focus(focusedStyle.get(), direction);
    bool downward = direction == DOWN || direction == RIGHT || (direction == 0 && index > oldIndex);
    focusedIndex = index;
    focusedItem = item;
    if (!isLayoutValid) {
        scrollToFocusPending = getScrollHeight() != -1;
        return;
    }
    if (measureChanged(item, before.width, before.height, before.layout)) changed = true;
    takeInternalAreaOf(item);
    if (getScrollHeight() != -1) {
        scrollAfterFocus(index, item, oldIndex, downward, direction);
        revealFocused(item, direction);
    }
    if (changed) isLayoutValid = false;
}

// Whatever the scroll of the focus move did, the newly focused item ends in view: the part
// that holds its focus when it has one, else some of the item itself.
void Container::revealFocused(Item* item, int direction) {
    const int visible = getScrollHeight();
    int partY = 0, partHeight = 0;
    if (item->focusedPart(partY, partHeight)) {
        scroll(direction, item->relativeX, item->relativeY + item->contentY + partY,
               item->itemWidth, std::min(partHeight, visible));
        return;
    }
    if (showsAnyOf(item->relativeY, item->itemHeight)) return;
    scroll(direction, item->relativeX, item->relativeY, item->itemWidth,
           std::min(item->itemHeight, visible));
}

// A focused child that a scroll step carried wholly out of the view loses the focus (and
// with it its commands on the soft keys); one that still shows passes the check on to what
// holds its own focus.
void Container::loseFocusOutOfView() {
    Item* f = focusedItem;
    if (!f || !isLayoutValid || getScrollHeight() == -1) return;
    if (showsAnyOf(f->relativeY, f->itemHeight)) {
        f->loseFocusOutOfView();
        return;
    }
    const int index = focusedIndex;
    const bool reshaped = defocusChild(f);
    dropChildCommands(f);
    setFocusIndex(-1);
    internalX = NO_INTERNAL_AREA;
    internalY = 0;
    scrolledOffIndex = index;
    if (reshaped) isLayoutValid = false;
}

// Ends the focus of the focused child `old`; true when, with the layout standing, that
// changed the child's measure.
bool Container::defocusChild(Item* old) {
    Measure before = noteOf(old);
    old->defocus(focusedChildRestoreStyle ? focusedChildRestoreStyle.get() : defaultItemStyle());
    return isLayoutValid && measureChanged(old, before.width, before.height, before.layout);
}

// After the focus was scrolled off: the first (going down) or last (going up) interactive
// child that shows in the view takes it.
bool Container::focusInView(bool forward) {
    std::vector<Item*> list = getItems();
    const int n = int(list.size());
    for (int k = 0; k < n; ++k) {
        const int i = forward ? k : n - 1 - k;
        Item* c = list[size_t(i)];
        if (!takesFocus(c) || !showsAnyOf(c->relativeY, c->itemHeight)) continue;
        focusChild(i, c, forward ? DOWN : UP);
        return true;
    }
    return false;
}

void Container::scrollAfterFocus(int index, Item* item, int oldIndex, bool downward,
                                 int direction) {
    const auto& list = getItems();
    int n = int(list.size());
    Item* neighbour = item;
    if (downward && index + 1 < n) neighbour = list[size_t(index + 1)];
    if (!downward && index > 0 && index - 1 < n) neighbour = list[size_t(index - 1)];
    int visible = getScrollHeight();
    if (!downward && neighbour->relativeY + getScrollYOffset() + visible < 0) {
        setScrollYOffsetNow(std::min(0, getScrollYOffset() + uiScaled(30)));
        return;
    }
    if (!enableScrolling || (index != 0 && (!downward || oldIndex <= index) && oldIndex != -1)) {
        int top = std::min(item->relativeY, neighbour->relativeY);
        int bottom = std::max(item->relativeY + item->itemHeight,
                              neighbour->relativeY + neighbour->itemHeight);
        scroll(direction, item->relativeX, top, item->itemWidth, std::min(bottom - top, visible));
    } else {
        setScrollYOffsetNow(0);
    }
}

int Container::chooseFocusIndex(int direction) const {
    if (!items) return focusedIndex;
    auto fromEnd = [this](bool backwards) {
        return nextFocusIndex(items->view(), backwards ? size() : -1, !backwards, false,
                              takesFocus);
    };
    if (containerView && !containerView->focusByDirection)
        return focusedIndex != -1 ? focusedIndex : fromEnd(false);
    int index = fromEnd(direction == UP || direction == LEFT);
    return index != -1 ? index : focusedIndex;
}

StyleRef Container::focus(Style* focused, int direction) {
    (void)focused;
    styleBeforeOwnFocus = nullptr;
    if (size() <= 0) return Item::focus(focusedStyle.get(), direction);
    // The container's own "onfocus" runs once: through Item::focus when it takes a focused
    // style, else at the end.
    Style* s = getFocusedStyle();
    bool tookStyle = s && s != defaultFocusedStyle();
    if (tookStyle) styleBeforeOwnFocus = Item::focus(s, direction);
    if (containerView) containerView->focus(s);
    isFocused = true;
    int index = chooseFocusIndex(direction);
    if (index == -1)
        return tookStyle ? styleBeforeOwnFocus : Item::focus(focusedStyle.get(), direction);
    commandsCollected = false;
    focusChild(index, get(index), direction);
    if (!commandsCollected && hasCommands()) showCommands();
    if (!tookStyle) fireFocusEvent();
    return tookStyle ? styleBeforeOwnFocus : style;
}

void Container::defocus(Style* restoreStyle) {
    if (size() <= 0 || focusedIndex == -1) {
        Item::defocus(restoreStyle);
        return;
    }
    bool fired = false;
    if (styleBeforeOwnFocus) {
        Item::defocus(styleBeforeOwnFocus.get());
        styleBeforeOwnFocus = nullptr;
        fired = true;
    }
    isFocused = false;
    if (focusedItem) focusedItem->defocus(focusedChildRestoreStyle.get());
    if (containerView && restoreStyle) {
        containerView->defocus(restoreStyle);
        isLayoutValid = false;
    }
    if (focusedItem && !focusedItem->hasCommands() && hasCommands())
        if (Screen* sc = getScreen()) sc->menu.removeItemCommands(this);
    if (!fired) fireLoseFocusEvent();
}

bool Container::setFocusIndex(int index) {
    if (index == -1) {
        if (focusedItem && focusedChildRestoreStyle && focusedItem->isFocused)
            focusedItem->defocus(focusedChildRestoreStyle.get());
        focusedItem = nullptr;
        focusedIndex = -1;
        scrolledOffIndex = -1;
        if (containerView) containerView->forgetFocus();
        return true;
    }
    Item* child = get(index);
    if (!takesFocus(child)) return false;
    int direction = 0;
    if (isFocused && focusedIndex != -1)
        direction = focusedIndex < index ? DOWN : focusedIndex > index ? UP : 0;
    focusChild(index, child, direction);
    return true;
}

// No child can take the focus: the next layout that finds one focuses it.
bool Container::rearmAutoFocus() {
    autoFocus = true;
    focusedItem = nullptr;
    focusedIndex = -1;
    if (containerView) containerView->forgetFocus();
    return false;
}

bool Container::focusClosestBefore(int index) {
    for (int i = std::min(index, size()) - 1; i >= 0; --i) {
        if (takesFocus(get(i))) {
            focusChild(i, get(i), UP);
            return true;
        }
    }
    for (int i = std::max(index + 1, 0); i < size(); ++i) {
        if (takesFocus(get(i))) {
            focusChild(i, get(i), DOWN);
            return true;
        }
    }
    return rearmAutoFocus();
}

bool Container::focusClosest(int start) {
    int n = size();
    for (int d = 1; d <= n; ++d) {
        if (takesFocus(get(start + d))) {
            focusChild(start + d, get(start + d), DOWN);
            return true;
        }
        if (takesFocus(get(start - d))) {
            focusChild(start - d, get(start - d), UP);
            return true;
        }
    }
    return rearmAutoFocus();
}

int Container::shiftFocus(bool forward, int offset) {
    std::vector<Item*> list = getItems();
    int count = int(list.size());
    if (count == 0) return 0;
    int start = focusSearchStart(focusedItem, focusedIndex, offset, count, forward);
    bool wrap = false;
    if (enableScrolling && allowCycling) {
        wrap = forward ? getScrollYOffset() + itemHeight <= scrollHeight + 1
                       : (yOffset == 0 || targetYOffset == 1);
    }
    int i = nextFocusIndex(list, start, forward, wrap, takesFocus);
    if (i == -1 || list[size_t(i)] == focusedItem) return 0;
    focusChild(i, list[size_t(i)], forward ? DOWN : UP);
    return 1;
}
