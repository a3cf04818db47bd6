/*
 * Sets a container's visible children side by side on one line and passes the focus among them.
 * calcContentSize strips what would break or stretch the line, stores each child's offsets and
 * decides whether the container can take the focus. paintContent keeps a running x of its own and
 * uses only the stored relativeY. focus gets an index from chooseFocusIndex and gives the focus to
 * that child, while defocus handles the way back.
 */
#include "ui/InlineContainer.h"

#include <algorithm>

#include "ui/DefaultStyles.h"
#include "ui/Screen.h"
#include "ui/StringItem.h"

InlineContainer::InlineContainer() : InlineContainer(defaultInlineStyle()) {}

InlineContainer::InlineContainer(Style* s) : EmptyContainer(u"", 0, INTERACTIVE, s) {}

InlineContainer::InlineContainer(const plat::WString& label, int, Style* s)
    : EmptyContainer(label, 0, INTERACTIVE, s) {}

void InlineContainer::layoutChild(Item* child, int firstLineWidth, int lineWidth) {
    // Layout applies a pending style, which can bring the expand flag, so the flag is tested only
    // afterwards. Clearing it through setLayout invalidates the child, and the next getItemWidth
    // measures it at its natural width.
    if (!child->isLayoutValid) child->layout(firstLineWidth, lineWidth);
    // On one line an item takes its natural width only.
    if (child->isLayoutValid && (child->layoutFlags & LAYOUT_EXPAND))
        child->setLayout(child->layoutFlags & ~LAYOUT_EXPAND);
}

void InlineContainer::calcContentSize(int firstLineWidth, int lineWidth) {
    if (!items) {
        contentWidth = contentHeight = 0;
        return;
    }
    int x = 0, tallest = 0;
    bool interactive = false;
    for (Item* child : *items) {
        if (!child->isVisible()) continue;
        if (child->traits() & TRAIT_HYPERLINK) {
            layoutChild(child, firstLineWidth, lineWidth);
        } else if (auto* text = dynamic_cast<StringItem*>(child)) {
            // Line breaks have no place on one line; the text itself loses them.
            size_t before = text->text.size();
            std::erase_if(text->text, [](char16_t c) { return c == u'\n' || c == u'\r'; });
            if (text->text.size() != before) text->isLayoutValid = false;
        }
        int w = child->getItemWidth(lineWidth - x, lineWidth - x);
        int h = child->itemHeight;
        tallest = std::max(tallest, h);
        child->relativeY = tallest - h;  // bottoms meet the tallest child so far
        child->relativeX = x;
        // The gap follows the last child too: widths 20 and 30 with a gap of 4 put the children at
        // 0 and 24 and give a contentWidth of 58.
        x += w + paddingVertical;
        if (child->appearanceMode != PLAIN) interactive = true;
    }
    // Decided anew at each layout, so a container whose visible children are all PLAIN becomes
    // PLAIN itself and takesFocus passes over it.
    appearanceMode = interactive ? INTERACTIVE : PLAIN;
    if (interactive && focusedItem) takeInternalAreaOf(focusedItem);
    contentWidth = x;
    contentHeight = tallest;
}

void InlineContainer::paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) {
    if (!items) return;
    for (Item* child : *items) {
        if (!child->isVisible()) continue;
        if ((child->traits() & TRAIT_HYPERLINK) && !child->isLayoutValid)
            layoutChild(child, rightBorder - x, rightBorder - leftBorder);
        if (x + child->itemWidth >= leftBorder && x < rightBorder)
            child->paint(x, y + child->relativeY, x, rightBorder, g, true);
        // Unlike layout, paint leaves no gap after a child of width 0.
        if (child->itemWidth != 0) x += child->itemWidth + paddingVertical;
    }
}

int InlineContainer::handleNavigate(int keyCode, int gameAction) {
    // A RIGHT or LEFT that comes from the digit 6 or 4 does not move the focus.
    if (gameAction == RIGHT && keyCode != KEY_NUM6) return shiftFocus(true, 0);
    if (gameAction == LEFT && keyCode != KEY_NUM4) return shiftFocus(false, 0);
    return 0;
}

int InlineContainer::chooseFocusIndex(int direction) const {
    // A remembered index wins. Otherwise the search starts just outside the list, since
    // nextFocusIndex steps before it tests: UP and LEFT enter at the last interactive child, other
    // directions at the first.
    if (focusedIndex != -1 || !items) return focusedIndex;
    bool backwards = direction == UP || direction == LEFT;
    return nextFocusIndex(items->view(), backwards ? size() : -1, !backwards, false,
                          isInteractiveItem);
}

StyleRef InlineContainer::focus(Style*, int direction) {
    if (!items) return nullptr;
    if (items->empty()) return Item::focus(focusedStyle.get(), direction);
    StyleRef result = style;
    Style* s = getFocusedStyle();
    bool styledItself = s && s != defaultFocusedStyle();
    // Item::focus sends "onfocus" itself; the action goes out once either way.
    if (styledItself) result = Item::focus(s, direction);
    isFocused = true;
    int index = chooseFocusIndex(direction);
    Item* child = get(index);
    // With no child to enter, the container takes the focus as a plain item.
    if (!child) return Item::focus(focusedStyle.get(), direction);
    focusChild(index, child, direction);
    if (!styledItself) fireFocusEvent();
    if (hasCommands()) showCommands();
    return result;
}

void InlineContainer::defocus(Style* restoreStyle) {
    if (!items) return;
    if (items->empty() || focusedIndex == -1 || !focusedItem) {
        Item::defocus(restoreStyle);
        return;
    }
    // The container's own style is not put back.
    defocusKeepingFocusedChild();
}
