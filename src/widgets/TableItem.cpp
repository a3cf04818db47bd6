/*
 * Stores a grid of strings, lays it out, paints it and moves a focus or a sideways scroll over it.
 * Layout comes first: calcContentSize works out column widths, row heights and wrapped lines, and
 * painting, focus and keys read those stored results. The head is wrapped to the column widths, so
 * the cells are measured before it. focusCell keeps the focused rectangle in table coordinates and
 * adjusts targetOffsetX, the scroll offset shared with the keys and the painting: 0 shows the left
 * end, negative values shift the table left. New data requests another layout.
 */
#include "widgets/TableItem.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "ui/Background.h"
#include "ui/Border.h"
#include "ui/Display.h"
#include "ui/Fonts.h"
#include "ui/Graphics.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"
#include "util/TextWrap.h"

namespace {

// getCell returns a reference, so a read outside the table needs a string that outlives the call.
const plat::WString kNoText;

// An unknown code clears draws and returns 0. The separate flag is needed because DT_LEFT is
// itself 0, so the result alone could not tell left-aligned text from no text.
unsigned alignFormat(int align, bool& draws) {
    draws = true;
    if (align == 4) return plat::DT_LEFT;
    if (align == 1) return plat::DT_CENTER;
    if (align == 8) return plat::DT_RIGHT;
    draws = false;
    return 0;
}

}  // namespace

// Negative sizes become 0 before the casts to size_t, which would turn them into huge allocations.
// The outer list is by column: 3 columns and 2 rows give three lists of two empty strings.
SimpleTableData::SimpleTableData(int columnsWanted, int rows)
    : columnCount(std::max(0, columnsWanted)), rowCount(std::max(0, rows)) {
    columns.assign(std::size_t(columnCount), std::vector<plat::WString>(std::size_t(rowCount)));
}

// The sign is tested before the cast to size_t, where -1 would become a huge index. The result
// refers to the stored cell, so it must not be kept across changes to the table.
const plat::WString& SimpleTableData::getCell(int column, int row) const {
    if (column < 0 || row < 0 || std::size_t(column) >= columns.size()) return kNoText;
    const auto& list = columns[std::size_t(column)];
    return std::size_t(row) < list.size() ? list[std::size_t(row)] : kNoText;
}

void SimpleTableData::setCell(int column, int row, const plat::WString& text) {
    if (column < 0 || row < 0 || std::size_t(column) >= columns.size()) return;
    auto& list = columns[std::size_t(column)];
    if (std::size_t(row) < list.size()) list[std::size_t(row)] = text;
}

// While the base constructor runs, virtual calls do not reach this class, so the style is applied
// again here to pick up the font, colours and grid settings. Without a style the font stays null
// until the first layout chooses the default one.
TableItem::TableItem(std::unique_ptr<SimpleTableData> d, Style* s) : Item(s), data(std::move(d)) {
    if (s) setStyle(s);
}

// A null style leaves the font, colours, focus painter and grid settings as they were.
void TableItem::setStyle(Style* s) {
    Item::setStyle(s);
    if (!s) return;
    font = s->font;
    colour = s->getColor();
    // The grid follows the text colour only until some style has supplied a border colour;
    // gridColourSet then protects that colour from later styles without a border.
    if (!gridColourSet) gridColour = colour;
    // A background set directly wins over the background of a nested style. With neither, the
    // earlier painter stays. The pointer does not own the background.
    if (Background* b = s->getBackgroundProperty(StylePropertyId::TableCellStyle))
        focusPainter = b;
    else if (Style* f = s->getStyleProperty(StylePropertyId::TableCellStyle))
        focusPainter = f->background.get();
    // A border with no insets counts as no border, so the table then has no grid lines.
    if (s->border && s->border->insets() > 0) {
        gridPenStyle = 0;
        gridColour = s->border->getColor();
        gridColourSet = true;
    } else {
        gridPenStyle = 2;
    }
    if (auto c = s->getIntProperty(StylePropertyId::TableHeadFontColor))
        headColour = plat::COLORREF(*c);
}

int TableItem::getColumnCount() const {
    return data ? data->columnCount : -1;
}

// The data must be set first, since the list is checked against its column count and a mismatch is
// ignored. Percentages are only stored here, because the line width they refer to is known in
// calcContentSize.
void TableItem::setColumnWidths(std::vector<int> widths, bool percent) {
    if (!data || int(widths.size()) != data->columnCount) return;
    if (percent) {
        percentWidths = std::move(widths);
        hasPercentWidths = true;
    } else {
        columnWidths = std::move(widths);
        hasFixedWidths = true;
    }
}

// An empty list is ignored, so it does not remove a head that is already set.
void TableItem::setHeaderRow(WStringList texts) {
    if (texts.empty()) return;
    headTexts = std::move(texts);
}

// Widths given for the old columns survive only if the new data has as many columns. Null data
// counts as -1 columns, which no list matches, so both kinds of width are dropped.
void TableItem::setData(std::unique_ptr<SimpleTableData> newData) {
    data = std::move(newData);
    int columns = getColumnCount();
    if (hasFixedWidths && int(columnWidths.size()) != columns) {
        hasFixedWidths = false;
        columnWidths.clear();
    }
    if (hasPercentWidths && int(percentWidths.size()) != columns) {
        hasPercentWidths = false;
        percentWidths.clear();
    }
    requestInit();
}

void TableItem::setCellText(int column, int row, const plat::WString& text) {
    if (data) data->setCell(column, row, text);
}

// Fills columnWidths, rowHeights and cellLines. Without fixed widths each column starts at 0 and
// grows to its widest cell; with them the widths stay and only the heights depend on the text.
// Empty cells add nothing, so a row of empty cells has height 0.
void TableItem::measureCells(int w1, int w, int pad, int gap, int lineHeight) {
    int columns = data->columnCount, rows = data->rowCount;
    // A grid line takes a pixel of the 240-pixel screen.
    int line = gridPenStyle != 2 ? uiScaled(1) : 0;
    if (!hasFixedWidths) columnWidths.assign(std::size_t(columns), 0);
    rowHeights.assign(std::size_t(rows), 0);
    cellLines.assign(std::size_t(columns), std::vector<WStringList>(std::size_t(rows)));
    for (int c = 0; c < columns; ++c) {
        int& width = columnWidths[std::size_t(c)];
        int fixed = width;
        // Every column but the last keeps a gap between its text and the next column's.
        int apart = c + 1 < columns ? uiScaled(kColumnGap) : 0;
        int room = fixed - 2 * pad - apart;
        for (int r = 0; r < rows; ++r) {
            plat::WString text = data->getCell(c, r);
            if (text.empty()) continue;
            // Fixed columns wrap to their own room. Otherwise the text may use the whole line, and
            // its resulting width decides the column's.
            WStringList wrapped = hasFixedWidths
                                      ? wrapText(text, *font, room, room, 0)
                                      : wrapText(text, *font, w1 - 2 * pad, w - 2 * pad, 0);
            // Without fixed widths, a text that fits on one line asks for its own width, while a
            // wrapped one asks for the full line. A 50-pixel text with a gap of 3 and no grid
            // makes the column at least 53 wide.
            int cellWidth = hasFixedWidths ? fixed
                            : wrapped.size() == 1
                                ? stringWidth(wrapped.front(), font) + line + apart
                                : w + line;
            // Two lines of 16 pixels with a vertical gap of 2 and a 1-pixel grid line need 32 + 4
            // + 1 = 37. The tallest cell sets the height of the row.
            int cellHeight = int(wrapped.size()) * lineHeight + 2 * gap + line;
            width = std::max(width, cellWidth);
            int& height = rowHeights[std::size_t(r)];
            height = std::max(height, cellHeight);
            cellLines[std::size_t(c)][std::size_t(r)] = std::move(wrapped);
        }
    }
}

// Needs the final columnWidths, so it runs after measureCells. The head is as high as its tallest
// text. A head text beyond the last column is wrapped to width 0.
void TableItem::measureHead(int pad) {
    headHeight = 0;
    headLines.clear();
    if (headTexts.empty()) return;
    // The sample text serves only to get a line height from the font; its width is not used.
    headLineHeight = stringSize(u"字体", headFont).cy;
    for (std::size_t c = 0; c < headTexts.size(); ++c) {
        plat::WString text = headTexts[c];
        int width = c < columnWidths.size() ? columnWidths[c] - 2 * pad : 0;
        WStringList wrapped =
            text.empty() ? WStringList{} : wrapText(text, *headFont, width, width, 0);
        headHeight = std::max(headHeight, int(wrapped.size()) * headLineHeight);
        headLines.push_back(std::move(wrapped));
    }
}

void TableItem::calcContentSize(int firstLineWidth, int lineWidth) {
    // A zero line width leaves the previous layout untouched.
    if (lineWidth == 0) return;
    int w1 = firstLineWidth - uiScaled(5), w = lineWidth - uiScaled(5);
    int pad = paddingHorizontal, gap = paddingVertical;
    if (!data) {
        contentWidth = contentHeight = 0;
        return;
    }
    if (!font) font = getDefaultFont();
    if (!headFont) headFont = getDefaultFont();
    int lineHeight = stringSize(u"字体", font).cy;
    // Percentages become pixels once and are fixed widths from then on. With w = 200, 50 percent
    // gives 100 less uiScaled(2).
    if (hasPercentWidths) {
        columnWidths.clear();
        for (int p : percentWidths) columnWidths.push_back(p * w / 100 - uiScaled(2));
        hasFixedWidths = true;
        hasPercentWidths = false;
    }
    // The sizes of the focused cell are saved before measureCells overwrites them. A size that was
    // not measured yet reads as -1, so the first layout after a focus was set counts as a change.
    int oldColumnWidth = focusColumn >= 0 && std::size_t(focusColumn) < columnWidths.size()
                             ? columnWidths[std::size_t(focusColumn)]
                             : -1;
    int oldRowHeight = focusRow >= 0 && std::size_t(focusRow) < rowHeights.size()
                           ? rowHeights[std::size_t(focusRow)]
                           : -1;
    measureCells(w1, w, pad, gap, lineHeight);
    measureHead(pad);
    tableWidth = std::accumulate(columnWidths.begin(), columnWidths.end(), 0);
    contentWidth = std::min(tableWidth, w);
    int rows = std::accumulate(rowHeights.begin(), rowHeights.end(), 0);
    // Each row height includes a gap below its text, and the last one is cut off. Rows of 20 and
    // 20, a head of 16 and a gap of 2 give 40 + 18 - 2 = 56.
    contentHeight = std::max(0, rows + (headTexts.empty() ? 0 : headHeight + gap) - gap);
    if (selectionMode != 0) {
        // A selection mode that was set before any cell had the focus gets its first cell here.
        // Later layouts keep the focus and only recompute its rectangle when the focused sizes
        // changed.
        if (!everFocused) {
            setSelectionMode(selectionMode);
        } else {
            bool columnMoved = focusColumn >= 0 && std::size_t(focusColumn) < columnWidths.size() &&
                               columnWidths[std::size_t(focusColumn)] != oldColumnWidth;
            bool rowMoved = focusRow >= 0 && std::size_t(focusRow) < rowHeights.size() &&
                            rowHeights[std::size_t(focusRow)] != oldRowHeight;
            if (columnMoved || rowMoved) focusCell(focusColumn, focusRow, 0);
        }
    } else {
        updateInteractivity();
    }
}

// keyPressed hands every key to Item while the mode is PLAIN, so this decides whether the table
// reacts to arrows. It compares tableWidth with contentWidth and therefore needs a finished
// layout.
void TableItem::updateInteractivity() {
    if (!focusable) {
        appearanceMode = PLAIN;
    } else if (selectionMode != 0) {
        appearanceMode = focusRow >= 0 || focusColumn >= 0 ? INTERACTIVE
                         : tableWidth <= contentWidth      ? PLAIN
                                                           : appearanceMode;
    } else {
        // A table wider than its item takes the focus so that it can be scrolled.
        appearanceMode = tableWidth > contentWidth ? INTERACTIVE : PLAIN;
    }
}

// An index of -1 means the whole extent in that direction: SELECT_CELL starts at (0, 0),
// SELECT_ROW at (-1, 0) and SELECT_COLUMN at (0, -1). The focus is set before updateInteractivity,
// which reads it.
void TableItem::setSelectionMode(int mode) {
    selectionMode = mode;
    if (mode != 0) {
        int column = mode & (SELECT_CELL | SELECT_COLUMN) ? 0 : -1;
        int row = mode & (SELECT_CELL | SELECT_ROW) ? 0 : -1;
        everFocused = true;
        focusCell(column, row, 0);
    } else {
        focusRow = focusColumn = -1;
    }
    updateInteractivity();
}

// Stores the focus and derives its rectangle from the last layout. A column of -1 spans the
// table's width and a row of -1 its height. Indexes are not checked against the data here;
// keyPressed does that before calling.
void TableItem::focusCell(int column, int row, int direction) {
    (void)direction;
    focusColumn = column;
    focusRow = row;
    int gap = paddingVertical;
    auto sum = [](const std::vector<int>& v, int n) {
        return std::accumulate(v.begin(), v.begin() + std::clamp(n, 0, int(v.size())), 0);
    };
    bool knownColumn = column >= 0 && std::size_t(column) < columnWidths.size();
    internalX = knownColumn ? sum(columnWidths, column) : 0;
    internalWidth = knownColumn ? columnWidths[std::size_t(column)] : tableWidth;
    if (row >= 0 && std::size_t(row) < rowHeights.size()) {
        int y = (headTexts.empty() ? 0 : headHeight + gap) + sum(rowHeights, row);
        // The rectangle moves up half a gap to sit evenly around the text, except where that would
        // reach the top edge or pass it.
        if (y - gap / 2 > 0) y -= gap / 2;
        internalY = y;
        internalHeight = rowHeights[std::size_t(row)] - gap;
    } else {
        internalY = 0;
        internalHeight = contentHeight;
    }
    // Scrolls just far enough to show the column. With widths 40, 60 and 50 and a contentWidth of
    // 120, column 2 ends at 150, so the offset becomes 120 - 50 - 100 = -30; going back to column
    // 0 returns it to 0.
    if (targetOffsetX + internalX < 0) targetOffsetX = -internalX;
    if (targetOffsetX + internalX + internalWidth > contentWidth)
        targetOffsetX = contentWidth - internalWidth - internalX;
}

// Returns 1 when the key was used. With a selection mode the arrows move the focus and never
// scroll directly; without one LEFT and RIGHT scroll.
int TableItem::keyPressed(int keyCode, int gameAction) {
    if (appearanceMode == PLAIN || !data) return Item::keyPressed(keyCode, gameAction);
    // The number keys can carry the same game actions as the arrows; they are excluded so that
    // digits do not move the table.
    bool right = gameAction == RIGHT && keyCode != KEY_NUM6;
    bool left = gameAction == LEFT && keyCode != KEY_NUM4;
    bool down = gameAction == DOWN && keyCode != KEY_NUM8;
    bool up = gameAction == UP && keyCode != KEY_NUM2;
    if (selectionMode != 0) {
        if ((right || left) && (selectionMode & (SELECT_CELL | SELECT_COLUMN))) {
            int next = focusColumn + (right ? 1 : -1);
            // At the first or last column the key is still consumed, so LEFT and RIGHT do not
            // leave the table.
            if (next >= 0 && next < data->columnCount) focusCell(next, focusRow, gameAction);
            return 1;
        }
        if ((down || up) && (selectionMode & (SELECT_CELL | SELECT_ROW))) {
            int next = focusRow + (down ? 1 : -1);
            if (next < 0 || next >= data->rowCount) return 0;  // the screen moves on
            focusCell(focusColumn, next, gameAction);
            return 1;
        }
    } else if (right && tableWidth + targetOffsetX > contentWidth) {
        // Moves one visible width but stops at the table's right end. A 300-pixel table in 120
        // goes from 0 to -120 and then to -180; after that RIGHT falls through to Item.
        targetOffsetX = std::max(targetOffsetX - contentWidth, contentWidth - tableWidth);
        return 1;
    } else if (left && targetOffsetX < 0) {
        targetOffsetX = std::min(0, targetOffsetX + contentWidth);
        return 1;
    }
    return Item::keyPressed(keyCode, gameAction);
}

// Expects the cell font to be selected already and the layout to match the data; paintContent sees
// to both.
void TableItem::paintColumn(int j, int x0, int colX, int y, plat::Dc* dc, int lineHeight, int gap,
                            int pad) {
    int colW = columnWidths[std::size_t(j)];
    bool draws = false;
    // A column without an alignment entry is drawn left-aligned. The text was wrapped during
    // layout, so each line is drawn singly.
    unsigned format =
        alignFormat(j < int(columnAlign.size()) ? columnAlign[std::size_t(j)] : 4, draws) |
        plat::DT_SINGLELINE;
    int left = x0 + colX + pad, right = x0 + colX + colW - pad;
    int rowY = y;
    if (!headLines.empty()) {
        if (draws && std::size_t(j) < headLines.size()) {
            dc->setTextColor(headColour);
            plat::FontPtr old = dc->selectFont(headFont);
            int ly = y;
            for (const plat::WString& line : headLines[std::size_t(j)]) {
                plat::Rect r{left, ly, right, ly + headLineHeight};
                dc->drawText(line, r, format);
                ly += headLineHeight;
            }
            // The cell font must be back before the rows are drawn.
            dc->selectFont(old);
        }
        rowY = y + headHeight + gap;
    }
    dc->setTextColor(colour);
    for (int k = 0; k < data->rowCount; ++k) {
        const WStringList& lines = cellLines[std::size_t(j)][std::size_t(k)];
        int ly = rowY + gap;
        if (draws)
            for (const plat::WString& line : lines) {
                plat::Rect r{left, ly, right, ly + lineHeight};
                dc->drawText(line, r, format);
                ly += lineHeight;
            }
        // Advances by the measured height, not by the lines drawn, so rows line up across columns.
        rowY += rowHeights[std::size_t(k)];
    }
}

void TableItem::paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) {
    if (!data) return;
    int columns = data->columnCount, rows = data->rowCount;
    // Data replaced since the last layout may have other dimensions; nothing is drawn until the
    // stored sizes match, which keeps the indexing below in range.
    if (int(columnWidths.size()) != columns || int(rowHeights.size()) != rows ||
        int(cellLines.size()) != columns)
        return;
    plat::Dc* dc = g->getDC();
    plat::FontPtr oldFont = dc->selectFont(font);
    int oldMode = dc->setBkMode(plat::TRANSPARENT);
    int pad = paddingHorizontal, gap = paddingVertical;
    int lineHeight = stringSize(u"字体", font).cy;
    // Keys and the focused cell move the table sideways.
    int x0 = x + targetOffsetX;
    // A scrolled table starts left of x and may run past the right border, so drawing is limited
    // to the item's area.
    GraphicsClip clip(g, x, y, std::max(0, rightBorder - x), contentHeight);
    // Painted before the text, which would otherwise be covered. Only the cell mode uses it; it
    // moves with the scroll through x0.
    if (isFocused && (selectionMode & SELECT_CELL) && focusPainter && internalX != NO_INTERNAL_AREA)
        focusPainter->paint(x0 + internalX, y + internalY, internalWidth, internalHeight, g);
    int colX = 0;
    for (int j = 0; j < columns; ++j) {
        paintColumn(j, x0, colX, y, dc, lineHeight, gap, pad);
        colX += columnWidths[std::size_t(j)];
    }
    if (gridPenStyle != 2) {
        int k = uiScaled(1);
        // Horizontal lines span the item and ignore the scroll, while the vertical ones below
        // shift with x0.
        auto hline = [&](int ly) {
            dc->fillRect(plat::Rect{leftBorder, ly, rightBorder - 2 * k, ly + k}, gridColour);
        };
        int rowY = y;
        if (!headTexts.empty()) {
            hline(y + headHeight);
            rowY += headHeight + gap;
        }
        // Lines go between rows only, so the last row gets none.
        for (int r = 0; r + 1 < rows; ++r) {
            rowY += rowHeights[std::size_t(r)];
            hline(rowY - gap);
        }
        colX = 0;
        for (int j = 0; j + 1 < columns; ++j) {
            colX += columnWidths[std::size_t(j)];
            // The line stands inside the column, left of its right padding: a column ending at 40
            // with pad 2 and k 1 has its line at 37.
            int lx = x0 + colX - pad - k;
            dc->fillRect(plat::Rect{lx, y, lx + k, y + contentHeight}, gridColour);
        }
    }
    dc->setBkMode(oldMode);
    dc->selectFont(oldFont);
}

// A head of A and B over one row of 1 and 2 gives "head A | B", a line break and "1 | 2".
plat::WString TableItem::dumpText() const {
    plat::WString out;
    auto appendRow = [&out](const WStringList& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i) out += u" | ";
            out += cells[i];
        }
    };
    if (!headTexts.empty()) {
        out += u"head ";
        appendRow(headTexts);
    }
    if (!data) return out;
    for (int r = 0; r < data->rowCount; ++r) {
        WStringList cells;
        for (int c = 0; c < data->columnCount; ++c) cells.push_back(data->getCell(c, r));
        if (!out.empty()) out += u"\n";
        appendRow(cells);
    }
    return out;
}
