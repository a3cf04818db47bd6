// GridMenuItem: the grid's shape and fitting, wrapping focus moves, taps, the "List"
// event, cell replacement by gid, the empty grid, and painting through the shared buffer.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "ui/Command.h"
#include "ui/DefaultStyles.h"
#include "ui/PaintSurface.h"
#include "ui/UiMetrics.h"
#include "widgets/GridMenuItem.h"
#include "widgets/GridMenuRegistry.h"

using namespace widgettest;

namespace {

constexpr int kCell = 20;

std::vector<ImagePtr> cells(int n, plat::COLORREF colour = uitest::kGreen) {
    std::vector<ImagePtr> out;
    for (int i = 0; i < n; ++i) out.push_back(solidPicture(kCell, kCell, colour));
    return out;
}

GridMenuItem* grid(int n, const char16_t* gid = u"g") {
    auto* g = new GridMenuItem(cells(n), {}, gid, createGridMenuStyle().get());
    for (int i = 0; i < n; ++i) g->values.push_back(plat::format(u"go(%d)", i));
    return g;
}

// On a 240 x 320 screen the gaps are 10 across and 20 down: a pitch of 40 across.
struct GridEnv : ::testing::Test {
    uitest::ToolkitEnv env;
};

TEST_F(GridEnv, SevenCellsInThreeColumnsAndTheWrappingMoves) {
    std::unique_ptr<GridMenuItem> g(grid(7));
    g->layout(120, 120);
    EXPECT_EQ(g->columns, 3);
    EXPECT_EQ(g->rows, 3);
    EXPECT_EQ(g->paddingHorizontal, 10);
    EXPECT_EQ(g->contentHeight, 3 * (kCell + 2 * 20));  // no screen: no fitting
    g->keyPressed(VK_LEFT, LEFT);  // from cell 0 to (2, 2), which does not exist: the last
    EXPECT_EQ(g->selectedIndex, 6);
    EXPECT_EQ(g->focusColumn, 0);
    EXPECT_EQ(g->focusRow, 2);
    EXPECT_EQ(g->keyPressed(VK_RIGHT, RIGHT), 1);  // past the last cell: the first
    EXPECT_EQ(g->selectedIndex, 0);
    g->keyPressed(VK_DOWN, DOWN);
    EXPECT_EQ(g->selectedIndex, 3);
    g->keyPressed(VK_UP, UP);
    g->keyPressed(VK_UP, UP);        // above the first row: the last row of the previous column
    EXPECT_EQ(g->selectedIndex, 6);  // (2, 2) does not exist either
    g->keyPressed(VK_RIGHT, RIGHT);
    EXPECT_EQ(g->selectedIndex, 0);
    EXPECT_EQ(g->previousIndex, 6);
    // The internal area is the focused cell.
    g->keyPressed(VK_RIGHT, RIGHT);
    EXPECT_EQ(g->internalX, 10 + 40);
    EXPECT_EQ(g->internalY, 20);
    EXPECT_EQ(g->internalWidth, kCell);
    // Digits and soft keys are not moves.
    EXPECT_EQ(g->keyPressed(KEY_NUM6, RIGHT), 0);
    EXPECT_EQ(g->keyPressed(VK_SOFT_LEFT, NONE), 0);
    EXPECT_EQ(g->selectedIndex, 1);
    EXPECT_EQ(g->keyReleased(VK_RIGHT, RIGHT), 0);
}

TEST_F(GridEnv, FireAndTheCommandReportTheCellsValue) {
    EventRecorder events;
    std::unique_ptr<GridMenuItem> g(grid(4));
    g->id = u"menu";
    g->eventListener = &events;
    g->layout(240, 240);
    g->setSelectedIndex(2);
    g->keyPressed(KEY_NUM5, FIRE);
    g->keyReleased(KEY_NUM5, FIRE);
    EXPECT_TRUE(events.events.empty());
    g->keyPressed(VK_RETURN, FIRE);
    EXPECT_EQ(g->keyReleased(VK_RETURN, FIRE), 0);  // fired, reported as not handled
    g->itemCommandListener->commandAction(gridSelectCommand(), g.get());
    ASSERT_EQ(events.events.size(), 2u);
    for (const HeardEvent& e : events.events) {
        EXPECT_EQ(e.name, "menu");
        EXPECT_EQ(e.kind, "List");
        EXPECT_EQ(e.secondText, "go(2)");
    }
}

TEST_F(GridEnv, TapsPressAndReleaseACellAndAnEmptyPlaceChangesNothing) {
    EventRecorder events;
    std::unique_ptr<GridMenuItem> g(grid(7));
    g->eventListener = &events;
    g->layout(120, 120);
    g->setSelectedIndex(4);
    g->keyPressed(VK_RIGHT, RIGHT);  // (2, 1)
    int left1 = 10 + 40, top2 = 20 + 2 * 60;
    EXPECT_EQ(g->pointerPressed(left1 + 5, top2 + 5), 0);  // (1, 2) has no cell
    EXPECT_EQ(g->selectedIndex, 5);
    EXPECT_EQ(g->pointerPressed(5, 5), 0);                    // in the gap before the first column
    EXPECT_EQ(g->pointerPressed(10 + kCell, 20 + kCell), 1);  // the cell's far edge counts
    EXPECT_EQ(g->selectedIndex, 0);
    EXPECT_EQ(g->pointerReleased(left1 + 2, 22), 0);  // released on another cell
    EXPECT_TRUE(events.events.empty());
    g->pointerPressed(left1 + 2, 22);
    g->pointerReleased(left1 + 3, 23);
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].secondText, "go(1)");
}

TEST_F(GridEnv, SelectionAndCellReplacementByPosition) {
    std::unique_ptr<GridMenuItem> g(grid(3, u"home"));
    g->setSelectedIndex(9);
    EXPECT_EQ(g->selectedIndex, 0);
    g->setSelectedIndex(-1);
    EXPECT_EQ(g->selectedIndex, 0);
    EXPECT_EQ(gridMenuRegistry().find(u"home"), g.get());
    ImagePtr blue = solidPicture(kCell, kCell, uitest::kBlue), icon = solidPicture(4, 4, 0);
    g->needsRedraw = false;
    g->setCellImages(u"0", blue, icon);  // positions count from 1
    g->setCellImages(u"4", blue, icon);
    EXPECT_FALSE(g->needsRedraw);
    g->setCellImages(u"2", blue, icon);
    EXPECT_TRUE(g->needsRedraw);
    EXPECT_EQ(g->images[1], blue);
    EXPECT_EQ(g->icons[1], icon);
    g->setCellImages(u"2", nullptr, nullptr);  // keeps the picture, drops the icon
    EXPECT_EQ(g->images[1], blue);
    EXPECT_EQ(g->icons[1], nullptr);
    g.reset();
    EXPECT_EQ(gridMenuRegistry().find(u"home"), nullptr);
}

TEST_F(GridEnv, AGridWithoutCellsTakesNoRoomAndPaintsNothing) {
    EventRecorder events;
    GridMenuItem g({}, {}, u"empty", createGridMenuStyle().get());
    g.eventListener = &events;
    g.setImages({});
    g.layout(240, 240);
    EXPECT_EQ(g.contentWidth, 0);
    EXPECT_EQ(g.contentHeight, 0);
    uitest::PaintSurface s(10, 10);
    g.paintContent(0, 0, 0, 10, &s.g);
    EXPECT_EQ(s.at(5, 5), uitest::kWhite);
    g.keyPressed(VK_RIGHT, RIGHT);
    g.keyPressed(VK_LEFT, LEFT);
    g.keyPressed(VK_RETURN, FIRE);
    g.keyReleased(VK_RETURN, FIRE);
    EXPECT_EQ(g.pointerPressed(3, 3), 0);
    EXPECT_TRUE(events.events.empty());
}

TEST(GridMenuItem, RepeatedLayoutsGiveTheSameGridOnAnyScreen) {
    for (auto [w, h] : {std::pair{240, 320}, std::pair{300, 400}, std::pair{480, 640}}) {
        auto* g = grid(6);
        ShownForm f({g}, w, h);
        int height = g->contentHeight, gap = g->paddingVertical;
        EXPECT_LE(height, f.form->visibleHeight) << w << "x" << h;
        for (int i = 0; i < 3; ++i) {
            g->requestInit();
            f.repaint();
        }
        EXPECT_EQ(g->contentHeight, height) << w << "x" << h;
        EXPECT_EQ(g->paddingVertical, gap) << w << "x" << h;
    }
}

TEST(GridMenuItem, PaintsCellsAndTheFocusFrameAndRedrawsAfterScrolling) {
    auto* g = grid(2);
    // A second grid below makes the page taller than the screen, so that it scrolls.
    auto* below = new GridMenuItem(cells(1, uitest::kRed), {}, u"b", createGridMenuStyle().get());
    ShownForm f({g, below});
    int x = g->gridPaintX, y = g->gridPaintY;
    int left0 = x + g->cellLeft(0), top0 = y + g->paddingVertical;
    EXPECT_EQ(f.pixel(left0 + 5, top0 + 5), uitest::kGreen);
    EXPECT_EQ(f.pixel(left0, top0 + 5), 0xFFFFFFu);  // the white frame of the focused cell
    int second = left0 + kCell + 2 * g->paddingHorizontal;
    EXPECT_EQ(f.pixel(second + 5, top0 + 5), uitest::kGreen);
    EXPECT_EQ(f.pixel(second, top0 + 5), uitest::kGreen);  // no frame there
    int generation = g->cacheGeneration;
    f.form->column.setScrollOffset(-30, false);
    f.repaint();
    EXPECT_NE(g->cacheGeneration, generation);  // a new place: the cells are drawn again
    EXPECT_EQ(g->gridPaintY, y - 30);
    EXPECT_EQ(f.pixel(second + 5, top0 - 30 + 5), uitest::kGreen);
}

}  // namespace
