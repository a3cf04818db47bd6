// FixTableItem input: the focus cell under the arrow and fire keys and the stylus, sideways
// scrolling of the columns, vertical scrolling of the screen, paging events, cell and row
// events, and the row edits of the favourites commands.
//
// The digit keys '2', '4', '6' and '8' keep their own meaning (the grid takes no game
// action from them) and fire from '5' is not fire.
#include <algorithm>

#include "quotes/FixTableItem.h"
#include "ui/Container.h"
#include "ui/Screen.h"
#include "ui/UiMetrics.h"

namespace {

bool fromDigit(int keyCode) {
    return keyCode == KEY_NUM2 || keyCode == KEY_NUM4 || keyCode == KEY_NUM6 || keyCode == KEY_NUM8;
}

bool isFire(int keyCode, int gameAction) {
    return gameAction == FIRE && keyCode != KEY_NUM5;
}

}  // namespace

void FixTableItem::raise(Event& e) {
    if (eventListener) eventListener->handleEvent(&e);
}

// A new press starts afresh: a page that arrived for an earlier request must not place the
// focus that this press may ask to be placed on the page it asks for.
void FixTableItem::forgetPagingRequest() {
    pagingDirection = 0;
    if (model) model->pageLoaded = 0;
}

int FixTableItem::keyPressed(int keyCode, int gameAction) {
    forgetPagingRequest();
    return pressedKey(keyCode, gameAction);
}

int FixTableItem::pressedKey(int keyCode, int gameAction) {
    if (!model || rowCount <= 0) return 0;
    if (isFire(keyCode, gameAction)) return focused ? beginPress() : 0;
    if (fromDigit(keyCode)) return 0;
    if (gameAction != UP && gameAction != DOWN && gameAction != LEFT && gameAction != RIGHT)
        return 0;
    if (!focused) {
        // The first arrow after the focus arrived picks the cell it comes from.
        focusRow = gameAction == DOWN || gameAction == RIGHT ? 0 : rowCount - 1;
        if (gameAction == RIGHT) focusColumn = lockedColumns;
        if (gameAction == LEFT) focusColumn = nextHiddenColumn = columnCount - 1;
        focused = true;
    } else {
        int handled = moveFocus(gameAction);
        if (handled >= 0) return handled;
        if (focusRow < 0 || focusRow >= rowCount) return leavePage(gameAction);
    }
    revealColumn();
    revealRow(gameAction);
    return 1;
}

// One arrow step of a focused grid: -1 when the step goes on to the reveal (or to paging),
// else the key's result.
int FixTableItem::moveFocus(int gameAction) {
    int last = columnCount - 1;
    if (gameAction == UP) --focusRow;
    if (gameAction == DOWN) ++focusRow;
    if (gameAction != LEFT && gameAction != RIGHT) return -1;
    // Only the sideways moves look at the column: a grid whose columns are all locked
    // still moves its focus row.
    focusColumn = gameAction == LEFT ? firstScrolledColumn - 1 : nextHiddenColumn;
    if (focusColumn < lockedColumns) {
        focusColumn = std::min(lockedColumns, std::max(0, last));
        return 1;
    }
    if (focusColumn > last) {
        focusColumn = last;
        nextHiddenColumn = std::min(nextHiddenColumn, last);
        firstScrolledColumn = std::min(firstScrolledColumn, nextHiddenColumn);
    }
    return -1;
}

// The focus row left the rows: the previous or next page is asked for when the list is paged.
int FixTableItem::leavePage(int gameAction) {
    (void)gameAction;
    plat::WString script;
    if (focusRow < 0) {
        focusRow = 0;
        script = upPageScript;
        if (!script.empty()) pagingDirection = 1;
    } else {
        focusRow = rowCount - 1;
        script = downPageScript;
        if (!script.empty()) pagingDirection = 2;
    }
    if (!eventListener || script.empty()) return 0;
    Event e(script, this);
    raise(e);
    return 1;
}

// Scrolls the columns so that the focus column is shown: hidden columns come into view one
// at a time (the fewest columns leave on the left for the focus column to fit, with the
// markers the paint will draw), and a grid never shows a column cut in two.
void FixTableItem::revealColumn() {
    if (allColumnsFit || columnCount <= lockedColumns) return;
    scrollOffset = 0;
    if (focusColumn < firstScrolledColumn) firstScrolledColumn = focusColumn;
    while (firstScrolledColumn < focusColumn &&
           shownColumnsEnd(firstScrolledColumn, availableWidth, nullptr) <= focusColumn)
        ++firstScrolledColumn;
    firstScrolledColumn = std::max(lockedColumns, firstScrolledColumn);
    nextHiddenColumn = shownColumnsEnd(firstScrolledColumn, availableWidth, nullptr);
}

// Scrolls the screen so that the focus row (and one more row where there is one) is seen.
void FixTableItem::revealRow(int gameAction) {
    Screen* s = getScreen();
    Container* content = s ? s->getContent() : nullptr;
    if (!content || (gameAction != UP && gameAction != DOWN)) return;
    bool up = gameAction == UP;
    bool more = up ? focusRow != 0 || (hasHead && !headLocked) : focusRow != rowCount - 1;
    int margin = more ? rowHeight + px(2) : 0;
    int top = itemTop + rowTop(focusRow), bottom = top + rowHeight;
    int h = baseFontHeight();
    int covered = headLocked ? px((caption.empty() ? 0 : h + 2) + (hasHead ? h + 2 : 0) - 2) : 0;
    int visibleTop = s->contentY + std::max(0, covered);
    int visibleBottom = s->contentY + s->visibleHeight;
    int offset = s->column.getScrollOffset();
    if (!up && bottom + margin > visibleBottom)
        offset -= bottom + margin - visibleBottom;
    else if (up && top - margin < visibleTop)
        offset += visibleTop - (top - margin);
    else
        return;
    offset = std::min(0, std::max(offset, s->visibleHeight - content->itemHeight));
    s->column.setScrollOffset(offset, false);
}

int FixTableItem::keyReleased(int keyCode, int gameAction) {
    // The release of the key that asked for a page leaves the request standing, so that
    // the page that arrives later still gets its focus row.
    if (model) model->pageLoaded = 0;
    const TextMatrix* actions = model ? model->getCellActions() : nullptr;
    if (rowCount > 0 && actions && isFire(keyCode, gameAction) && focused && isPressed &&
        focusRow >= 0 && std::size_t(focusRow) < actions->size()) {
        endPress();
        const TableRow& row = (*actions)[std::size_t(focusRow)];
        int cells = int(row.size()) - 1;
        if (focusColumn >= 0 && focusColumn < cells && !row[std::size_t(focusColumn)].empty()) {
            TableCellEvent e(id, focusColumn, focusRow, model->getValueAt(focusColumn, focusRow),
                             row[std::size_t(focusColumn)]);
            raise(e);
        } else if (!row.empty() && !row.back().empty()) {
            TableRowEvent e(id, focusRow, row.back());
            raise(e);
        }
        return 1;
    }
    return Item::keyReleased(keyCode, gameAction);
}

int FixTableItem::hitStrip(int ax, int ay) {
    if (!stripShown) return -1;
    if (!stripRect.contains(ax, ay)) return ay >= stripRect.top ? 0 : -1;
    // In pixels of the 240-pixel screen, from 1 at the strip's left edge.
    int p = (ax - stripRect.left) / uiMetrics().pixelScale + 1, h = baseFontHeight();
    focused = true;
    if (p > 0 && p <= h + 1 && !upPageScript.empty()) {
        focusRow = 0;
        return pressedKey(KEY_STYLUS, UP);
    }
    if (p > h + 2 && p < 2 * (h + 1) && !downPageScript.empty()) {
        focusRow = rowCount - 1;
        return pressedKey(KEY_STYLUS, DOWN);
    }
    if (p > 2 * h + 3 && p < 3 * h + 3 && firstScrolledColumn > lockedColumns)
        return pressedKey(KEY_STYLUS, LEFT);
    if (p > 3 * h + 4 && p < 4 * (h + 1) + 3 && nextHiddenColumn < columnCount)
        return pressedKey(KEY_STYLUS, RIGHT);
    return 0;
}

// A tap inside the grid: the cell under it gets the focus and is pressed; 0 outside the
// rows and columns, 1 on the head row (which changes nothing but the column markers).
int FixTableItem::hitGrid(int ax, int ay) {
    if (hasHead && ay >= headTop && ay < headTop + headLine()) {
        if (overflow && ax >= leftMarkerX && ax <= leftMarkerX + markerSize &&
            firstScrolledColumn > lockedColumns) {
            focused = true;
            return pressedKey(KEY_STYLUS, LEFT);
        }
        if (overflow && ax >= rightMarkerX && ax <= rightMarkerX + markerSize) {
            focused = true;
            return pressedKey(KEY_STYLUS, RIGHT);
        }
        return 1;
    }
    int dy = ay - (itemTop + rowTop(0));
    if (dy < 0 || model == nullptr) return 0;
    int row = dy / (rowHeight + px(1));
    if (row >= rowCount) return 0;
    int column = -1;
    for (int c = 0; c < columnCount && column < 0; ++c) {
        plat::Rect r = cellRect(c, row);
        if (ax >= r.left && ax < r.right) column = c;
    }
    focusRow = row;
    if (column >= 0) focusColumn = column;
    focused = true;
    beginPress();
    return 1;
}

int FixTableItem::pointerPressed(int x, int y) {
    forgetPagingRequest();
    int ax = lastPaintX + x, ay = lastPaintY + y;
    int strip = hitStrip(ax, ay);
    if (strip >= 0) return strip;
    if (!isInItemArea(x, y)) return 0;
    return hitGrid(ax, ay);
}

int FixTableItem::pointerReleased(int x, int y) {
    int ay = lastPaintY + y;
    if (stripShown && ay >= stripRect.top) return 0;
    if (!isInItemArea(x, y)) return 0;
    if (hasHead && ay >= headTop && ay < headTop + headLine()) return 1;
    return keyReleased(KEY_STYLUS, FIRE);
}

bool FixTableItem::swapRows(int rowA, int rowB) {
    if (!model || !model->swapRows(rowA, rowB)) return false;
    focusRow = rowB;
    return true;
}

void FixTableItem::afterRowRemoval() {
    focusColumn = lockedColumns;
    if (firstScrolledColumn > lockedColumns) firstScrolledColumn = lockedColumns;
    focusRow = 0;
    modelChanged();
    requestInit();
    if (rowCount > 0) return;
    plat::WString script = upPageScript.empty() ? downPageScript : upPageScript;
    if (script.empty()) return;
    Event e(script, this);
    raise(e);
}

bool FixTableItem::removeRow(int row) {
    if (!model || !model->removeRow(row)) return false;
    afterRowRemoval();
    return true;
}

bool FixTableItem::removeRowsByKey(const std::vector<plat::WString>& values,
                                   plat::WStringView key) {
    if (!model || !model->removeRowsByKey(values, key)) return false;
    afterRowRemoval();
    return true;
}
