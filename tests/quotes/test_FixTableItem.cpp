// The quote grid's measuring, layout and painting.
#include <gtest/gtest.h>

#include "QuoteFixture.h"
#include "quotes/FixTableItem.h"
#include "ui/Command.h"
#include "ui/DefaultStyles.h"
#include "ui/UiMetrics.h"

namespace {

using quotetest::GridForm;
using quotetest::gridModel;

// Sizes below are written in terms of the font height, so they hold whatever font the metrics
// give.
int fontHeight() {
    return uiMetrics().fontHeight;
}

TEST(FixTableItem, AHeadWithoutRowsIsTheHeadAlone) {
    uitest::ToolkitEnv env;
    FixTableItem grid(u"", gridModel(3, 0), 0, createFixTableStyle().get());
    grid.layout(240, 240);
    // The head band is the font height plus 1 above and 3 below, 16 pixels for a font of 12. A
    // caption takes a band of the same height, and each row adds its height and one more pixel:
    // with rows of 14, two rows and a caption make 2 * 15 + 16 = 46.
    EXPECT_EQ(grid.contentHeight, 1 + fontHeight() + 3);
    FixTableItem captioned(u"涨幅榜", gridModel(3, 2, false), 0, createFixTableStyle().get());
    captioned.layout(240, 240);
    EXPECT_EQ(captioned.contentHeight,
              2 * (captioned.rowHeight + 1) + 1 + fontHeight() + 3);  // caption, no head
}

TEST(FixTableItem, ColumnsAreMeasuredFromTheirTexts) {
    uitest::ToolkitEnv env;
    // Each column has its widest text in another place: column 0 has short texts throughout,
    // column 1 is widest in its second row, column 2 in its title. A measure that skipped later
    // rows or the head would fail here.
    TextMatrix rows = {{u"1", u"1", u"1"}, {u"", u"上证指数上证指数", u"1"}};
    auto model = std::make_unique<TableModel>(
        rows, ColourMatrix{}, TableRow{u"", u"", u"代码代码代码"}, std::vector<int32_t>{});
    FixTableItem grid(u"", std::move(model), 1, createFixTableStyle().get());
    int h = fontHeight();
    EXPECT_EQ(grid.columnWidths[0], h + 1);  // short texts: the minimum
    EXPECT_GT(grid.columnWidths[1], 4 * h);
    EXPECT_EQ(grid.totalWidth,
              1 + grid.columnWidths[0] + grid.columnWidths[1] + grid.columnWidths[2] + 3);

    // A title on a scrolling column is given room for the column marker, on a locked one not.
    auto titles = [&](int locked) {
        // Measures two columns with the same title. With locked 0 both scroll; with locked 1 the
        // first is fixed, so its width is the one that may differ.
        auto m = std::make_unique<TableModel>(TextMatrix{}, ColourMatrix{},
                                              TableRow{u"代码代码", u"代码代码"},
                                              std::vector<int32_t>{});
        return FixTableItem(u"", std::move(m), locked, createFixTableStyle().get()).columnWidths;
    };
    std::vector<int> none = titles(0), one = titles(1);
    // The grid without model or style is built just to read its markerSize.
    EXPECT_EQ(none[0] - one[0], FixTableItem(u"", nullptr, 0, nullptr).markerSize);
    EXPECT_EQ(none[1], one[1]);
}

TEST(FixTableItem, CellsArePaintedInTheirColoursAndChangedCellsHighlighted) {
    // The three cells take the three kinds of colour: -1 for the highlight colour, a plain colour
    // value, and -2 for the style's own. The flags set below mark the middle cell as changed.
    auto model = std::make_unique<TableModel>(
        TextMatrix{{u"上证指数", u"3050.12", u"平"}}, ColourMatrix{{-1, 0x5252FF, -2}},
        TableRow{u"名称", u"现价", u"涨跌"}, std::vector<int32_t>{4, 8, 1});
    model->setCellFlags(FlagMatrix{{0, 1, 0}}, false);
    Style* style = testsupport::heldForTest(createFixTableStyle());
    // Green differs from both other colours, so ink of this colour can be traced to the style.
    style->fontColor = 0x00FF00;
    style->fontColorValue = ColorValue(0x00FF00);
    GridForm form;
    // Not focused, so that the style (not its focused style) gives the normal colour.
    auto* grid = form.add(new FixTableItem(u"", std::move(model), 0, style, PLAIN));
    form.show();
    EXPECT_TRUE(form.hasInk(grid->cellRect(0, 0), 0x00FFFF));  // -1: the highlight colour
    EXPECT_TRUE(form.hasInk(grid->cellRect(1, 0), 0x5252FF));
    EXPECT_FALSE(form.hasInk(grid->cellRect(1, 0), 0x52FF52));
    EXPECT_TRUE(form.hasInk(grid->cellRect(2, 0), 0x00FF00));  // -2: the style's colour
    // The flag shows in the cell's background and leaves its text colour alone; the unflagged
    // neighbour must not get it.
    EXPECT_TRUE(form.hasColour(grid->cellRect(1, 0), FixTableItem::kUpdateHighlight));
    EXPECT_FALSE(form.hasColour(grid->cellRect(0, 0), FixTableItem::kUpdateHighlight));
}

// Both grids have the same cells and differ in style. The pixels are taken at the row's left edge,
// near its bottom for the line and near its top for the fill.
TEST(FixTableItem, TheFocusRowOfAQuoteTableIsUnderlinedNotFilled) {
    GridForm form;
    auto* quote =
        form.add(new FixTableItem(u"", gridModel(2, 3), 0, createQuoteTableStyle().get()));
    auto* plain = form.add(new FixTableItem(u"", gridModel(2, 3), 0, createFixTableStyle().get()));
    form.show();
    ASSERT_TRUE(quote->focused);
    plat::Rect row = quote->cellRect(0, 0);
    EXPECT_EQ(form.env.pixel(row.left + 1, row.bottom - 1), 0xA3A3A3u);
    EXPECT_NE(form.env.pixel(row.left + 1, row.top + 1), 0xA3A3A3u);
    EXPECT_FALSE(form.hasColour(quote->cellRect(0, 1), 0xA3A3A3));

    form.key(widgettest::VK_DOWN);
    form.key(widgettest::VK_DOWN);
    // No page scripts are set, so leaving the last row passes the focus on instead of asking for a
    // page.
    form.key(widgettest::VK_DOWN);  // past the last of three rows: the next table's turn
    ASSERT_TRUE(plain->focused);
    plat::Rect filled = plain->cellRect(0, 0);
    EXPECT_EQ(form.env.pixel(filled.left + 1, filled.top + 1), 0x707070u);
}

TEST(FixTableItem, AGridWiderThanTheScreenShowsTheButtonStrip) {
    // Nine columns of quotes do not fit 240 pixels.
    TextMatrix rows(2, TableRow(9, u"1234.56"));
    auto wide = [&] {
        return std::make_unique<TableModel>(rows, ColourMatrix{}, std::nullopt,
                                            std::vector<int32_t>{});
    };
    GridForm form;
    auto* grid = form.add(new FixTableItem(u"", wide(), 2, createQuoteTableStyle().get()));
    auto* display =
        form.add(new FixTableItem(u"", wide(), 2, createQuoteTableStyle().get(), PLAIN));
    form.show();
    EXPECT_TRUE(grid->overflow);
    EXPECT_TRUE(grid->stripShown);
    int h = fontHeight();
    // Four buttons, each one pixel wider than the font height, and a margin of 3: a font of 12
    // gives 4 * 13 + 3 = 55.
    EXPECT_EQ(grid->stripRect.width(), 4 * (h + 1) + 3);
    EXPECT_EQ(form.env.pixel(grid->stripRect.right - 2, grid->stripRect.top + 1),
              FixTableItem::kStripColour);
    // Overflow depends on the widths alone, so it is set for both grids; the strip also needs a
    // grid that takes input.
    EXPECT_TRUE(display->overflow);
    EXPECT_FALSE(display->stripShown);  // a display-only grid has no strip and no commands
    Command extra(u"加入自选", Command::SCREEN, 5);
    display->addCommand(&extra);
    EXPECT_FALSE(display->hasCommands());
    grid->addCommand(&extra);
    EXPECT_TRUE(grid->hasCommands());
    // The command is a local made after the form and is destroyed before it, so the grid must not
    // be left holding its address.
    grid->removeCommand(&extra);

    GridForm small;
    auto* fits =
        small.add(new FixTableItem(u"", gridModel(2, 2), 0, createQuoteTableStyle().get()));
    small.show();
    EXPECT_FALSE(fits->overflow);
    EXPECT_FALSE(fits->stripShown);
}

// The dump needs no layout or painting. Its focus line gives column then row, and starts at column
// 1 because column 0 is locked. Each cell is its text, @ and the colour in six hex digits, with -1
// already turned into the highlight colour, and a ! if it is flagged.
TEST(FixTableItem, TheDumpShowsCellsColoursAndHighlights) {
    auto model = std::make_unique<TableModel>(TextMatrix{{u"上证指数", u"3050.12"}},
                                              ColourMatrix{{-1, 0x5252FF}},
                                              TableRow{u"名称", u"现价"}, std::vector<int32_t>{});
    model->setCellFlags(FlagMatrix{{0, 1}}, false);
    uitest::ToolkitEnv env;
    FixTableItem grid(u"", std::move(model), 1, createFixTableStyle().get());
    EXPECT_EQ(plat::toUtf8(grid.dumpText()),
              "focus 1,0\nhead 名称 | 现价\n0 上证指数@00FFFF | 3050.12@5252FF!");
}

}  // namespace
