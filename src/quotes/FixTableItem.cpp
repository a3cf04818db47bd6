// FixTableItem: construction, style, the model and its updates, measuring and layout.
#include "quotes/FixTableItem.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "quotes/TableDataHandler.h"
#include "ui/Display.h"
#include "ui/Fonts.h"
#include "ui/Screen.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"

using Id = StylePropertyId;

FixTableItem::FixTableItem(const plat::WString& caption, std::unique_ptr<TableModel> newModel,
                           int locked, Style* s, int mode)
    : Item(u"", 0, mode, s), lockedColumns(std::max(0, locked)), caption(caption) {
    // The style comes before the model, because measuring the cells needs the font and the minimum
    // column width.
    init(s);
    setModel(std::move(newModel));
    setItemCommandListener(this);
}

// The model is owned and dies with this item, so it first lets go of the listener and its data
// handler is told to detach.
FixTableItem::~FixTableItem() {
    if (!model) return;
    model->removeTableModelListener(this);
    if (TableDataHandler* h = model->getDataHandler()) h->detach();
}

// For a base font height of 12, before scaling by px: columns are at least 13 wide, rows are 1 +
// 14 = 15 high and markers are (15 - 3) / 2 = 6.
void FixTableItem::init(Style* s) {
    firstScrolledColumn = focusColumn = lockedColumns;
    focusRow = 0;
    if (s) setStyle(s);
    int h = baseFontHeight();
    minColumnWidth = px(h + 1);
    rowHeight = px(1 + int(1.2 * h));
    markerSize = px((1 + int(1.2 * h) - 3) / 2);
}

const plat::FontPtr& FixTableItem::defaultFont() {
    static const plat::FontPtr f = getDefaultFont();
    return f;
}

int FixTableItem::fontHeight() const {
    return uiMetrics().fontHeight;
}

int FixTableItem::captionLine() const {
    return caption.empty() ? 0 : px(baseFontHeight() + 3);
}

int FixTableItem::headLine() const {
    return hasHead ? px(baseFontHeight() + 3) : 0;
}

// A property the style lacks leaves its field as it was, so values of an earlier style stay in
// force. A null style changes none of the fields here.
void FixTableItem::setStyle(Style* s) {
    Item::setStyle(s);
    if (!s) return;
    font = s->font;
    textColour = s->getColor();
    auto colour = [s](Id id, plat::COLORREF& field, bool* set = nullptr) {
        if (auto v = s->getIntProperty(id)) {
            field = plat::COLORREF(*v);
            if (set) *set = true;
        }
    };
    auto flag = [s](Id id, bool& field) {
        if (auto v = s->getIntProperty(id)) field = *v != 0;
    };
    colour(Id::TableHeadColor, headColour, &headColourSet);
    colour(Id::TableHeadFontColor, headTextColour);
    // Either of the two row colours is enough to set rowColoursSet.
    colour(Id::TableOddRowColor, oddRowColour, &rowColoursSet);
    colour(Id::TableEvenRowColor, evenRowColour, &rowColoursSet);
    colour(Id::TableLineColor, lineColour);
    flag(Id::TableVerticalLines, verticalLines);
    flag(Id::TableHorizontalLines, horizontalLines);
    flag(Id::TableRowChoice, rowChoice);
    if (auto v = s->getIntProperty(Id::TableSelectedRowBackground)) {
        rowBackground = plat::COLORREF(*v);
        rowType = 0;
    }
    // Read after the selected-row background, which sets rowType to 0: where a style has both,
    // this one decides.
    if (auto v = s->getIntProperty(Id::TableRowMarking)) rowType = *v == 1 ? 1 : 0;
    colour(Id::TableRowLineColor, rowLineColour);
    colour(Id::TableColor20810, captionTextColour);
}

void FixTableItem::addCommand(Command* command) {
    // In PLAIN mode the command is dropped without notice.
    if (appearanceMode != PLAIN) Item::addCommand(command);
}

StyleRef FixTableItem::focus(Style* focusedStyle, int direction) {
    // The key handling depends on this flag: without it fire does nothing, and the first arrow
    // picks a cell to enter by instead of moving.
    focused = true;
    return Item::focus(focusedStyle, direction);
}

void FixTableItem::defocus(Style* restoreStyle) {
    Item::defocus(restoreStyle);
    focused = false;
}

void FixTableItem::hideNotify() {
    if (Screen* s = getScreen()) s->infoLine.reserveInfoLineWidth(this, 0);
    // With the flag off, hitStrip no longer takes taps for the strip.
    stripShown = false;
    Item::hideNotify();
}

// Takes ownership. The old model must lose its listener before the assignment destroys it; a null
// model leaves an empty grid.
void FixTableItem::setModel(std::unique_ptr<TableModel> newModel) {
    if (model) model->removeTableModelListener(this);
    model = std::move(newModel);
    if (model) model->addTableModelListener(this);
    modelChanged();
}

// Only ever widens. At scale 1 a text of 40 pixels with an extra of 3 needs 40 + 2 + 3 = 45, so a
// column of 30 grows to 45 and one of 50 stays.
void FixTableItem::widenColumn(int column, const plat::WString& text, int extra) {
    if (text.empty() || column < 0 || column >= int(columnWidths.size())) return;
    // The font's own advances, which the paint uses too.
    const plat::FontPtr& f = font ? font : defaultFont();
    int w = (f ? f->textExtent(text).cx : 0) + px(2) + extra;
    int& width = columnWidths[std::size_t(column)];
    width = std::max(width, w);
}

// The last column has no neighbour to keep a gap from.
int FixTableItem::valueGap(int column) const {
    return column + 1 < columnCount ? px(kColumnGap) : 0;
}

void FixTableItem::measureHead(int extraForScrolling, int titleExtra) {
    if (!hasHead) return;
    for (int c = 0; c < columnCount; ++c)
        widenColumn(c, model->getColumnName(c),
                    titleExtra + (c >= lockedColumns ? extraForScrolling : 0));
}

// Measures every cell anew from the minimum width, so columns can also shrink. The counts and
// hasHead are set first because valueGap and measureHead read them. The focus is left alone, even
// if its row is gone.
void FixTableItem::modelChanged() {
    rowCount = model ? model->getRowCount() : 0;
    columnCount = model ? model->getColumnCount() : 0;
    hasHead = model && model->hasHead();
    columnWidths.assign(std::size_t(columnCount), minColumnWidth);
    for (int r = 0; r < rowCount; ++r)
        for (int c = 0; c < columnCount; ++c) widenColumn(c, model->getValueAt(c, r), valueGap(c));
    measureHead(markerSize, 0);
    // One line before the first column and one after each: widths of 30 and 40 give 1 + 31 + 41 =
    // 73 at scale 1.
    totalWidth = px(1);
    for (int w : columnWidths) totalWidth += w + px(1);
}

// Each row takes its height and one line: 10 rows of 15 need 10 * 16 + 1 = 161 at scale 1, plus
// the caption and head lines, which are 0 when absent.
void FixTableItem::calcContentSize(int firstLineWidth, int lineWidth) {
    contentWidth = totalWidth;
    contentHeight = rowCount * (rowHeight + px(1)) + px(1) + captionLine() + headLine();
    overflow = firstLineWidth < totalWidth;
    overflowWidth = overflow ? totalWidth - firstLineWidth : 0;
    columnPadding = 0;
    // Divided in pixels of the 240-pixel screen, so that a larger screen spreads the room
    // as the small one does, only at its scale.
    int k = uiMetrics().pixelScale;
    // At scale 1, 4 columns with a total of 200 on a line of 240 get (240 - 4 - 200 - 1) / 4 = 8
    // each; the remainder is not handed out.
    if (totalWidth < lineWidth && columnCount > 0)
        columnPadding =
            px(std::max(0, (lineWidth / k - columnCount - totalWidth / k - 1) / columnCount));
    bool paged = !upPageScript.empty() || !downPageScript.empty();
    // The strip serves both paging and sideways scrolling, so either need brings it up.
    stripShown = getScreen() && appearanceMode != PLAIN && (overflow || paged);
    reserveStrip();
}

void FixTableItem::reserveStrip() {
    Screen* s = getScreen();
    if (!s) return;
    int before = s->infoLine.getInfoLineHeight();
    // Room for the four buttons hitStrip tells apart: 4 * 13 + 3 = 55 for a base font height of
    // 12. A width of 0 gives the room back.
    stripRect =
        s->infoLine.reserveInfoLineWidth(this, stripShown ? px(4 * (baseFontHeight() + 1) + 3) : 0);
    // The bar row appearing or going changes the content's room: measure the page again.
    if (s->infoLine.getInfoLineHeight() != before) s->relayoutNeeded = true;
}

void FixTableItem::showNotify() {
    Item::showNotify();
    // A screen shown again starts with its bar row off; the strip asks for it again.
    if (stripShown) reserveStrip();
}

void FixTableItem::tableChanged(AbstractTableModel* changed) {
    if (!model || changed != model.get()) return;
    // Copied before modelChanged overwrites them. If the shape and all widths come out the same,
    // the cells are where they were and repainting the changed ones is enough.
    int rowsBefore = rowCount, columnsBefore = columnCount, totalBefore = totalWidth;
    bool headBefore = hasHead;
    std::vector<int> widthsBefore = columnWidths;
    modelChanged();
    bool kept = !model->shapeChanged() && rowsBefore == rowCount && columnsBefore == columnCount &&
                headBefore == hasHead && totalBefore == totalWidth && widthsBefore == columnWidths;
    repaintAfterUpdate(kept);
}

void FixTableItem::repaintAfterUpdate(bool layoutKept) {
    Screen* s = getScreen();
    // A page the user asked for is shown from the top; a refresh of the same list keeps
    // the screen where the user scrolled it.
    bool newPage = model->pageLoaded && pagingDirection != 0;
    // The full path: the layout is stale or was never made, or a requested page has arrived, so
    // the old cell positions cannot be used.
    if (!layoutKept || newPage || !s || !s->laidOut || s->relayoutNeeded) {
        requestInit();
        if (!s) return;
        s->invalidateLayout();
        if (newPage) s->column.setScrollOffset(0, false);
        if (s->isShown()) s->repaint();
        return;
    }
    // Not isOnScreen: a paint of another table's changed cells alone marks this one off the
    // screen. Its place is that of its last paint; the bands are cut to the visible content.
    if (!s->isShown()) return;
    // Only the changed cells of runs of neighbouring rows, within the visible content.
    plat::Rect visible{s->contentX, s->contentY, s->contentX + s->contentWidth,
                       s->contentY + s->visibleHeight};
    const std::vector<ChangedCells>& changed = model->changedCells();
    // The rows in view, the only ones worth a look.
    int step = rowHeight + px(1);
    // With the first row at 20, a step of 16 and a view from 100 to 300, r starts at 80 / 16 = 5
    // and n is 280 / 16 + 1 = 18, one past the last row looked at.
    int r = std::max(0, (visible.top - (itemTop + rowTop(0))) / step);
    int n = std::min(
        {rowCount, int(changed.size()), (visible.bottom - (itemTop + rowTop(0))) / step + 1});
    while (r < n) {
        if (!changed[std::size_t(r)].any()) {
            ++r;
            continue;
        }
        // One band covers a run of neighbouring changed rows, from the leftmost to the rightmost
        // changed cell of them all. The starting values keep left above right until a visible cell
        // is found.
        int first = r, left = INT_MAX, right = INT_MIN;
        for (; r < n && changed[std::size_t(r)].any(); ++r) {
            const ChangedCells& cells = changed[std::size_t(r)];
            for (int c = cells.first; c <= cells.last && c < columnCount; ++c) {
                plat::Rect cell = cellRect(c, r);
                if (cell.isEmpty()) continue;
                left = std::min(left, cell.left);
                right = std::max(right, cell.right);
            }
        }
        // The inner loop has already moved r past the run, so going on here cannot repeat it.
        if (left >= right) continue;  // none of its cells is in view
        // Starts at the line above the first row and ends at the top of the row after the run.
        plat::Rect band{left, itemTop + rowTop(first) - px(1), right, itemTop + rowTop(r)};
        band = band.intersect(visible);
        if (!band.isEmpty()) s->repaintRect(band);
    }
}

// The two negative values stand for colours of this item, looked up at each call so that a style
// change reaches them. They cannot clash with a real COLORREF, whose top byte is 0.
plat::COLORREF FixTableItem::cellColour(int32_t value) const {
    if (value == -1) return highlightTextColour;
    if (value == -2) return textColour;
    return plat::COLORREF(value);
}

// Gives the focus as column, row, then a line per row. Each cell is followed by its resolved
// colour, and by an exclamation mark if its flag is 1, as in "ABC@0000FF!".
plat::WString FixTableItem::dumpText() const {
    plat::WString out = plat::format(u"focus %d,%d", focusColumn, focusRow);
    if (!model) return out;
    if (hasHead) {
        out += u"\nhead ";
        for (int c = 0; c < columnCount; ++c) {
            if (c) out += u" | ";
            out += model->getColumnName(c);
        }
    }
    for (int r = 0; r < rowCount; ++r) {
        out += plat::format(u"\n%d ", r);
        for (int c = 0; c < columnCount; ++c) {
            if (c) out += u" | ";
            out += model->getValueAt(c, r);
            out += plat::format(u"@%06X", unsigned(cellColour(model->getCellColor(c, r))));
            if (model->getCellFlag(c, r) == 1) out += u"!";
        }
    }
    return out;
}
