// Containers: stacking, focus traversal, arrow-key navigation and scrolling, visibility and
// removal, stylus routing, and the container's own focus events.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ToolkitFixture.h"
#include "ui/Container.h"
#include "ui/InlineContainer.h"

using namespace uitest;

namespace {

// A container of boxes (height, interactive) that scrolls in `visible` pixels; focusing
// changes no size.
struct Column {
    explicit Column(std::vector<std::pair<int, bool>> boxes, int visible = -1,
                    bool autoFocus = false)
        : c(u"", autoFocus, plainStyle(), visible) {
        c.focusedStyle = plainStyle();
        for (auto [h, interactive] : boxes) {
            auto* b = new BoxItem(50, h, interactive ? BUTTON : PLAIN);
            c.add(b);
            items.push_back(b);
        }
        c.layout(100, 100);
    }
    int down() { return c.keyPressed(0x28, DOWN); }
    int up() { return c.keyPressed(0x26, UP); }

    Container c;
    std::vector<BoxItem*> items;
};

TEST(ContainerLayout, StacksVisibleChildrenWithAGapAfterEveryChildWithAHeight) {
    Style* s = plainStyle();
    s->paddingVertical = 4;
    Container c(u"", false, s, -1);
    for (int h : {10, 0, 20}) c.add(new BoxItem(30, h, PLAIN));
    c.layout(100, 100);
    EXPECT_EQ(c.get(0)->relativeY, 0);
    EXPECT_EQ(c.get(1)->relativeY, 14);  // the empty child adds no gap
    EXPECT_EQ(c.get(2)->relativeY, 14);
    EXPECT_EQ(c.contentHeight, 10 + 4 + 20 + 4);  // the last child is followed by a gap too
}

TEST(ContainerFocus, TraversalWithoutAFocusedChildReachesTheFirstChildren) {
    // Forward from no focus lands on the first interactive child, backward on the last.
    Column forward({{10, true}, {10, true}, {10, true}});
    EXPECT_EQ(forward.c.shiftFocus(true, 0), 1);
    EXPECT_EQ(forward.c.getFocusedIndex(), 0);
    Column backward({{10, true}, {10, true}, {10, true}});
    EXPECT_EQ(backward.c.shiftFocus(false, 0), 1);
    EXPECT_EQ(backward.c.getFocusedIndex(), 2);
    Column second({{10, false}, {10, true}, {10, true}});
    EXPECT_EQ(second.c.shiftFocus(true, 0), 1);
    EXPECT_EQ(second.c.getFocusedIndex(), 1);
}

TEST(ContainerFocus, AutoFocusTakesTheFirstInteractiveChildAtLayout) {
    Column col({{10, false}, {10, true}, {10, true}}, -1, true);
    EXPECT_EQ(col.c.getFocusedIndex(), 1);
    EXPECT_TRUE(col.items[1]->isFocused);
    EXPECT_FALSE(col.c.autoFocus);
}

TEST(ContainerNavigation, DownOnTheLastInteractiveChildScrollsBy30UntilTheBottom) {
    Column col({{20, true}, {100, false}, {60, false}}, 100, true);
    std::vector<int> offsets;
    while (col.down()) offsets.push_back(col.c.getScrollYOffset());
    EXPECT_EQ(offsets, (std::vector<int>{-30, -60, -80}));
    // And back up again; at the top UP is left to the screen.
    while (col.up()) {
    }
    EXPECT_EQ(col.c.getScrollYOffset(), 0);
    EXPECT_EQ(col.up(), 0);
}

TEST(ContainerFocus, AFocusAskedForBeforeTheFirstLayoutIsScrolledIntoView) {
    // The scroll waits until the content height is known; with the old height (0) the
    // first layout would not scroll at all.
    Container c(u"", true, plainStyle(), 50);
    c.focusedStyle = plainStyle();
    for (int i = 0; i < 5; ++i) c.add(new BoxItem(50, 30, BUTTON));
    c.focusChild(4, c.get(4), DOWN);  // only recorded: the layout is not valid yet
    EXPECT_EQ(c.getFocusedIndex(), -1);
    c.layout(100, 100);
    EXPECT_EQ(c.getFocusedIndex(), 4);
    EXPECT_EQ(c.getScrollYOffset(), 50 - 150);
}

TEST(ContainerNavigation, ArrowsMoveTheFocusBetweenInteractiveChildren) {
    Column col({{10, true}, {10, false}, {10, true}}, 100, true);
    EXPECT_EQ(col.down(), 1);
    EXPECT_EQ(col.c.getFocusedIndex(), 2);
    EXPECT_EQ(col.down(), 0);  // everything visible, nothing to scroll
    EXPECT_EQ(col.up(), 1);
    EXPECT_EQ(col.c.getFocusedIndex(), 0);
    // The digit keys 2 and 8 are not navigation.
    EXPECT_EQ(col.c.keyPressed('8', DOWN), 0);
    EXPECT_EQ(col.c.getFocusedIndex(), 0);
}

TEST(ContainerNavigation, CyclingWrapsToTheFirstChildOnlyWhenTheBottomIsInView) {
    Column col({{40, true}, {40, true}, {40, true}}, 100, true);
    col.c.allowCycling = true;
    col.c.setFocusIndex(2);
    col.c.setScrollYOffsetNow(0);  // the bottom is out of view: no wrap, scroll instead
    EXPECT_EQ(col.down(), 1);
    EXPECT_EQ(col.c.getFocusedIndex(), 2);
    while (col.c.getScrollYOffset() > 100 - col.c.itemHeight) col.down();
    EXPECT_EQ(col.down(), 1);
    EXPECT_EQ(col.c.getFocusedIndex(), 0);
    EXPECT_EQ(col.c.getScrollYOffset(), 0);
}

TEST(ContainerVisibility, HidingTheFocusedChildFocusesTheNearestBeforeElseAfter) {
    Column col({{10, true}, {10, false}, {10, true}, {10, true}}, -1, true);
    col.c.setFocusIndex(2);
    col.items[2]->setVisible(false);
    EXPECT_EQ(col.c.getFocusedIndex(), 0);
    col.c.layout(100, 100);
    col.items[0]->setVisible(false);
    EXPECT_EQ(col.c.getFocusedIndex(), 3);
}

TEST(ContainerChildren, RemovingTheFocusedLastChildFocusesTheNewLastOne) {
    Column col({{10, true}, {10, true}, {10, true}}, -1, true);
    col.c.setFocusIndex(2);
    EXPECT_EQ(col.c.remove(2), 1);
    EXPECT_EQ(col.c.getFocusedIndex(), 1);
    EXPECT_TRUE(col.items[1]->isFocused);
    EXPECT_EQ(col.c.remove(5), 0);
    EXPECT_EQ(col.c.remove(0), 1);  // before the focused child: its index moves down
    EXPECT_EQ(col.c.getFocusedIndex(), 0);
    col.c.clear();
    EXPECT_EQ(col.c.size(), -1);
    col.c.add(new BoxItem(5, 5));
    EXPECT_EQ(col.c.size(), 1);
}

TEST(ContainerChildren, SetHandsTheReplacedChildBackAndTheContainerEndsItsChildren) {
    const size_t before = Item::liveCount();
    std::unique_ptr<Item> handedBack;
    {
        Column col({{10, true}, {10, true}}, -1, true);
        auto* fresh = new BoxItem(50, 20);
        handedBack = col.c.set(1, fresh);
        EXPECT_EQ(handedBack.get(), col.items[1]);
        EXPECT_EQ(col.c.get(1), fresh);
        EXPECT_FALSE(col.c.set(1, fresh));  // the same child: nothing comes back
        BoxItem stray(1, 1);
        EXPECT_FALSE(col.c.set(7, &stray));  // no such index: the item stays the caller's
        // The container, its two children, the child handed back and the stray.
        EXPECT_EQ(Item::liveCount(), before + 5);
    }
    EXPECT_EQ(Item::liveCount(), before + 1);  // the two children went with the container
    handedBack.reset();
    EXPECT_EQ(Item::liveCount(), before);
}

TEST(ContainerChildren, IndexOfComparesIdsAndOnlyTheFirstPlaceholderIsReplaced) {
    Column col({{10, false}, {10, false}});
    col.items[0]->id = u"a";
    BoxItem probe(1, 1);
    EXPECT_EQ(col.c.indexOf(&probe), 1);  // the first child without an id
    probe.id = u"a";
    EXPECT_EQ(col.c.indexOf(&probe), 0);
    EXPECT_EQ(col.c.replaceIndexPlaceholder(u"i%INDEX%-%INDEX%.png", col.items[1]),
              u"i1-%INDEX%.png");
    EXPECT_EQ(col.c.replaceIndexPlaceholder(u"none", col.items[1]), u"none");
}

TEST(ContainerStylus, ATapFocusesAndPressesAnotherChildAndTheReleaseGoesToIt) {
    Column col({{10, true}, {10, true}}, -1, true);
    ASSERT_EQ(col.c.getFocusedIndex(), 0);
    EXPECT_EQ(col.c.pointerPressed(5, 15), 1);
    EXPECT_EQ(col.c.getFocusedIndex(), 1);
    EXPECT_TRUE(col.items[1]->isPressed);
    EXPECT_EQ(col.c.pointerReleased(5, 15), 1);
    EXPECT_FALSE(col.items[1]->isPressed);
    EXPECT_EQ(col.c.pointerPressed(80, 5), 0);  // beside every child
}

TEST(ContainerStylus, AReleaseGoesWhereItsPressWentThoughTheFocusMoveScrolled) {
    // The third box (80..110) shows its top in a view of 100; focusing it brings the box
    // below it into view, scrolling by 70. A release at the pressed point still ends that
    // press; one beside the box, as the press saw the page, does not.
    struct Case {
        int releaseY;
        bool ended;
    };
    for (const Case& k : {Case{85, true}, Case{50, false}}) {
        Column col({{20, true}, {60, false}, {30, true}, {60, false}}, 100, true);
        ASSERT_EQ(col.c.pointerPressed(5, 85), 1);
        ASSERT_TRUE(col.items[2]->isFocused);
        ASSERT_EQ(col.c.getScrollYOffset(), -70);
        col.c.pointerReleased(5, k.releaseY);
        EXPECT_EQ(col.items[2]->isPressed, !k.ended) << k.releaseY;
    }
}

// A box whose focus sits in a band of its content (y, height), as a rich text's link.
class BandBox : public BoxItem {
  public:
    BandBox(int h, int bandY, int bandH) : BoxItem(50, h), y_(bandY), h_(bandH) {}
    bool focusedPart(int& y, int& height) const override {
        y = y_;
        height = h_;
        return isFocused;
    }

  private:
    int y_, h_;
};

TEST(ContainerFocus, AFocusMoveEndsWithTheFocusedItemInView) {
    struct Case {
        const char* what;
        std::vector<int> focusMoves;
        int wantOffset;
    };
    // Boxes: 0 (0..20), 1 text (20..320), 2 (320..340), 3 a 200-high box whose focus band
    // is its last 20 pixels (340..540, band 520..540), 4 text (540..560); view 100.
    for (const Case& k : {
             // The first focus of the container lands on a box out of view.
             Case{"a first focus far below", {2}, 100 - 340},
             // Up from 2 to 0: the box far above comes into view, not 30 pixels of the way.
             Case{"up to a box far above", {0, 2, 0}, 0},
             // Onto 3 downwards: its band, not its top, ends at the view's bottom.
             Case{"onto an item's focused band", {0, 2, 3}, 100 - 540},
         }) {
        Container c(u"", false, plainStyle(), 100);
        c.focusedStyle = plainStyle();
        c.add(new BoxItem(50, 20, BUTTON));
        c.add(new BoxItem(50, 300, PLAIN));
        c.add(new BoxItem(50, 20, BUTTON));
        auto* band = new BandBox(200, 180, 20);
        band->appearanceMode = BUTTON;
        c.add(band);
        c.add(new BoxItem(50, 20, PLAIN));
        c.layout(100, 100);
        for (int index : k.focusMoves) c.setFocusIndex(index);
        EXPECT_EQ(c.getScrollYOffset(), k.wantOffset) << k.what;
    }
}

// A box (40..60) between a plain box above it and 300 pixels of plain content below, in a
// view of 100: straight in the scrolling container, or inside a container nested in it.
struct PastTheLastBox {
    explicit PastTheLastBox(bool nested) : outer(u"", true, plainStyle(), 100) {
        outer.focusedStyle = plainStyle();
        Container* holder = &outer;
        if (nested) {
            holder = new Container(u"", true, plainStyle(), -1);
            holder->focusedStyle = plainStyle();
            outer.add(holder);
        }
        holder->add(new BoxItem(50, 40, PLAIN));
        holder->add(box = new BoxItem(50, 20, BUTTON));
        holder->add(new BoxItem(50, 300, PLAIN));
        outer.layout(100, 100);
    }
    int key(int gameAction) {
        int taken = outer.keyPressed(0, gameAction);
        outer.keyReleased(0, gameAction);
        return taken;
    }

    Container outer;
    BoxItem* box = nullptr;
};

TEST(ContainerFocus, AScrollStepThatTakesTheFocusedItemOutOfViewTakesTheFocusAway) {
    // Each key and what it leaves: the scroll offset and whether the box has the focus.
    struct Step {
        int gameAction;
        int offset;
        bool focused;
    };
    const std::vector<Step> steps{
        {DOWN, -30, true},   // 10..30 of the view: the box still shows
        {DOWN, -60, false},  // -20..0: wholly above the view
        {FIRE, -60, false},  // nothing to act on
        {DOWN, -90, false},  // nothing in view to focus: the view scrolls on
        {UP, -60, false},    // the box is still out of view
        {UP, -30, false},    // it shows again; a scroll step moves no focus
    };
    for (bool nested : {false, true}) {
        PastTheLastBox page(nested);
        ASSERT_TRUE(page.box->isFocused);
        for (size_t i = 0; i < steps.size(); ++i) {
            page.key(steps[i].gameAction);
            EXPECT_EQ(page.outer.getScrollYOffset(), steps[i].offset) << nested << " step " << i;
            EXPECT_EQ(page.box->isFocused, steps[i].focused) << nested << " step " << i;
        }
        // FIRE went nowhere: the box saw the keys only while it had the focus.
        EXPECT_EQ(page.box->keys, (std::vector<int>{DOWN, DOWN})) << nested;
    }
}

TEST(ContainerFocus, AfterTheFocusWasScrolledOffAKeyOrATapFocusesAnItemInView) {
    // Back at -30 (the box shows at 10..30 of the view, unfocused): UP focuses it and shows
    // the box above it too; a tap on it focuses and presses it, and its release ends the press.
    for (bool nested : {false, true}) {
        for (bool tap : {false, true}) {
            PastTheLastBox page(nested);
            for (int a : {DOWN, DOWN, DOWN, UP, UP}) page.key(a);
            ASSERT_FALSE(page.box->isFocused);
            ASSERT_EQ(page.outer.getScrollYOffset(), -30);
            if (tap) {
                EXPECT_EQ(page.outer.pointerPressed(5, 15), 1);
                EXPECT_TRUE(page.box->isPressed);
                EXPECT_EQ(page.outer.pointerReleased(5, 15), 1);
                EXPECT_FALSE(page.box->isPressed);
            } else {
                EXPECT_EQ(page.key(UP), 1);
            }
            EXPECT_TRUE(page.box->isFocused) << nested << tap;
            EXPECT_EQ(page.outer.getScrollYOffset(), 0) << nested << tap;
        }
    }
}

TEST(ContainerFocus, OwnFocusScriptsRunOncePerChangeAlsoWithAFocusedStyle) {
    // The container that takes a focused style of its own reports its focus change through
    // Item::focus and must not report it a second time.
    for (bool ownFocusedStyle : {false, true}) {
        RecordingEvents events;
        Container outer(u"", false, plainStyle(), -1);
        auto* inner = new Container(u"", false, plainStyle(), -1);
        inner->add(new BoxItem(10, 10, BUTTON));
        outer.add(inner);
        if (ownFocusedStyle) inner->focusedStyle = plainStyle();
        inner->eventListener = &events;
        inner->onFocusAction = u"in()";
        inner->onLoseFocusAction = u"out()";
        outer.layout(100, 100);
        StyleRef restore = inner->focus(plainStyle(), DOWN);
        inner->defocus(restore.get());
        EXPECT_EQ(events.names, (std::vector<std::string>{"in()", "out()"})) << ownFocusedStyle;
    }
}

// A child that counts the show notifications it is given.
struct ShowCounter : BoxItem {
    ShowCounter() : BoxItem(5, 5, PLAIN) {}
    void showNotify() override {
        ++shows;
        BoxItem::showNotify();
    }
    int shows = 0;
};

TEST(ContainerShown, AHiddenContainerIsNotShownAndTellsAChildAddedMeanwhileNothing) {
    // Both families of containers; only the stacking one passes its showing on to the
    // children it holds (the one-line one tells a child when it is added).
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Item>()> make;
        std::function<void(Item&, Item*)> add;
        int showsOfTheEarlierChildWhenShownAgain;
    } cases[] = {
        {"Container", [] { return std::make_unique<Container>(false, plainStyle()); },
         [](Item& c, Item* child) { static_cast<Container&>(c).add(child); }, 1},
        {"InlineContainer", [] { return std::make_unique<InlineContainer>(plainStyle()); },
         [](Item& c, Item* child) { static_cast<InlineContainer&>(c).add(child); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Item> box = c.make();
        box->showNotify();
        box->hideNotify();
        EXPECT_FALSE(box->isShown);
        auto* early = new ShowCounter;
        c.add(*box, early);
        EXPECT_EQ(early->shows, 0);
        box->showNotify();
        EXPECT_TRUE(box->isShown);
        EXPECT_EQ(early->shows, c.showsOfTheEarlierChildWhenShownAgain);
        auto* late = new ShowCounter;
        c.add(*box, late);
        EXPECT_EQ(late->shows, 1);
    }
}

}  // namespace
