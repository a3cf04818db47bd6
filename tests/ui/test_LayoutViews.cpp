/*
 * Lays out containers of fixed-size children and checks the positions, sizes and focus that
 * result, first for a view that flows children into rows, then for one that arranges them in
 * columns. Both fixtures put the view or the column settings into a style, and the container takes
 * its view from that style. A test then adds children, runs the layout and reads their relative
 * coordinates, which have no meaning before that run. The column mode, or the lack of a view, is
 * settled without a layout, and some tests rely on that.
 */
#include <gtest/gtest.h>

#include "PaintSurface.h"
#include "TestStyles.h"
#include "ui/Container.h"
#include "ui/ItemView.h"

using namespace uitest;

namespace {

// A container laid out by a MIDP 2 row view, with gaps of 2 pixels between columns and 3
// between rows.
struct Rows {
    Rows() : container(false) {
        view = std::make_shared<MIDP2LayoutView>();
        Style* s = plainStyle(3, 2);
        s->setProperty(StylePropertyId::View, std::shared_ptr<ItemView>(view));
        container.setStyle(s);
    }
    SizedItem* add(int w, int h, int flags = 0, int appearance = PLAIN) {
        // SizedItem takes the appearance before the flags, the reverse of this method, and both
        // are passed as ints, so a swap would compile.
        auto* item = new SizedItem(w, h, appearance, flags);
        container.add(item);
        return item;
    }
    void layout(int width) { container.layout(width, width); }
    std::shared_ptr<MIDP2LayoutView> view;
    Container container;
};

TEST(MIDP2LayoutView, FlowsChildrenIntoRows) {
    Rows r;
    SizedItem* a = r.add(30, 10);
    SizedItem* b = r.add(30, 12);
    SizedItem* c = r.add(30, 10);
    SizedItem* d = r.add(30, 10);  // 94 + 2 + 30 > 100: a new row
    r.layout(100);
    ASSERT_EQ(r.view->rows.size(), 2u);
    EXPECT_EQ(a->relativeX, 0);
    EXPECT_EQ(b->relativeX, 32);
    EXPECT_EQ(c->relativeX, 64);
    EXPECT_EQ(d->relativeX, 0);
    EXPECT_EQ(a->relativeY, 0);
    EXPECT_EQ(d->relativeY, 12 + 3);  // the tallest of the row and the row gap
    EXPECT_EQ(r.container.contentHeight, 12 + 3 + 10);
    EXPECT_EQ(r.container.contentWidth, 94);
}

// The flag on b closes the row of a, and the flag on c closes the row that b opened. So c sits
// beside b at 10 + 2 = 12, and d starts the third row at 2 x (10 + 3) = 26.
TEST(MIDP2LayoutView, NewLineFlagsEndRows) {
    Rows r;
    SizedItem* a = r.add(10, 10);
    SizedItem* b = r.add(10, 10, LAYOUT_NEWLINE_BEFORE);
    SizedItem* c = r.add(10, 10, LAYOUT_NEWLINE_AFTER);
    SizedItem* d = r.add(10, 10);
    r.layout(100);
    ASSERT_EQ(r.view->rows.size(), 3u);
    EXPECT_EQ(a->relativeY, 0);
    EXPECT_EQ(b->relativeY, 13);
    EXPECT_EQ(c->relativeX, 12);
    EXPECT_EQ(c->relativeY, 13);
    EXPECT_EQ(d->relativeY, 26);
    EXPECT_EQ(d->relativeX, 0);  // the last row is left aligned
}

TEST(MIDP2LayoutView, AnExpandingChildFillsTheRestOfItsRowAndEndsIt) {
    Rows r;
    r.add(30, 10);
    SizedItem* b = r.add(20, 10, LAYOUT_EXPAND);
    SizedItem* c = r.add(30, 10);
    r.layout(100);
    ASSERT_EQ(r.view->rows.size(), 2u);
    EXPECT_EQ(b->relativeX, 32);
    EXPECT_EQ(b->itemWidth, 68);  // 20 + 100 - (30 + 2 + 20)
    EXPECT_EQ(c->relativeY, 13);
}

// Only the closing child carries the alignment, yet the whole row moves: 20 + 2 + 20 = 42 pixels
// leave 58 free, so the unflagged child lands at 58 and the closer at 80. A lone centred child of
// 20 gets (100 - 20) / 2 = 40.
TEST(MIDP2LayoutView, RowsAlignByTheFlagsOfTheChildThatClosesThem) {
    Rows right;
    right.add(20, 10);
    SizedItem* closer = right.add(20, 10, LAYOUT_RIGHT | LAYOUT_NEWLINE_AFTER);
    right.layout(100);
    EXPECT_EQ(closer->relativeX, 100 - 20);
    EXPECT_EQ(right.container.get(0)->relativeX, 100 - 20 - 2 - 20);
    Rows centre;
    SizedItem* only = centre.add(20, 10, LAYOUT_CENTER | LAYOUT_NEWLINE_AFTER);
    centre.layout(100);
    EXPECT_EQ(only->relativeX, 40);
}

TEST(MIDP2LayoutView, FlagsOfChildrenNotYetStyledCountAtTheFirstLayout) {
    Rows r;
    // The flags are in the styles only: the children have not applied them yet.
    r.container.add(new SizedItem(30, 10));
    auto* wide = new SizedItem(20, 10);
    // Setting the member directly, past Rows::add and the constructor's flags, is what leaves the
    // flags in the style.
    wide->style = plainStyle(0, 0, LAYOUT_EXPAND);
    r.container.add(wide);
    auto* centred = new SizedItem(20, 10);
    centred->style = plainStyle(0, 0, LAYOUT_CENTER | LAYOUT_NEWLINE_AFTER);
    r.container.add(centred);
    r.layout(100);
    ASSERT_EQ(r.view->rows.size(), 2u);
    EXPECT_EQ(wide->relativeX, 32);
    EXPECT_EQ(wide->itemWidth, 68);
    EXPECT_EQ(centred->relativeX, 40);
}

TEST(MIDP2LayoutView, PaintCullsAgainstTheClip) {
    Rows r;
    SizedItem* top = r.add(30, 10, LAYOUT_NEWLINE_AFTER);
    SizedItem* bottom = r.add(30, 10);
    r.layout(100);
    PaintSurface surface(100, 100);
    surface.g.setClip(0, 50, 100, 20);  // a band that holds only the second row
    // Painted at y 40, the first row covers 40 to 50 and ends where the clip begins; the second
    // starts at 40 + 13 = 53, inside it.
    r.container.paint(0, 40, 0, 100, &surface.g, false);
    EXPECT_EQ(top->paints, 0);
    EXPECT_FALSE(top->isOnScreen);
    EXPECT_EQ(bottom->paints, 1);
    EXPECT_TRUE(bottom->isOnScreen);
    // With the band still set, both rows, painted next between y 0 and 23, would be culled.
    surface.g.reset();
    r.container.paint(0, 0, 0, 100, &surface.g, false);
    EXPECT_EQ(top->paints, 1);
    EXPECT_EQ(bottom->paints, 2);
}

// A view keeps the rows of its own container, so two containers with one style must not share the
// instance; the second gets a new one of the same type.
TEST(MIDP2LayoutView, ANewInstanceServesAnotherContainer) {
    Rows r;
    Container other(false);
    Style* shared = r.container.style.get();
    other.setStyle(shared);
    ASSERT_TRUE(other.containerView);
    EXPECT_NE(other.containerView, r.container.containerView);
    EXPECT_TRUE(std::dynamic_pointer_cast<MIDP2LayoutView>(other.containerView));
}

// A container whose style asks for columns.
struct Grid {
    Grid(int columns, const char16_t* widths, int count, int childWidth = 20) : container(false) {
        Style* s = plainStyle(0, 2);
        s->setProperty(StylePropertyId::Columns, StyleIntValue{columns});
        if (widths) s->setProperty(StylePropertyId::ColumnWidths, plat::WString(widths));
        container.setStyle(s);
        for (int i = 0; i < count; ++i) container.add(new SizedItem(childWidth, 10, HYPERLINK));
    }
    ContainerView* view() { return container.containerView.get(); }
    Container container;
};

TEST(ContainerView, EqualColumnsNarrowToTheWidestChild) {
    Grid g(3, u"equal", 3, 200);
    g.container.layout(240, 240);
    ASSERT_TRUE(g.view());
    EXPECT_EQ(g.view()->columnMode, ContainerView::kEqual);
    // Each column starts at (240 - 2 x 2) / 3 = 78 pixels; the children fill that.
    EXPECT_EQ(g.container.get(0)->itemWidth, 78);
    EXPECT_EQ(g.container.get(1)->relativeX, 80);
    EXPECT_EQ(g.container.get(2)->relativeX, 160);
    // The equal share is only an upper limit: with children of 20 the second column starts at 20 +
    // 2.
    Grid narrow(3, u"equal", 3, 20);
    narrow.container.layout(240, 240);
    EXPECT_EQ(narrow.container.get(1)->relativeX, 22);
}

TEST(ContainerView, ListedWidthsNeedOneWidthPerColumn) {
    Grid two(2, u"50,70", 2);
    two.container.layout(240, 240);
    EXPECT_EQ(two.view()->columnMode, ContainerView::kListed);
    EXPECT_EQ(two.container.get(1)->relativeX, 52);
    // Unlike the row view, listed columns count a gap after the last one too, which makes 124.
    EXPECT_EQ(two.container.contentWidth, 50 + 2 + 70 + 2);
    // Two widths do not match three columns, so the mode falls back to normal; no layout is needed
    // to see it.
    Grid three(3, u"50,70", 3);
    EXPECT_EQ(three.view()->columnMode, ContainerView::kNormal);
}

TEST(ContainerView, OneChildOrOneColumnIsAColumn) {
    Grid single(3, nullptr, 1);
    single.container.layout(240, 240);
    EXPECT_FALSE(single.view()->hasColumns);
    Grid one(1, nullptr, 3);
    EXPECT_FALSE(one.container.containerView);  // one column needs no view
}

TEST(ContainerView, ArrowKeysMoveBetweenRowsAndColumns) {
    // Four children in three columns give a row of 0, 1 and 2 and a row with 3 alone, so DOWN and
    // UP step by three.
    Grid g(3, u"normal", 4);
    g.container.layout(240, 240);
    EXPECT_TRUE(g.view()->hasColumns);
    EXPECT_TRUE(g.view()->hasRows);
    g.container.focusChild(0, g.container.get(0), NONE);
    g.container.layout(240, 240);
    EXPECT_EQ(g.view()->handleKeyPressed(40, DOWN), 1);
    EXPECT_EQ(g.container.focusedIndex, 3);
    EXPECT_EQ(g.view()->handleKeyPressed(38, UP), 1);
    EXPECT_EQ(g.container.focusedIndex, 0);
    EXPECT_EQ(g.view()->handleKeyPressed(39, RIGHT), 1);
    EXPECT_EQ(g.container.focusedIndex, 1);
    // Child 2 lies to the right of child 1, so it is the digit key that is refused, though its
    // game action is RIGHT.
    EXPECT_EQ(g.view()->handleKeyPressed(KEY_NUM6, RIGHT), 0);
    // From the last row DOWN wraps (modulo the count) and goes on to the next child.
    g.container.focusChild(3, g.container.get(3), NONE);
    EXPECT_EQ(g.view()->handleKeyPressed(40, DOWN), 1);
    // The wrap does not lead back to the top of the same column, which would be child 0.
    EXPECT_EQ(g.container.focusedIndex, 2);
}

TEST(ContainerView, NormalColumnsShareTheLineWhenTooWide) {
    Grid g(2, u"normal", 2, 200);
    g.container.layout(240, 240);
    // Both natural widths exceed the share of 119: each gets (238 - 0) / 2.
    EXPECT_EQ(g.container.get(0)->itemWidth, 119);
    EXPECT_EQ(g.container.get(1)->relativeX, 121);
}

}  // namespace
