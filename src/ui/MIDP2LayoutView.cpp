// Row layout in the manner of MIDP 2 forms: children flow left to right; a new-line flag,
// a full line or an expanding child ends a row; each row is aligned by the flags of the
// child that closed it.
#include <algorithm>

#include "ui/Container.h"
#include "ui/DefaultStyles.h"
#include "ui/Graphics.h"
#include "ui/ItemView.h"

std::shared_ptr<ItemView> MIDP2LayoutView::newInstance() const {
    return std::make_shared<MIDP2LayoutView>();
}

void MIDP2LayoutView::initContent(Container* c, int firstLineWidth, int lineWidth) {
    takeContainerState(c);
    rowWidth = rowHeight = rowY = 0;
    contentWidth = contentHeight = 0;
    rows.clear();
    currentRow.clear();
    const std::vector<Item*>& items = c->getItems();
    bool interactive = false;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) continue;
        appendItem(int(i), items[i], firstLineWidth, lineWidth);
        if (items[i]->appearanceMode != PLAIN) interactive = true;
    }
    closeRow(lineWidth, 0);  // the last row is left aligned
    resultAppearance = interactive ? INTERACTIVE : PLAIN;
    int flags = c->layoutFlags;
    alignRight = (flags & LAYOUT_RIGHT) && (flags & LAYOUT_EXPAND);
}

void MIDP2LayoutView::appendItem(int index, Item* child, int, int lineWidth) {
    // The flags come from the child's style, which a child not yet laid out has not applied.
    if (!child->isStyleApplied)
        child->setStyle(child->style ? child->style.get() : defaultItemStyle());
    int flags = child->layoutFlags;
    bool expanding = (flags & LAYOUT_EXPAND) != 0;
    // An expanding child is measured at its natural width; closeRow stretches it.
    if (expanding) child->setLayout(flags & ~LAYOUT_EXPAND);
    int w = child->getItemWidth(lineWidth, lineWidth);
    int h = child->getItemHeight(lineWidth, lineWidth);
    if (expanding) child->setLayout(flags);
    if (autoFocus && child->appearanceMode != PLAIN) {
        focusItem(index, child);
        autoFocus = false;
    }
    if ((flags & LAYOUT_NEWLINE_BEFORE) || rowWidth + paddingHorizontal + w > lineWidth)
        closeRow(lineWidth, flags);
    rowWidth += currentRow.empty() ? w : w + paddingHorizontal;
    rowHeight = currentRow.empty() ? h : std::max(rowHeight, h);
    currentRow.push_back(child);
    if ((flags & LAYOUT_NEWLINE_AFTER) || expanding) closeRow(lineWidth, flags);
}

void MIDP2LayoutView::closeRow(int lineWidth, int flags) {
    if (currentRow.empty()) return;
    int top = rowY;
    rowY += rowHeight + paddingVertical;
    int spare = lineWidth - (int(currentRow.size()) - 1) * paddingHorizontal;
    for (Item* child : currentRow) {
        child->relativeY = top;
        if (child->layoutFlags & LAYOUT_EXPAND) {
            int w = child->itemWidth + lineWidth - rowWidth;
            child->getItemWidth(w, w);
        }
        spare -= child->itemWidth;
    }
    int offset = 0;
    switch (flags & 7) {
        case LAYOUT_RIGHT:
            offset = spare;
            break;
        case LAYOUT_CENTER:
            offset = spare >> 1;
            break;
        default:
            break;
    }
    int x = offset;
    for (Item* child : currentRow) {
        child->relativeX = x;
        x += child->itemWidth + paddingHorizontal;
        if (flags & LAYOUT_ROW_TOP) child->relativeY = contentHeight;
    }
    contentHeight += rows.empty() ? rowHeight : rowHeight + paddingVertical;
    contentWidth = std::max(contentWidth, rowWidth);
    rows.push_back(std::move(currentRow));
    currentRow.clear();
    rowWidth = rowHeight = 0;
}

void MIDP2LayoutView::paintContent(Item*, int x, int y, int leftBorder, int rightBorder,
                                   Graphics* g) {
    if (alignRight) x = rightBorder - contentWidth;
    // Culled against the clip of g: a repaint of one band paints only what it shows.
    int cx = g->getClipX(), cy = g->getClipY(), cw = g->getClipWidth(), ch = g->getClipHeight();
    for (const std::vector<Item*>& row : rows) {
        for (Item* child : row) {
            int left = x + child->relativeX;
            paintItem(child, 0, left, y + child->relativeY, std::max(left, leftBorder),
                      std::min(left + child->itemWidth, rightBorder), cx, cy, cw, ch, g);
        }
    }
}
