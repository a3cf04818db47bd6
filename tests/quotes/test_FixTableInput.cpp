// The quote grid under keys and the stylus: the focus cell, paging, sideways scrolling,
// cell and row events, and the row edits.
#include <gtest/gtest.h>

#include "QuoteFixture.h"
#include "quotes/FixTableItem.h"
#include "ui/DefaultStyles.h"
#include "ui/UiMetrics.h"

namespace {

using quotetest::GridForm;
using quotetest::gridModel;
using quotetest::TableEvents;
using widgettest::VK_DOWN;
using widgettest::VK_LEFT;
using widgettest::VK_RETURN;
using widgettest::VK_RIGHT;
using widgettest::VK_UP;

// Two grids on one form: the one under test, with a script for either page, and a one-row grid
// added after it so that focus has somewhere to go when it leaves the first. A test that wants no
// paging clears a script before it sends a key.
struct PagedGrid {
    explicit PagedGrid(int rows = 3, int columns = 2) {
        grid = form.add(
            new FixTableItem(u"", gridModel(columns, rows), 0, createFixTableStyle().get()));
        grid->upPageScript = u"previous()";
        grid->downPageScript = u"next()";
        grid->eventListener = &events;
        after = form.add(new FixTableItem(u"", gridModel(2, 1), 0, createFixTableStyle().get()));
        form.show();
    }
    GridForm form;
    TableEvents events;
    FixTableItem* grid;
    FixTableItem* after;
};

// The grid starts on row 0 of three, so the first UP already leaves the page. Asking does not move
// the focus: it stays on row 0 until the new rows are there.
TEST(FixTableInput, LeavingTheFirstOrLastRowAsksForAPageAndTheNewPagePlacesTheFocus) {
    PagedGrid p;
    ASSERT_TRUE(p.grid->focused);
    p.form.key(VK_UP);
    EXPECT_EQ(p.events.heard, std::vector<std::string>{"Event previous()"});
    EXPECT_EQ(p.grid->focusRow, 0);
    // pagingDirection remembers the request until the page arrives: 1 for the previous page, 2 for
    // the next, 0 when none is awaited.
    EXPECT_EQ(p.grid->pagingDirection, 1);
    p.grid->getModel()->pageLoaded = 1;  // what the decoder of the new page does
    // Setting pageLoaded moves nothing by itself. The grid looks at it when it paints, places the
    // focus by pagingDirection and then resets that to 0.
    p.form.repaint();
    EXPECT_EQ(p.grid->focusRow, 2);  // the previous page is entered at its bottom
    EXPECT_EQ(p.grid->pagingDirection, 0);

    // Focus is now on row 2, the last of three, so a single DOWN leaves the page again.
    p.form.key(VK_DOWN);
    EXPECT_EQ(p.events.heard.back(), "Event next()");
    EXPECT_EQ(p.grid->pagingDirection, 2);
    p.grid->getModel()->pageLoaded = 1;
    p.form.repaint();
    EXPECT_EQ(p.grid->focusRow, 0);
    EXPECT_TRUE(p.grid->focused);  // paging keeps the focus in the grid
}

// The four buttons from left to right are previous page, next page, scroll left and scroll right.
// With one locked column, the scrolling part starts at column 1.
TEST(FixTableInput, TheStripButtonsPageAndScroll) {
    GridForm form;
    TableEvents events;
    TextMatrix rows(3, TableRow(9, u"1234.56"));  // too wide for the screen
    auto* grid = form.add(new FixTableItem(
        u"",
        std::make_unique<TableModel>(rows, ColourMatrix{}, std::nullopt, std::vector<int32_t>{}), 1,
        createQuoteTableStyle().get()));
    grid->upPageScript = u"previous()";
    grid->downPageScript = u"next()";
    grid->eventListener = &events;
    form.show();
    ASSERT_TRUE(grid->stripShown);
    plat::Rect strip = grid->stripRect;
    int button = (strip.width() - uiScaled(3)) / 4;  // four buttons and a margin
    // Aims at the middle of button i, counted from 0. With buttons 13 pixels wide, button 2 is
    // tapped 2 * 13 + 6 = 32 pixels from the strip's left edge.
    auto tapButton = [&](int i) { form.tap(strip.left + i * button + button / 2, strip.top + 2); };
    tapButton(1);  // the next page
    EXPECT_EQ(events.heard, std::vector<std::string>{"Event next()"});
    EXPECT_EQ(grid->pagingDirection, 2);
    tapButton(3);  // scroll right: as far as the next hidden column needs
    const int right = grid->firstScrolledColumn;
    EXPECT_GT(right, 1);
    tapButton(2);  // scroll left: one column
    EXPECT_EQ(grid->firstScrolledColumn, right - 1);
    // Of nine columns the first scrolled one can be at most 8, so at most six more taps are needed
    // after the one above. The cap of 8 ends the loop even if a tap stops having an effect.
    for (int i = 0; i < 8 && grid->firstScrolledColumn > 1; ++i) tapButton(2);
    EXPECT_EQ(grid->firstScrolledColumn, 1);
    tapButton(2);  // nothing more on the left: disabled
    EXPECT_EQ(grid->firstScrolledColumn, 1);
    tapButton(0);  // the previous page
    EXPECT_EQ(events.heard.back(), "Event previous()");
    // No page was delivered after either request, so the focus row is where it began.
    EXPECT_EQ(grid->focusRow, 0);
}

// An empty script means there is no page on that side. Two DOWN keys reach row 2, the last, and
// the third hands the focus to the next item; the grid keeps row 2 as its own focus row.
TEST(FixTableInput, WithoutAPageTheScreenMovesTheFocusOn) {
    PagedGrid p;
    p.grid->downPageScript.clear();
    for (int i = 0; i < 3; ++i) p.form.key(VK_DOWN);
    EXPECT_TRUE(p.events.heard.empty());
    EXPECT_FALSE(p.grid->isFocused);
    EXPECT_TRUE(p.after->isFocused);
    EXPECT_EQ(p.grid->focusRow, 2);
}

// A digit key arrives together with the direction it doubles as, such as 6 with RIGHT. The grid
// has to look at the key code as well, or a digit typed on it would move the focus or press a
// cell. Six columns and three rows leave room for RIGHT and DOWN to show if they were obeyed.
TEST(FixTableInput, DigitKeysKeepTheirMeaning) {
    PagedGrid p(3, 6);
    int column = p.grid->focusColumn, row = p.grid->focusRow;
    EXPECT_EQ(p.grid->keyPressed(KEY_NUM6, RIGHT), 0);
    EXPECT_EQ(p.grid->keyPressed(KEY_NUM8, DOWN), 0);
    EXPECT_EQ(p.grid->keyPressed(KEY_NUM2, UP), 0);
    EXPECT_EQ(p.grid->keyPressed(KEY_NUM4, LEFT), 0);
    p.grid->keyPressed(KEY_NUM5, FIRE);
    EXPECT_FALSE(p.grid->isPressed);
    EXPECT_EQ(p.grid->focusColumn, column);
    EXPECT_EQ(p.grid->focusRow, row);
}

// An action row is one longer than the cells: with two columns, entries 0 and 1 belong to the
// cells and entry 2 to the whole row. The cell's own script wins, the row's is used when the cell
// has none, and with neither nothing is raised.
TEST(FixTableInput, FireOnACellRaisesItsCellOrRowEvent) {
    struct Case {
        const char* name;
        TextMatrix actions;
        const char* heard;  // null: nothing
    };
    const Case cases[] = {
        {"cell script", {{u"", u"cell()", u"row()"}}, "Cell prices 1,0 r0c1 cell()"},
        {"row script only", {{u"", u"", u"row()"}}, "Row prices 0 row()"},
        {"neither", {{u"", u"", u""}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridForm form;
        TableEvents events;
        auto* grid = form.add(new FixTableItem(u"", gridModel(2, 1, true, c.actions), 0,
                                               createFixTableStyle().get()));
        grid->id = u"prices";
        grid->eventListener = &events;
        // Column 1 makes the middle action the cell's script. The heard text then gives the id,
        // column and row, the cell's text and the script.
        grid->focusColumn = 1;
        form.show();
        form.key(VK_RETURN);
        if (c.heard)
            EXPECT_EQ(events.heard, std::vector<std::string>{c.heard});
        else
            EXPECT_TRUE(events.heard.empty());
        EXPECT_EQ(grid->keyReleased(VK_RETURN, FIRE), 0);  // a release without a press
    }
}

// Two of nine columns are locked, so the focus moves between columns 2 and 8. Twelve presses are
// twice the six steps needed, which also covers keys pressed at the end.
TEST(FixTableInput, HiddenColumnsComeIntoViewOneAtATime) {
    GridForm form;
    TextMatrix rows(3, TableRow(9, u"1234.56"));
    auto* grid = form.add(new FixTableItem(
        u"",
        std::make_unique<TableModel>(rows, ColourMatrix{}, std::nullopt, std::vector<int32_t>{}), 2,
        createQuoteTableStyle().get()));
    form.show();
    ASSERT_TRUE(grid->overflow);
    // The first column that does not fit on the right; below 9 means that something is hidden and
    // the scrolling below has work to do.
    int shownBefore = grid->nextHiddenColumn;
    ASSERT_LT(shownBefore, 9);
    for (int step = 0; step < 12; ++step) {
        form.key(VK_RIGHT);
        // cellRect is empty for a column that is not on the screen, so this checks after each key
        // that the focus cell is in view.
        EXPECT_FALSE(grid->cellRect(grid->focusColumn, 0).isEmpty()) << step;
        EXPECT_FALSE(grid->cellRect(0, 0).isEmpty());  // locked columns stay
    }
    EXPECT_EQ(grid->focusColumn, 8);
    EXPECT_FALSE(grid->cellRect(8, 0).isEmpty());
    EXPECT_TRUE(grid->cellRect(2, 0).isEmpty());  // scrolled out on the left
    // Six presses bring the focus back to column 2. The rest leave it there, as locked columns do
    // not take it.
    for (int step = 0; step < 12; ++step) form.key(VK_LEFT);
    EXPECT_EQ(grid->firstScrolledColumn, 2);
    EXPECT_FALSE(grid->cellRect(2, 0).isEmpty());
    EXPECT_EQ(grid->focusColumn, 2);

    // A grid that fits: RIGHT on the last column changes nothing to be seen.
    GridForm small;
    auto* fits =
        small.add(new FixTableItem(u"", gridModel(3, 2), 0, createQuoteTableStyle().get()));
    small.show();
    for (int step = 0; step < 4; ++step) small.key(VK_RIGHT);
    EXPECT_EQ(fits->firstScrolledColumn, 0);
    EXPECT_EQ(fits->focusColumn, 2);
}

// With both columns locked there is no column for the focus to move along. The row keys must work
// all the same, and a RIGHT in between must not disturb them: three DOWN reach row 3, then UP
// gives 2.
TEST(FixTableInput, AGridOfLockedColumnsStillMovesItsRows) {
    GridForm form;
    auto* grid = form.add(new FixTableItem(u"", gridModel(2, 4), 2, createFixTableStyle().get()));
    form.show();
    for (int step = 0; step < 3; ++step) form.key(VK_DOWN);
    EXPECT_EQ(grid->focusRow, 3);
    form.key(VK_RIGHT);
    form.key(VK_UP);
    EXPECT_EQ(grid->focusRow, 2);
}

TEST(FixTableInput, TheStylusPicksACellAndTheHeadChangesNothing) {
    GridForm form;
    TableEvents events;
    // The row script is left empty, so whatever is heard comes from a cell. cellRect takes column
    // then row, and the tap below is on column 1 of row 2.
    TextMatrix actions(3, TableRow{u"a()", u"b()", u""});
    auto* grid = form.add(
        new FixTableItem(u"", gridModel(2, 3, true, actions), 0, createFixTableStyle().get()));
    grid->id = u"t";
    grid->eventListener = &events;
    form.show();
    plat::Rect cell = grid->cellRect(1, 2);
    form.tap(cell.left + 2, cell.top + 2);
    EXPECT_EQ(grid->focusRow, 2);
    EXPECT_EQ(grid->focusColumn, 1);
    EXPECT_EQ(events.heard, std::vector<std::string>{"Cell t 1,2 r2c1 b()"});

    plat::Rect head = grid->cellRect(0, 0);
    form.tap(head.left + 2, head.top - 4);  // inside the head row
    EXPECT_EQ(grid->focusRow, 2);
    EXPECT_EQ(grid->focusColumn, 1);
    EXPECT_EQ(events.heard.size(), 1u);
}

// Row 1 does not exist in a grid of one row: the call returns false and raises nothing. Removing
// row 0 empties the grid, which then asks for the previous page.
TEST(FixTableInput, RemovingTheLastRowAsksForAnotherPage) {
    PagedGrid p(1);
    p.grid->focusRow = 0;
    EXPECT_FALSE(p.grid->removeRow(1));
    EXPECT_TRUE(p.grid->removeRow(0));
    EXPECT_EQ(p.grid->rowCount, 0);
    EXPECT_EQ(p.events.heard, std::vector<std::string>{"Event previous()"});

    PagedGrid q(3);
    q.grid->getModel()->setColumnKeys({u"name", u"code"});
    q.grid->focusRow = 2;
    // The key u"code" names the second column, and values are matched without regard to case: R1C1
    // finds the cell r1c1.
    EXPECT_TRUE(q.grid->removeRowsByKey({u"R1C1"}, u"code"));
    EXPECT_EQ(q.grid->rowCount, 2);
    // The focus was on row 2, which two remaining rows no longer have, so it returns to the top.
    EXPECT_EQ(q.grid->focusRow, 0);
    EXPECT_TRUE(q.events.heard.empty());  // rows are left
    EXPECT_TRUE(q.grid->swapRows(0, 1));
    // The focus follows its row: r0 had it at 0 and now stands at 1, while r2 has come up to the
    // top.
    EXPECT_EQ(q.grid->focusRow, 1);
    EXPECT_EQ(plat::toUtf8(q.grid->getModel()->getValueAt(0, 0)), "r2c0");
}

}  // namespace
