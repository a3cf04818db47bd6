// Column and grid layout of ContainerView.
#include <algorithm>
#include <numeric>

#include "ui/Container.h"
#include "ui/ItemView.h"
#include "ui/Style.h"
#include "util/TextUtils.h"

namespace {

// More columns than this cannot be meant (the widest screen has 640 pixels); a larger
// number from a style sheet is cut to it.
constexpr int kMaxColumns = 256;

// One item that is not PLAIN is enough to make the view INTERACTIVE; null entries are skipped.
bool isInteractive(const std::vector<Item*>& items) {
    return std::any_of(items.begin(), items.end(),
                       [](const Item* i) { return i && i->appearanceMode != PLAIN; });
}

// The width of an item laid out without its expand flag; the flag is put back and the
// layout left invalid, so the next measurement expands it again.
int widthWithoutExpand(Item* child, int width) {
    int flags = child->layoutFlags;
    if (!(flags & LAYOUT_EXPAND)) return child->getItemWidth(width, width);
    child->setLayout(flags & ~LAYOUT_EXPAND);
    int w = child->getItemWidth(width, width);
    child->setLayout(flags);
    child->isLayoutValid = false;
    return w;
}

}  // namespace

void ContainerView::setStyle(Style* style) {
    ItemView::setStyle(style);
    if (!style) return;
    std::optional<int> n = style->getIntProperty(StylePropertyId::Columns);
    // A style that gives no column count leaves the earlier columns and mode in place.
    if (!n) return;
    columns = std::clamp(*n, 0, kMaxColumns);
    columnMode = kNormal;
    plat::WString mode = style->getPropertyText(StylePropertyId::ColumnWidths);
    if (mode == u"equal") {
        columnMode = kEqual;
    } else if (mode != u"normal" && !mode.empty()) {
        WStringList parts = splitAtChar(mode, u',');
        // A list of widths counts only if it has one entry per column. With three columns, "40,60"
        // is ignored and the mode stays kNormal. Negative entries become 0.
        if (int(parts.size()) == columns) {
            columnWidths.clear();
            for (const plat::WString& p : parts)
                columnWidths.push_back(std::max(0, plat::toInt(p)));
            columnMode = kListed;
        }
    }
}

// Takes over the container's state before either layout reads it. Fewer than two items are laid
// out as a single column, whatever the column count.
void ContainerView::initContent(Container* c, int firstLineWidth, int lineWidth) {
    takeContainerState(c);
    const std::vector<Item*>& items = c->getItems();
    if (columnMode == kOneColumn || columns < 1 || items.size() < 2) {
        layoutColumn(items, firstLineWidth, lineWidth);
    } else {
        layoutGrid(items, lineWidth);
    }
}

void ContainerView::countShrunkFocus(bool interactive) {
    // Under shrink the focused child is left out of the widest line, then measured alone.
    if (!interactive || !focusedItem || !(container->layoutFlags & LAYOUT_SHRINK)) return;
    // Drops the earlier layout so that the child is measured afresh within the width of the other
    // lines. contentWidth must already be set, which is why layoutColumn calls this last.
    focusedItem->isLayoutValid = false;
    contentWidth = std::max(contentWidth, widthWithoutExpand(focusedItem, contentWidth));
}

void ContainerView::layoutColumn(const std::vector<Item*>& items, int firstLineWidth,
                                 int lineWidth) {
    hasColumns = false;
    hasRows = true;
    widths_.clear();
    bool shrink = (container->layoutFlags & LAYOUT_SHRINK) != 0;
    int y = 0, widest = 0;
    for (Item* child : items) {
        if (!child) continue;
        int w = child->getItemWidth(firstLineWidth, lineWidth);
        int h = child->getItemHeight(firstLineWidth, lineWidth);
        // Only the width is dropped; the focused child still takes its full height in the column.
        if (shrink && child == focusedItem) w = 0;
        child->relativeX = 0;
        child->relativeY = y;
        widest = std::max(widest, w);
        // The gap follows the last child and those of height 0 as well, unlike in stackChildren:
        // heights 20 and 30 with a padding of 5 give 60.
        y += h + paddingVertical;
    }
    bool interactive = isInteractive(items);
    resultAppearance = interactive ? INTERACTIVE : PLAIN;
    contentWidth = widest;
    contentHeight = y;
    countShrunkFocus(interactive);
}

// Lays out each item at its column's current width from widths_, sets the row positions and
// heights, and collects in natural the widest item of each column. Returns the total height.
// rowCount and widths_ must be set before the call.
int ContainerView::measureRows(const std::vector<Item*>& items, std::vector<int>& natural) {
    int cols = int(widths_.size());
    natural.assign(size_t(cols), 0);
    rowHeights.assign(size_t(rowCount), 0);
    int y = 0;
    for (int r = 0; r < rowCount; ++r) {
        int rowHeight = 0;
        bool complete = true;
        for (int c = 0; c < cols; ++c) {
            size_t index = size_t(r) * size_t(cols) + size_t(c);
            if (index >= items.size()) {
                // Only a last row with missing cells gets here, and it adds no gap below itself.
                // Five items in two columns with row heights 20, 30 and 10 and a padding of 4 give
                // 24 + 34 + 10 = 68.
                complete = false;
                break;
            }
            Item* child = items[index];
            // A null item still occupies its cell, so the items after it keep their columns.
            if (!child) continue;
            int w = widths_[size_t(c)];
            // This call lays the item out; itemHeight and itemWidth below are its results.
            child->getItemWidth(w, w);
            child->relativeY = y;
            rowHeight = std::max(rowHeight, child->itemHeight);
            natural[size_t(c)] = std::max(natural[size_t(c)], child->itemWidth);
        }
        rowHeights[size_t(r)] = rowHeight;
        y += rowHeight + (complete ? paddingVertical : 0);
    }
    return y;
}

// Turns the natural widths into final ones that aim to fit avail. Items may be laid out again at a
// new width here, so the caller has to measure the rows once more.
void ContainerView::shareNormalWidths(const std::vector<Item*>& items, int avail,
                                      const std::vector<int>& natural) {
    int cols = int(widths_.size());
    int total = std::accumulate(natural.begin(), natural.end(), 0);
    if (total <= avail) {
        widths_ = natural;
        return;
    }
    // Narrow columns keep their natural width; the wide ones share what is left.
    int share = avail / cols, kept = 0, others = 0;
    for (int w : natural) {
        if (w <= share) {
            kept += w;
        } else {
            ++others;
        }
    }
    // With avail 100 and natural widths 20, 90 and 70, share is 33. The first column keeps 20, and
    // the other two get (100 - 20) / 2 = 40 each.
    int otherWidth = others > 0 ? (avail - kept) / others : 0;
    for (int c = 0; c < cols; ++c) {
        if (natural[size_t(c)] <= share) {
            widths_[size_t(c)] = natural[size_t(c)];
            continue;
        }
        int widest = 0;
        // Starting at c and stepping by cols visits the items of one column.
        for (size_t i = size_t(c); i < items.size(); i += size_t(cols)) {
            if (!items[i]) continue;
            if (items[i]->itemWidth > otherWidth) items[i]->getItemWidth(otherWidth, otherWidth);
            // The column takes the width its items really report after the new layout, which can
            // differ from otherWidth.
            widest = std::max(widest, items[i]->itemWidth);
        }
        widths_[size_t(c)] = widest;
    }
}

// Chooses starting widths by mode, measures the rows, corrects the widths where the mode asks for
// it, and only then sets the x positions, which depend on the final widths.
void ContainerView::layoutGrid(const std::vector<Item*>& items, int lineWidth) {
    hasColumns = true;
    int cols = columns;
    // Gaps lie only between columns: a lineWidth of 200 with three columns and a padding of 4
    // leaves 192.
    int avail = lineWidth - (cols - 1) * paddingHorizontal;
    if (columnMode == kListed && int(columnWidths.size()) == cols) {
        widths_ = columnWidths;
    } else {
        // Equal columns divide the space, 64 each in that example. In kNormal each column is first
        // offered all of it, so that measureRows finds the natural widths.
        widths_.assign(size_t(cols), columnMode == kEqual ? avail / cols : avail);
    }
    // Rounds up, so seven items in three columns make three rows.
    rowCount = (int(items.size()) + cols - 1) / cols;
    std::vector<int> natural;
    int y = measureRows(items, natural);
    if (columnMode == kNormal) {
        shareNormalWidths(items, avail, natural);
        // Narrower columns can make items taller, so row positions and heights are computed again.
        y = measureRows(items, natural);
    } else if (columnMode == kEqual && !(layout & LAYOUT_EXPAND)) {
        // Without the expand flag, equal columns shrink together to the widest one's natural
        // width. Items keep the layout they have, so y still holds.
        int widest = *std::max_element(natural.begin(), natural.end());
        widths_.assign(size_t(cols), widest);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) continue;
        size_t column = i % size_t(cols);
        int x = 0;
        // Adds up the columns to the left with their gaps: widths 20 and 40 with a padding of 4
        // put the third column at 68.
        for (size_t c = 0; c < column; ++c) x += widths_[c] + paddingHorizontal;
        items[i]->relativeX = x;
    }
    contentWidth = 0;
    // A gap is counted after the last column too, so widths 20, 40 and 40 with a padding of 4 give
    // 112.
    for (int w : widths_) contentWidth += w + paddingHorizontal;
    contentHeight = y;
    hasRows = rowCount > 1;
    resultAppearance = isInteractive(items) ? INTERACTIVE : PLAIN;
}
