// ItemView and the focus, key and paint parts of ContainerView; the column and grid layout
// is in ContainerViewLayout.cpp.
#include "ui/ItemView.h"

#include "ui/Background.h"
#include "ui/Border.h"
#include "ui/Container.h"
#include "ui/Graphics.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"

// Gives ItemView its neutral defaults, with input left unused, and implements how ContainerView
// moves the focus and paints. A key becomes a starting index in the child list, shiftFocus()
// searches from there, and the container's focusChild() is asked to make the move.
// focusItemWithStyle() records the child in the view and then focuses it, while
// takeContainerState() copies the container's focus into the view. Painting skips children outside
// the clip and draws the focused one last.
int ItemView::handleKeyPressed(int, int) {
    return 0;
}
int ItemView::pointerPressed(int, int) {
    return 0;
}
int ItemView::pointerReleased(int, int) {
    return 0;
}

void ItemView::setStyle(Style* style) {
    if (!style) return;
    paddingVertical = uiScaled(style->paddingVertical);
    paddingHorizontal = uiScaled(style->paddingHorizontal);
    layout = style->layout;
    isLayoutCenter = (layout & LAYOUT_CENTER) != 0;
    // Centre wins when a style has both flags: layout 0x6 sets isLayoutCenter and leaves
    // isLayoutRight false.
    isLayoutRight = !isLayoutCenter && (layout & LAYOUT_RIGHT) != 0;
}

void ItemView::paintBackground(Background* background, int x, int y, int w, int h, Graphics* g) {
    if (background) background->paint(x, y, w, h, g);
}

void ItemView::paintBorder(Border* border, int x, int y, int w, int h, Graphics* g) {
    if (border) border->paint(x, y, w, h, g);
}

// The new view takes over nothing from this one; focus, gaps and columns start at their defaults.
std::shared_ptr<ItemView> ContainerView::newInstance() const {
    return std::make_shared<ContainerView>();
}

void ContainerView::focus(Style* style) {
    isFocused = true;
    setStyle(style);
}

void ContainerView::defocus(Style* style) {
    isFocused = false;
    setStyle(style);
}

StyleRef ContainerView::focusItemWithStyle(int index, Item* child, int direction,
                                           Style* focusedStyle) {
    // Recorded before the child's focus() runs, since that call shows commands and fires events
    // whose handlers may look at the view.
    focusedIndex = index;
    focusedItem = child;
    return child->focus(focusedStyle, direction);
}

void ContainerView::focusItem(int index, Item* child) {
    if (!container) return;
    // Compared with the index still held from before the move. With no focus (-1) every valid
    // index counts as DOWN.
    int direction = focusedIndex < index ? DOWN : focusedIndex > index ? UP : NONE;
    container->focusChild(index, child, direction);
}

void ContainerView::forgetFocus() {
    // From -1 a forward step without an offset tries index 0 first.
    focusedIndex = -1;
    focusedItem = nullptr;
}

void ContainerView::takeContainerState(Container* c) {
    container = c;
    focusedIndex = c->focusedIndex;
    focusedItem = c->focusedItem;
    allowCycling = c->allowCycling;
    // Inside a container of several children the keys must be able to leave this one.
    if (auto* outer = dynamic_cast<Container*>(c->parent); outer && outer->size() > 1)
        allowCycling = false;
}

int ContainerView::handleKeyPressed(int keyCode, int gameAction) {
    if (!container) return 0;
    const std::vector<Item*>& items = container->getItems();
    Item* moved = nullptr;
    // The digit keys can arrive as directions too; they are left out here so that they do not move
    // the focus.
    if (gameAction == RIGHT && keyCode != KEY_NUM6 && hasColumns) {
        moved = shiftFocus(true, 0, items);
    } else if (gameAction == DOWN && keyCode != KEY_NUM8 && hasRows) {
        // The search tests the index after its start, so the offset is one less than a row. With 3
        // columns, down from 1 starts at 3 and tests 4, the child right below; up from 4 starts at
        // 2 and tests 1.
        moved = shiftFocus(true, hasColumns ? columns - 1 : 0, items);
    } else if (gameAction == LEFT && keyCode != KEY_NUM4 && hasColumns) {
        moved = shiftFocus(false, 0, items);
    } else if (gameAction == UP && keyCode != KEY_NUM2 && hasRows) {
        moved = shiftFocus(false, hasColumns ? 1 - columns : 0, items);
    }
    return moved ? 1 : 0;
}

Item* ContainerView::shiftFocus(bool forward, int offset, const std::vector<Item*>& items) {
    int count = int(items.size());
    if (count == 0 || !container) return nullptr;
    int from = focusedIndex;
    int start = from + offset;
    if (offset != 0) {
        // With 7 children in 3 columns, down from 5 gives 7, which becomes 0, so 1 is tested
        // first. The check for an empty list above also keeps this from dividing by zero.
        if (forward) start %= count;
        if (!forward && start < 0) start += count;
    }
    // The test does not look at visibility, but Item::setVisible() makes hidden items PLAIN, so
    // they are passed over as well.
    int i = nextFocusIndex(items, start, forward, allowCycling, isInteractiveItem);
    // A cycling search can come back to the focused child; that counts as no move, and the key is
    // reported as unused.
    if (i == -1 || items[size_t(i)] == focusedItem) return nullptr;
    Item* candidate = items[size_t(i)];
    container->focusChild(i, candidate, from < i ? DOWN : from == i ? NONE : UP);
    return candidate;
}

void ContainerView::paintItem(Item* child, int, int x, int y, int leftBorder, int rightBorder,
                              int clipX, int clipY, int clipWidth, int clipHeight, Graphics* g) {
    auto overlaps = [](int a, int length, int b, int bLength) {
        // Ranges that only touch do not overlap, and an empty one overlaps nothing: 0 to 10
        // against a clip from 10 is outside.
        return length > 0 && bLength > 0 && a < b + bLength && b < a + length;
    };
    bool vertical = overlaps(y, child->itemHeight, clipY, clipHeight);
    // An internal area may reach beyond the child's box, so a child whose box is out of the clip
    // is still painted when that area is in it.
    if (!vertical && child->internalX != NO_INTERNAL_AREA)
        vertical = overlaps(y + child->internalY, child->internalHeight, clipY, clipHeight);
    bool visible = vertical && overlaps(x, child->itemWidth, clipX, clipWidth);
    // A part repainted leaves the others on the screen as they were.
    if (visible || !g->isPartial()) child->setOnScreen(visible);
    if (visible) child->paint(x, y, leftBorder, rightBorder, g, true);
}

void ContainerView::paintContent(Item*, int x, int y, int leftBorder, int rightBorder,
                                 Graphics* g) {
    if (!container) return;
    const std::vector<Item*>& items = container->getItems();
    // Read once before any child paints, so that each is tested against the container's clip even
    // if a child changes that of g.
    int cx = g->getClipX(), cy = g->getClipY(), cw = g->getClipWidth(), ch = g->getClipHeight();
    auto paintAt = [&](size_t i) {
        Item* child = items[i];
        int left = x + child->relativeX;
        // The column follows from the index: with 3 widths, child 4 takes widths_[1]. Before a
        // grid layout has filled the list the width is 0.
        int columnWidth = hasColumns && !widths_.empty() ? widths_[i % widths_.size()] : 0;
        int l = hasColumns ? left : leftBorder;
        int r = hasColumns ? left + columnWidth : rightBorder;
        paintItem(child, int(i), left, y + child->relativeY, l, r, cx, cy, cw, ch, g);
    };
    // The list size stands for "no focused child found".
    size_t focused = items.size();
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) continue;
        if (items[i] == focusedItem) {
            focused = i;
            continue;
        }
        paintAt(i);
    }
    // Painted last so that whatever the focused child draws beyond its box lies over its
    // neighbours.
    if (focused < items.size()) paintAt(focused);
}
