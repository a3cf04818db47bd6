/*
 * Lays out, focuses, paints and edits small containers of fixed-size children and checks
 * positions, indexes and return values. Line exercises the row layout and the left and right keys
 * of InlineContainer, while Stack exposes the list and focus handling of EmptyContainer without
 * any navigation. Children are added first, then layout sets their positions, and keys or the
 * stylus move the focus afterwards. A key or stylus call returns 1 when it was used and 0 when it
 * is left to the caller.
 */
#include <gtest/gtest.h>

#include "PaintSurface.h"
#include "TestStyles.h"
#include "ui/InlineContainer.h"
#include "ui/StringItem.h"

using namespace uitest;

namespace {

// A row with a gap of 4 unless told otherwise. The container owns what addSized creates; the
// returned pointer is for looking at the child while it is in the row.
struct Line : InlineContainer {
    explicit Line(int gap = 4) : InlineContainer(plainStyle(gap)) {}
    SizedItem* addSized(int w, int h, int appearance = PLAIN) {
        auto* item = new SizedItem(w, h, appearance);
        add(item);
        return item;
    }
};

// A bare EmptyContainer stacking nothing itself.
struct Stack : EmptyContainer {
    // Starts out INTERACTIVE and has a gap of 2, which the focused-bottom sums depend on.
    Stack() : EmptyContainer(u"", 0, INTERACTIVE, plainStyle(2)) {}
    // Uses no key, so the focus moves through explicit focusChild calls.
    int handleNavigate(int, int) override { return 0; }
};

// The second child starts at 30 + 4 = 34, and the row ends at 34 + 40 + 4 = 78. With plain
// children alone the row itself stays PLAIN.
TEST(InlineContainer, PlacesChildrenLeftToRightWithAGapAfterEach) {
    Line line;
    SizedItem* a = line.addSized(30, 5);
    SizedItem* b = line.addSized(40, 5);
    line.layout(240, 240);
    EXPECT_EQ(a->relativeX, 0);
    EXPECT_EQ(b->relativeX, 34);
    EXPECT_EQ(line.contentWidth, 78);  // the gap after the last child counts
    EXPECT_EQ(line.appearanceMode, PLAIN);
}

// A child is lowered by the tallest height met up to then, less its own: after a 20 high child, a
// 10 high one sits at 20 - 10 = 10. In the reverse order the first child stays at 0, because a
// taller child later on does not move those already placed.
TEST(InlineContainer, BottomsMeetTheTallestChildSoFar) {
    Line down;
    SizedItem* a = down.addSized(5, 20);
    SizedItem* b = down.addSized(5, 10);
    down.layout(240, 240);
    EXPECT_EQ(a->relativeY, 0);
    EXPECT_EQ(b->relativeY, 10);
    Line up;
    SizedItem* c = up.addSized(5, 10);
    SizedItem* d = up.addSized(5, 20);
    up.layout(240, 240);
    EXPECT_EQ(c->relativeY, 0);
    EXPECT_EQ(d->relativeY, 0);
    EXPECT_EQ(up.contentHeight, 20);
}

// The hidden child costs neither its width nor its gap, so the row is 40 + 4 = 44 wide.
TEST(InlineContainer, HiddenChildrenTakeNoRoom) {
    Line line;
    SizedItem* a = line.addSized(30, 5);
    a->setVisible(false);
    SizedItem* b = line.addSized(40, 5);
    line.layout(240, 240);
    EXPECT_EQ(b->relativeX, 0);
    EXPECT_EQ(line.contentWidth, 44);
}

TEST(InlineContainer, LineBreaksLeaveTheTextsOfStringChildren) {
    Line line;
    auto* text = new StringItem(u"", u"上证\n指数\r", plainStyle());
    line.add(text);
    line.layout(240, 240);
    EXPECT_EQ(text->getText(), u"上证指数");
    EXPECT_EQ(text->lines.size(), 1u);
}

TEST(InlineContainer, LeftAndRightMoveTheFocusWithoutWrap) {
    Line line;
    line.addSized(10, 5, HYPERLINK);
    line.addSized(10, 5);
    line.addSized(10, 5, HYPERLINK);
    line.layout(240, 240);
    EXPECT_EQ(line.appearanceMode, INTERACTIVE);
    line.focus(nullptr, RIGHT);
    EXPECT_EQ(line.focusedIndex, 0);
    // The action says RIGHT, yet the key code decides: the digit is refused and the focus stays,
    // while 39 (right) and 37 (left) move it.
    EXPECT_EQ(line.keyPressed(KEY_NUM6, RIGHT), 0);  // '6' is not navigation
    EXPECT_EQ(line.keyPressed(39, RIGHT), 1);
    EXPECT_EQ(line.focusedIndex, 2);           // the plain child is skipped
    EXPECT_EQ(line.keyPressed(39, RIGHT), 0);  // the end: left to the parent
    EXPECT_EQ(line.keyPressed(37, LEFT), 1);
    EXPECT_EQ(line.focusedIndex, 0);
    EXPECT_EQ(line.keyPressed(37, LEFT), 0);
}

TEST(InlineContainer, WithoutAFocusedChildTheKeysReachTheFirstTwoChildren) {
    for (bool forward : {true, false}) {
        Line line;
        line.addSized(10, 5, HYPERLINK);
        line.addSized(10, 5, HYPERLINK);
        line.layout(240, 240);
        // Layout alone focuses nothing; this is the state the test needs. From it, right goes to
        // child 0 and left to child 1.
        ASSERT_EQ(line.focusedIndex, -1);
        EXPECT_EQ(line.keyPressed(forward ? 39 : 37, forward ? RIGHT : LEFT), 1);
        EXPECT_EQ(line.focusedIndex, forward ? 0 : 1);
    }
}

TEST(InlineContainer, FocusByDirectionAndBackToTheSameChild) {
    Line line;
    line.addSized(10, 5, HYPERLINK);
    line.addSized(10, 5, HYPERLINK);
    line.addSized(10, 5, HYPERLINK);
    // Entering upwards starts from the end of the row, entering downwards from its start.
    line.focus(nullptr, UP);
    EXPECT_EQ(line.focusedIndex, 2);
    line.keyPressed(37, LEFT);
    EXPECT_EQ(line.focusedIndex, 1);
    // Losing the focus clears the child's flag but the row remembers the index, so the next DOWN
    // returns to child 1 instead of starting at 0 as the fresh row does.
    line.defocus(nullptr);
    EXPECT_FALSE(line.get(1)->isFocused);
    line.focus(nullptr, DOWN);
    EXPECT_EQ(line.focusedIndex, 1);
    EXPECT_TRUE(line.get(1)->isFocused);
    Line fresh;
    fresh.addSized(10, 5, HYPERLINK);
    fresh.addSized(10, 5, HYPERLINK);
    fresh.focus(nullptr, DOWN);
    EXPECT_EQ(fresh.focusedIndex, 0);
}

TEST(InlineContainer, PaintSkipsTheGapAfterAnEmptyChild) {
    Line line;
    SizedItem* empty = line.addSized(0, 0);
    SizedItem* b = line.addSized(10, 5);
    line.layout(240, 240);
    EXPECT_EQ(b->relativeX, 4);  // layout keeps a gap after the empty child
    PaintSurface surface(100, 10);
    // Painting starts at x = 20 and moves on by neither width nor gap for the empty child, so b is
    // drawn at 20 although its relativeX of 4 would suggest 24.
    line.paintContent(20, 0, 0, 100, &surface.g);
    EXPECT_EQ(b->lastPaintX, 20);  // paint does not
    EXPECT_EQ(b->paints, 1);
    (void)empty;
}

TEST(EmptyContainer, GetOutsideTheListIsNull) {
    Line line;
    line.addSized(10, 5);
    EXPECT_EQ(line.get(-1), nullptr);
    EXPECT_EQ(line.get(1), nullptr);
    EXPECT_NE(line.get(0), nullptr);
}

TEST(EmptyContainer, FocusedItemBottom) {
    Stack stack;
    for (int h : {10, 20, 30}) stack.add(new SizedItem(5, h, HYPERLINK));
    stack.layout(100, 100);  // applies the style: a gap of 2
    // Stack does not lay out its children, so their heights must be set here before the sums are
    // read.
    for (Item* child : stack.getItems()) child->layout(100, 100);
    // Each child counts with a gap after it: 10 + 2 + 20 + 2 + 30 + 2 = 66. With child 1 focused
    // the sum stops behind it: 10 + 2 + 20 + 2 = 34.
    EXPECT_EQ(stack.getFocusedItemBottom(), 66);  // none focused: all children
    stack.focusedStyle = plainStyle();            // focusing keeps the sizes
    stack.focusChild(1, stack.get(1), DOWN);
    EXPECT_EQ(stack.getFocusedItemBottom(), 34);
    Line line;
    line.addSized(5, 10, HYPERLINK);
    EXPECT_EQ(line.getFocusedItemBottom(), 0);
}

TEST(EmptyContainer, ClearOnAShownContainerDeletesTheChildren) {
    // Reports through the caller's flags that it was hidden and deleted, since the item itself
    // cannot be asked after clear.
    struct Watched : SizedItem {
        Watched(bool* hidden, bool* gone)
            : SizedItem(5, 5, HYPERLINK), hidden(hidden), gone(gone) {}
        ~Watched() override { *gone = true; }
        void hideNotify() override {
            *hidden = true;
            SizedItem::hideNotify();
        }
        bool *hidden, *gone;
    };
    // Declared before the stack so that they outlive it: the child's destructor writes through
    // these pointers.
    bool hidden = false, gone = false;
    Stack stack;
    stack.add(new Watched(&hidden, &gone));
    stack.focusChild(0, stack.get(0), DOWN);
    stack.clear();
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(gone);
    // The focus index must go with the children, or it would point into an empty list. The
    // container can be filled again afterwards.
    EXPECT_EQ(stack.focusedIndex, -1);
    EXPECT_EQ(stack.size(), 0);
    stack.add(new SizedItem(5, 5));
    EXPECT_EQ(stack.size(), 1);
}

TEST(EmptyContainer, InsertBeforeTheFocusMovesItsIndex) {
    Stack stack;
    stack.add(new SizedItem(5, 5, HYPERLINK));
    stack.add(new SizedItem(5, 5, HYPERLINK));
    stack.focusChild(1, stack.get(1), DOWN);
    // The focused child moves from index 1 to 2, and the index has to follow so that it still
    // names the same item as focusedItem.
    stack.insert(0, new SizedItem(5, 5));
    EXPECT_EQ(stack.focusedIndex, 2);
    EXPECT_EQ(stack.get(2), stack.focusedItem);
    stack.insert(99, new SizedItem(5, 5));  // past the end: appended
    EXPECT_EQ(stack.size(), 4);
    EXPECT_EQ(stack.focusedIndex, 2);
}

TEST(EmptyContainer, StylusFocusesTheInteractiveChildUnderIt) {
    Line line;
    SizedItem* plain = line.addSized(10, 10);
    SizedItem* link = line.addSized(10, 10, HYPERLINK);
    line.layout(240, 240);
    EXPECT_EQ(line.pointerPressed(plain->relativeX + 2, 2), 0);  // not interactive
    EXPECT_EQ(line.pointerPressed(200, 2), 0);                   // empty part
    EXPECT_EQ(line.focusedItem, nullptr);
    // The link begins at 10 + 4 = 14, so this press lands at x = 16. It both focuses the link and
    // presses it.
    EXPECT_EQ(line.pointerPressed(link->relativeX + 2, 2), 1);
    EXPECT_EQ(line.focusedItem, link);
    EXPECT_TRUE(link->isPressed);
}

}  // namespace
