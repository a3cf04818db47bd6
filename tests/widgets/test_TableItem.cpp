// The simple table: measuring, grid lines, alignment, widths and the focus keys.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "ui/Border.h"
#include "ui/DefaultStyles.h"
#include "ui/Display.h"
#include "ui/Fonts.h"
#include "widgets/TableItem.h"

namespace {

using widgettest::ShownForm;

// The first row alone sets the column count, and no rows give a table of 0 by 0. Cells of a longer
// row fall outside the table and are dropped by setCell, which takes the column before the row.
std::unique_ptr<SimpleTableData> cells(std::vector<std::vector<const char16_t*>> rows) {
    int columns = rows.empty() ? 0 : int(rows.front().size());
    auto data = std::make_unique<SimpleTableData>(columns, int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[std::size_t(r)].size()); ++c)
            data->setCell(c, r, rows[std::size_t(r)][std::size_t(c)]);
    return data;
}

// The border object exists even for width 0, so a test can tell a missing border from one that
// draws nothing.
Style* bordered(int width) {
    Style* s = testsupport::heldForTest(createSimpleTableStyle());
    s->border = std::make_shared<LineBorder>(0x00FF00, width);
    return s;
}

TEST(SimpleTableData, CellsOutsideTheTableAreEmptyAndNotWritten) {
    SimpleTableData d(2, 1);
    // With 2 columns and 1 row, only columns 0 and 1 of row 0 exist. Writes elsewhere are dropped
    // and reads elsewhere, negative indexes included, give an empty string.
    d.setCell(1, 0, u"x");
    d.setCell(2, 0, u"ignored");
    d.setCell(0, 5, u"ignored");
    EXPECT_EQ(d.getCell(1, 0), u"x");
    EXPECT_EQ(d.getCell(0, 0), u"");
    EXPECT_EQ(d.getCell(2, 0), u"");
    EXPECT_EQ(d.getCell(0, -1), u"");
}

TEST(TableItem, RowHeightsFollowTheWrappedLinesAndTheGridLines) {
    uitest::ToolkitEnv env;
    int h = stringSize(u"字体", getDefaultFont()).cy;
    struct Case {
        const char* name;
        Style* style;
        int extra;  // a pixel for the grid line when there is a border
    };
    const Case cases[] = {{"no border", testsupport::heldForTest(createSimpleTableStyle()), 0},
                          {"border of width 0", bordered(0), 0},
                          {"border", bordered(1), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableItem t(cells({{u"短", u"上证指数深证成指沪深三百创业板指上证五十中小板指"}}), c.style);
        t.setColumnWidths({40, 60}, false);
        t.layout(240, 240);
        int gap = t.paddingVertical;
        ASSERT_EQ(t.rowHeights.size(), 1u);
        // The division drops any remainder, so multiplying back below proves the height is made of
        // whole lines. With h = 14, gap = 2 and a grid line, 47 gives 42 / 14 = 3 lines and 47
        // again, while 48 would also give 3 lines and fail.
        int lines = (t.rowHeights[0] - 2 * gap - c.extra) / h;
        EXPECT_GT(lines, 1);  // the long cell wraps in its 60 pixels
        EXPECT_EQ(t.rowHeights[0], lines * h + 2 * gap + c.extra);
        // A border of width 0 counts as no border: it adds no pixel to the row and gets the same
        // pen style 2.
        EXPECT_EQ(t.gridPenStyle, c.extra ? 0 : 2);
    }
}

TEST(TableItem, WidthsOfTheWrongCountAreIgnoredAndPercentagesUseTheLine) {
    uitest::ToolkitEnv env;
    TableItem t(cells({{u"a", u"b"}}), createSimpleTableStyle().get());
    // The table has two columns, so lists of three widths and of one are both refused, and layout
    // measures the texts instead.
    t.setColumnWidths({10, 20, 30}, false);
    t.setColumnWidths({50}, true);
    t.layout(240, 240);
    EXPECT_LT(t.columnWidths[0], 40);  // measured from "a"
    t.setColumnWidths({36, 62}, true);
    t.requestInit();
    t.layout(240, 240);
    // Percentages are taken of the line less the paddings and 5 pixels, then each column loses 2.
    // With paddings of 0 the line is 235, so 36 percent gives 84 - 2 = 82 and 62 percent gives 145
    // - 2 = 143.
    int line = 240 - t.paddingLeft - t.paddingRight - 5;
    EXPECT_EQ(t.columnWidths, (std::vector<int>{36 * line / 100 - 2, 62 * line / 100 - 2}));
    t.setData(cells({{u"a", u"b", u"c"}}));  // the widths no longer fit: dropped
    t.layout(240, 240);
    EXPECT_LT(t.columnWidths[1], 40);
}

TEST(TableItem, AColumnOfAnUnknownAlignmentShowsNoText) {
    auto* t = new TableItem(cells({{u"左左左", u"中中中"}}), createSimpleTableStyle().get());
    // The table draws alignment 4 but does not know 3, so only the second column stays blank
    // although its cell has text.
    t->columnAlign = {4, 3};
    t->setColumnWidths({100, 100}, false);
    ShownForm form({t});
    int y = t->lastPaintY + t->contentY;
    // The bottom left pixel of the range serves as the background colour, so the result holds only
    // while no text or line covers that corner.
    auto inked = [&](int left, int right) {
        for (int yy = y; yy < y + t->contentHeight; ++yy)
            for (int x = left; x < right; ++x)
                if (form.pixel(x, yy) != form.pixel(left, y + t->contentHeight - 1)) return true;
        return false;
    };
    int x = t->lastPaintX + t->contentX;
    EXPECT_TRUE(inked(x, x + 100));
    EXPECT_FALSE(inked(x + 100, x + 200));
}

TEST(TableItem, RowModeMovesTheFocusRowAndLetsTheLastRowGo) {
    auto* t = new TableItem(cells({{u"a"}, {u"b"}, {u"c"}}), createSimpleTableStyle().get());
    t->setSelectionMode(TableItem::SELECT_ROW);
    ShownForm form({t});
    EXPECT_EQ(t->appearanceMode, INTERACTIVE);
    EXPECT_EQ(t->focusRow, 0);
    // A focus column of -1 means that the whole row is focused.
    EXPECT_EQ(t->focusColumn, -1);
    EXPECT_EQ(t->keyPressed(0x28, DOWN), 1);
    EXPECT_EQ(t->keyPressed(0x28, DOWN), 1);
    EXPECT_EQ(t->focusRow, 2);
    // internalY is the top of the focused row, the sum of the heights before it, moved up by half
    // the vertical padding. Two rows of 20 with a padding of 4 give 38.
    EXPECT_EQ(t->internalY, t->rowHeights[0] + t->rowHeights[1] - t->paddingVertical / 2);
    EXPECT_EQ(t->keyPressed(0x28, DOWN), 0);  // the screen moves on
    EXPECT_EQ(t->focusRow, 2);
    EXPECT_EQ(t->keyPressed(KEY_NUM8, DOWN), 0);
    EXPECT_EQ(t->keyPressed(0x27, RIGHT), 0);  // no columns in row mode
}

TEST(TableItem, AWideTableScrollsSidewaysWithTheKeys) {
    auto* t = new TableItem(cells({{u"一二三", u"四五六", u"七八九", u"十"}}),
                            createSimpleTableStyle().get());
    // The columns add up to at least 600 pixels, more than the content box. That alone makes the
    // table interactive, without a selection mode.
    t->setColumnWidths({150, 150, 150, 150}, false);
    ShownForm form({t});
    ASSERT_GT(t->tableWidth, t->contentWidth);
    EXPECT_EQ(t->appearanceMode, INTERACTIVE);
    form.key(widgettest::VK_RIGHT);
    // Offsets are negative when scrolled to the right, and one key moves by a whole content width.
    EXPECT_EQ(t->targetOffsetX, -t->contentWidth);
    form.key(widgettest::VK_RIGHT);
    // With a content width of 230 and a table of 600, a second full step would reach -460, but the
    // limit is 230 - 600 = -370.
    EXPECT_EQ(t->targetOffsetX, t->contentWidth - t->tableWidth);  // not beyond the end
    form.key(widgettest::VK_LEFT);
    form.key(widgettest::VK_LEFT);
    EXPECT_EQ(t->targetOffsetX, 0);

    // A table that fits and has no selection mode has no use for keys, so it stays PLAIN.
    auto* narrow = new TableItem(cells({{u"a"}}), createSimpleTableStyle().get());
    ShownForm small({narrow});
    EXPECT_EQ(narrow->appearanceMode, PLAIN);
}

}  // namespace
