// Container layout (stacked children or the layout view), paint and vertical scrolling.
#include <algorithm>
#include <climits>
#include <optional>

#include "ui/Container.h"
#include "ui/Graphics.h"
#include "ui/ItemView.h"
#include "ui/Screen.h"

namespace {

// Place of a child that stackChildren will scroll to at the end, with y measured in the
// container's content.
struct Band {
    int y, width, height;
};

}  // namespace

// Caps both widths at maxWidth, refreshes layoutItems from the item list, then leaves the placing
// to the view if there is one and to stackChildren otherwise. An empty container gets size 0 by 0.
void Container::calcContentSize(int firstLineWidth, int lineWidth) {
    firstLineWidth = std::min(firstLineWidth, maxWidth);
    lineWidth = std::min(lineWidth, maxWidth);
    if (size() <= 0) {
        contentWidth = contentHeight = 0;
        layoutItems.clear();
        layoutItemsFresh = true;
        return;
    }
    layoutItems = items->view();
    layoutItemsFresh = true;
    // An index past the end, such as 5 with three items, falls back to 0, so the search for a
    // child to focus starts from the first one.
    if (autoFocus && autoFocusIndex >= int(layoutItems.size())) autoFocusIndex = 0;
    if (containerView)
        layoutWithView(firstLineWidth, lineWidth);
    else
        stackChildren(lineWidth);
}

// Lays out through the view, gives the automatic focus if it is still due, and scrolls last,
// because scroll() limits its target by contentHeight.
void Container::layoutWithView(int firstLineWidth, int lineWidth) {
    bool pending = scrollToFocusPending;
    containerView->initContent(this, firstLineWidth, lineWidth);
    appearanceMode = containerView->resultAppearance;
    if (autoFocus && autoFocusIndex >= 0 && appearanceMode != PLAIN) {
        for (int i = autoFocusIndex; i < int(layoutItems.size()); ++i) {
            Item* child = layoutItems[size_t(i)];
            if (!child->isVisible() || child->appearanceMode == PLAIN) continue;
            autoFocus = false;
            int before = child->itemHeight;
            focusChild(i, child, 0);
            // Focusing can change the child's height. The view then has to lay out again, or the
            // children after it would keep positions based on the old height.
            if (child->getItemHeight(lineWidth, lineWidth) != before)
                containerView->initContent(this, firstLineWidth, lineWidth);
            // Index 0 asks for no scroll: the search started at the top, so the view stays there.
            bool indexed = autoFocusIndex != 0;
            scrollToFocusPending = indexed && scrollToFocusPending;
            pending = indexed;
            break;
        }
    }
    contentWidth = containerView->contentWidth;
    contentHeight = containerView->contentHeight;
    if (pending && focusedItem) {
        scroll(0, focusedItem->relativeX, focusedItem->relativeY, focusedItem->itemWidth,
               focusedItem->itemHeight);
    } else if (itemToReveal) {
        Item* reveal = itemToReveal;
        // Cleared before the call, because scrollToItem may store the item again when its position
        // is not yet known.
        itemToReveal = nullptr;
        scrollToItem(0, reveal);
    }
}

// The focused child's width under shrink: its current width, or for an expanding child the
// width it takes without expanding, at the line width it was just laid out in (the
// container's own width of before is none at its first layout).
int Container::measureShrinkWidth(Item* child, int lineWidth) {
    // A child with an internal area adds nothing here; 0 leaves the caller's maximum unchanged.
    if (child->internalX != NO_INTERNAL_AREA) return 0;
    const int current = child->itemWidth;
    child->isLayoutValid = false;
    if (!child->isLayoutExpand) return current;
    int flags = child->layoutFlags;
    child->setLayout(flags & ~LAYOUT_EXPAND);
    int w = child->getItemWidth(lineWidth, lineWidth);
    child->setLayout(flags);
    // The layout just made lacks the expand flag. Marking it stale makes the next measurement
    // expand the child again.
    child->isLayoutValid = false;
    return w;
}

// Places the visible children one below another, aligns each within lineWidth, and derives the
// content size from them. Automatic focus is given on the way, while scrolls are held back to the
// end.
void Container::stackChildren(int lineWidth) {
    bool shrink = (layoutFlags & LAYOUT_SHRINK) != 0;
    int y = 0, widest = 0, leftmost = INT_MAX, rightmost = -INT_MAX;
    bool interactive = false;
    // Scrolls asked for while stacking wait until the content height is known.
    std::optional<Band> reveal;
    for (size_t i = 0; i < layoutItems.size(); ++i) {
        Item* child = layoutItems[i];
        if (!child->isVisible()) continue;
        // The width call lays the child out, so itemHeight is read only after it.
        int w = child->getItemWidth(lineWidth, lineWidth);
        int h = child->itemHeight;
        bool childInteractive = child->appearanceMode != PLAIN;
        interactive = interactive || childInteractive;
        if (autoFocus && int(i) >= autoFocusIndex && childInteractive) {
            autoFocus = false;
            focusChild(int(i), child, 0);
            scrollToFocusPending = autoFocusIndex != 0;
            // Measured again because gaining focus can change the child's size, and the children
            // below are placed by this height.
            h = child->getItemHeight(lineWidth, lineWidth);
            // Under shrink the focused child counts as width 0 here, so that its expanded width
            // does not stretch the container; measureShrinkWidth adds its real need after the
            // loop.
            w = shrink ? 0 : child->itemWidth;
            if (enableScrolling && autoFocusIndex != 0) reveal = Band{y, w, h};
        } else if (child == focusedItem) {
            if (shrink) w = 0;
            if (scrollToFocusPending) {
                reveal = Band{y, w, h};
                scrollToFocusPending = false;
            }
        }
        widest = std::max(widest, w);
        // With lineWidth 200 and a child 80 wide, centring gives x 60 and right alignment gives x
        // 120.
        if (child->layoutFlags & LAYOUT_CENTER)
            child->relativeX = (lineWidth - w) / 2;
        else if (child->layoutFlags & LAYOUT_RIGHT)
            child->relativeX = lineWidth - w;
        else
            child->relativeX = 0;
        child->relativeY = y;
        leftmost = std::min(leftmost, child->relativeX);
        rightmost = std::max(rightmost, child->relativeX + w);
        // A child of height 0 takes no gap either. The gap after the last child stays in the
        // total: heights 20 and 30 with a padding of 5 give 60.
        if (h > 0) y += h + paddingVertical;
    }
    // The span counts as well as the widest child: one child at 0 to 50 and another at 150 to 200
    // need 200. With no visible child the start values fail the test, which also avoids an
    // overflow in the subtraction.
    if (rightmost >= leftmost) widest = std::max(widest, rightmost - leftmost);
    if (widest < minWidth)
        widest = minWidth - 2 * borderWidth - marginLeft - marginRight - paddingLeft - paddingRight;
    if (interactive) {
        appearanceMode = INTERACTIVE;
        if (focusedItem) {
            takeInternalAreaOf(focusedItem);
            if (shrink && focusedItem->internalX == NO_INTERNAL_AREA) {
                widest = std::max(widest, measureShrinkWidth(focusedItem, lineWidth));
                if (minWidth != 0) widest = std::max(widest, minWidth);
            }
        }
    } else {
        appearanceMode = PLAIN;
    }
    contentWidth = widest;
    contentHeight = y;
    // Runs only now because scroll() reads contentHeight. An item waiting in itemToReveal is
    // scrolled to afterwards and so has the last word.
    if (reveal) scroll(0, 0, reveal->y, reveal->width, reveal->height);
    if (itemToReveal) {
        Item* target = itemToReveal;
        itemToReveal = nullptr;
        scrollToItem(0, target);
    }
}

// Walks the children in stacking order and paints those that touch the clip area. The focused
// child is left out of the loop and painted at the end, so that it lies over its neighbours.
void Container::paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) {
    y += yOffset;
    if (containerView) {
        containerView->paintContent(this, x, y, leftBorder, rightBorder, g);
        return;
    }
    const auto& list = getItems();
    int clipTop = g->getClipY();
    int clipBottom = clipTop + g->getClipHeight();
    int focusedY = y;
    for (Item* child : list) {
        // A part repainted leaves the others on the screen as they were.
        if (!g->isPartial()) child->setOnScreen(false);
        if (!child->isVisible()) continue;
        if (child == focusedItem) {
            // Brings the focused child's height up to date before it is added to y below; a stale
            // height would shift the children painted after it.
            child->getItemHeight(rightBorder - x, rightBorder - leftBorder);
            focusedY = y;
        } else if (y + child->itemHeight >= clipTop && y < clipBottom) {
            child->setOnScreen(true);
            child->paint(x, y, leftBorder, rightBorder, g, true);
        }
        // Uses the same spacing rule as stackChildren, so painted positions agree with relativeY.
        // Children outside the clip area still move y on.
        if (child->itemHeight > 0) y += child->itemHeight + paddingVertical;
    }
    if (focusedItem && focusedItem->isVisible() && focusedItem->parent == this) {
        focusedItem->setOnScreen(true);
        focusedItem->paint(x, focusedY, x, rightBorder, g, true);
    }
}

// --- scrolling ---

Container* Container::scrollingContainer() {
    Container* c = this;
    while (!c->enableScrolling) {
        auto* p = dynamic_cast<Container*>(c->parent);
        // With no scrolling container in the chain, the walk ends at the outermost Container
        // instead of null, so callers can use the result without a check. scrollerOf returns null
        // in that case.
        if (!p) break;
        c = p;
    }
    return c;
}

const Container* Container::scrollingContainer() const {
    return const_cast<Container*>(this)->scrollingContainer();
}

// A height of -1 turns scrolling off. A scroll to the focused child that was requested before the
// height was known is carried out here.
void Container::setScrollHeight(int height) {
    enableScrolling = height != -1;
    scrollHeight = height;
    if (scrollToFocusPending && enableScrolling && focusedItem) {
        scroll(0, focusedItem->relativeX, focusedItem->relativeY, focusedItem->itemWidth,
               focusedItem->itemHeight);
        scrollToFocusPending = false;
    }
}

// The nearest container in the parent chain with a height set decides; -1 means none has one, and
// navigation then treats the view as unlimited.
int Container::getScrollHeight() const {
    for (const Container* c = this; c; c = dynamic_cast<const Container*>(c->parent))
        if (c->scrollHeight != -1) return c->scrollHeight;
    return -1;
}

int Container::getScrollYOffset() const {
    return scrollingContainer()->yOffset;
}

int Container::getRelativeScrollYOffset() const {
    auto* p = dynamic_cast<const Container*>(parent);
    // For a container that moves with its parent's scroller, its own position is added. With a
    // scroller offset of -50 and relativeY 80 the result is 30, so a child at 10 appears at 40.
    if (!enableScrolling && p) return p->getScrollYOffset() + relativeY;
    return yOffset;
}

void Container::setScrollYOffset(int offset, bool smooth) {
    Container* c = scrollingContainer();
    c->targetYOffset = offset;
    // A smooth scroll sets only the target and leaves yOffset behind it. Code that decides whether
    // to scroll therefore reads targetYOffset.
    if (!smooth) c->yOffset = offset;
}

// The scrolling container of this one, with y moved from this container's content into
// that container's content; null when none scrolls.
Container* Container::scrollerOf(int& y) {
    Container* c = this;
    while (!c->enableScrolling) {
        auto* p = dynamic_cast<Container*>(c->parent);
        if (!p) return nullptr;
        y += c->contentY + c->relativeY;
        c = p;
    }
    return c;
}

// The scroller's visible height of content, and how far down its content starts in it.
void Container::viewOf(int& visible, int& shift) const {
    visible = scrollHeight - contentY - borderWidth - marginBottom - paddingBottom;
    shift = 0;
    // Only the container that is the screen's content has a shift; for others it stays 0.
    if (screen && screen->getContent() == this) shift = relativeY - screen->contentY;
}

bool Container::showsAnyOf(int y, int height) {
    Container* c = scrollerOf(y);
    if (!c) return true;
    int visible = 0, shift = 0;
    c->viewOf(visible, shift);
    // Touching an edge does not count as shown: with target -60, y 40 and height 20 the band ends
    // exactly at 0 and the result is false. Without a scroller the answer is true.
    return shift + c->targetYOffset + y < visible && c->targetYOffset + y + height > 0;
}

// Moves the scroller just far enough to show the band at y, given in this container's content.
// Only the vertical values matter. Returns 1 if an offset was set, and 0 if there is no scroller,
// the band has no height or no move is needed.
int Container::scroll(int direction, int x, int y, int width, int height) {
    (void)x;
    (void)width;
    Container* c = scrollerOf(y);
    if (!c) return 0;
    if (height == 0) return 0;
    int visible = 0, shift = 0;
    c->viewOf(visible, shift);
    int target;
    if (visible < shift + c->targetYOffset + y + height) {
        // Aligns the band's bottom with the bottom of the view: visible 100, y 150 and height 30
        // give -80.
        target = visible - shift - y - height;
        // A band taller than the view cannot fit, so its top is shown instead. A height of 130 in
        // that example gives -180, which would cut off 30 at the top, so the target becomes -150.
        // UP keeps the bottom aligned, since the band is entered from below.
        if ((direction == DOWN || direction == RIGHT || direction == 0) && target + y < 0)
            target = -y;
    } else {
        if (c->targetYOffset + y >= 0) return 0;
        target = -y;
        if (direction == UP && visible < height) target = visible - y - height;
    }
    // Keeps the view from running past the end: content 300 high, scrollHeight 100 and target -250
    // give -200. Content that fits entirely is not scrolled.
    if (c->contentHeight - c->scrollHeight + target < 0) {
        if (c->contentHeight <= c->scrollHeight) return 0;
        target = c->scrollHeight - c->contentHeight;
    }
    c->setScrollYOffset(target, false);
    return 1;
}

int Container::scrollToItem(int direction, Item* item) {
    if (!item) return 0;
    // Aims at the internal area when the item is taller than the view or the area reaches below
    // the item's content; otherwise the whole item is shown.
    if (item->internalX != NO_INTERNAL_AREA &&
        (item->itemHeight > getScrollHeight() ||
         item->internalY + item->internalHeight > item->contentHeight)) {
        return scroll(direction, item->internalX + item->contentX + item->relativeX,
                      item->internalY + item->contentY + item->relativeY, item->internalWidth,
                      item->internalHeight);
    }
    // A relativeY of 0 before layout may just mean that the item has not been placed. It is then
    // remembered, the next layout scrolls to it, and the caller gets 1 as if the scroll had
    // happened.
    if (isLayoutValid || item->relativeY != 0)
        return scroll(direction, item->relativeX, item->relativeY, item->itemWidth,
                      item->itemHeight);
    itemToReveal = item;
    return 1;
}
