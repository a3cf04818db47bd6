// Keys, stylus, the activation command and the "List" event of the grid menu.
#include "ui/Command.h"
#include "ui/Screen.h"
#include "widgets/GridMenuItem.h"

namespace {

bool isSoftKey(int keyCode) {
    return keyCode == VK_SOFT_LEFT || keyCode == VK_SOFT_RIGHT;
}

}  // namespace

// Must run before the focus changes. A stylus press saves here first and then enters keyPressed as
// FIRE, which skips saving, so the old cell is not overwritten by the new one.
void GridMenuItem::saveFocus() {
    previousIndex = selectedIndex;
    savedColumn = focusColumn;
    savedRow = focusRow;
}

// LEFT and UP wrap to the previous row or column; a position past the last cell means the
// last cell.
void GridMenuItem::moveBack(bool left) {
    int c = focusColumn, r = focusRow;
    if (left) {
        // LEFT from the first column goes to the end of the row above, and from the top row to the
        // bottom one.
        if (--c < 0) {
            c = columns - 1;
            if (--r < 0) r = rows - 1;
        }
    } else if (--r < 0) {
        r = rows - 1;
        if (--c < 0) c = columns - 1;
    }
    focusColumn = c;
    focusRow = r;
    selectedIndex = c + columns * r;
    // The last row may be partly filled. With 10 cells in 4 columns, LEFT from cell 0 reaches
    // place 11, which becomes cell 9 at column 1 of row 2.
    if (selectedIndex >= cellCount()) {
        selectedIndex = cellCount() - 1;
        focusRow = rows - 1;
        focusColumn = cellCount() - columns * (rows - 1) - 1;
    }
}

// RIGHT and DOWN wrap to the next row or column.
void GridMenuItem::moveOn(bool right) {
    int c = focusColumn, r = focusRow;
    if (right) {
        if (++c >= columns) {
            c = 0;
            if (++r >= rows) r = 0;
        }
    } else if (++r >= rows) {
        r = 0;
        if (++c >= columns) c = 0;
    }
    focusColumn = c;
    focusRow = r;
    // The result may lie past the last cell; keyPressed then moves the focus to cell 0. With 10
    // cells in 4 columns, RIGHT from cell 9 gives place 10 and so ends at cell 0.
    selectedIndex = c + columns * r;
}

// What a scrolling container keeps in view: the focused cell.
void GridMenuItem::updateInternalArea() {
    internalX = cellLeft(focusColumn);
    internalY = cellTop(focusRow);
    internalWidth = cellWidth;
    internalHeight = cellHeight;
}

// Digit keys can arrive with the same game actions as the arrows and FIRE; the key code tells them
// apart, and digits go to Item. FIRE just begins a press here, the event follows on release.
int GridMenuItem::keyPressed(int keyCode, int gameAction) {
    if (gameAction != FIRE) saveFocus();
    if (isSoftKey(keyCode)) return 0;
    int handled = 1;
    if (gameAction == LEFT && keyCode != KEY_NUM4)
        moveBack(true);
    else if (gameAction == UP && keyCode != KEY_NUM2)
        moveBack(false);
    else if (gameAction == RIGHT && keyCode != KEY_NUM6)
        moveOn(true);
    else if (gameAction == DOWN && keyCode != KEY_NUM8)
        moveOn(false);
    else if (gameAction == FIRE && keyCode != KEY_NUM5)
        beginPress();
    else
        handled = Item::keyPressed(keyCode, gameAction);
    // Catches what moveOn left past the end, before the internal area is computed from the focus.
    if (selectedIndex >= cellCount() || selectedIndex < 0) {
        selectedIndex = 0;
        focusColumn = focusRow = 0;
    }
    updateInternalArea();
    return handled;
}

int GridMenuItem::keyReleased(int keyCode, int gameAction) {
    if (isSoftKey(keyCode)) return 0;
    bool arrow =
        gameAction == LEFT || gameAction == RIGHT || gameAction == UP || gameAction == DOWN;
    bool fromDigit =
        keyCode == KEY_NUM4 || keyCode == KEY_NUM6 || keyCode == KEY_NUM2 || keyCode == KEY_NUM8;
    // The press has already moved the focus, so the release of an arrow key does nothing more.
    if (arrow && !fromDigit) return 0;
    if (gameAction == FIRE && keyCode != KEY_NUM5 && isPressed) {
        endPress();
        fireEvent();
        return 0;
    }
    return Item::keyReleased(keyCode, gameAction);
}

// Takes the same coordinates as contentX and contentY. The gaps between cells hit nothing, while a
// cell's right and bottom edges count as inside. The place found may lie past the last cell, so
// the caller checks the index; column and row are set on success alone.
bool GridMenuItem::cellAt(int x, int y, int& column, int& row) const {
    if (columns <= 0 || rows <= 0) return false;
    x -= contentX;
    y -= contentY;
    for (int c = 0; c < columns; ++c) {
        int left = cellLeft(c);
        if (x < left || x > left + cellWidth) continue;
        for (int r = 0; r < rows; ++r) {
            int top = cellTop(r);
            if (y < top || y > top + cellHeight) continue;
            column = c;
            row = r;
            return true;
        }
    }
    return false;
}

int GridMenuItem::pointerPressed(int x, int y) {
    saveFocus();
    int c = 0, r = 0;
    if (!isInItemArea(x, y) || !cellAt(x, y, c, r)) return 0;
    int index = c + columns * r;
    if (index >= cellCount()) {
        // An empty place of the last row leaves the focus where it was.
        selectedIndex = focusColumn + columns * focusRow;
        return 0;
    }
    focusColumn = pressedColumn = c;
    focusRow = pressedRow = r;
    selectedIndex = index;
    // From here a tap takes the same path as the FIRE key, with a key code of its own.
    return keyPressed(KEY_STYLUS, FIRE);
}

int GridMenuItem::pointerReleased(int x, int y) {
    int c = 0, r = 0;
    if (!isInItemArea(x, y) || !cellAt(x, y, c, r)) return 0;
    // Sliding to another cell before lifting the stylus chooses nothing. The pressed place starts
    // at -1, so it matches no cell until a press has hit one.
    if (c != pressedColumn || r != pressedRow) return 0;
    return keyReleased(KEY_STYLUS, FIRE);
}

void GridMenuItem::commandAction(Command* command, Item*) {
    if (command == gridSelectCommand()) fireEvent();
}

void GridMenuItem::fireEvent() {
    // `values` is filled separately from the pictures and may be shorter, so the index is checked
    // against it and not against cellCount().
    if (!eventListener || selectedIndex < 0 || size_t(selectedIndex) >= values.size()) return;
    Event event(id);
    event.kind = u"List";
    event.secondText = values[size_t(selectedIndex)];
    event.action = event.secondText;
    eventListener->handleEvent(&event);
}
