// The item base class: size from label and content, keys and stylus as FIRE, commands,
// focus events, the focus search, visibility and lookup.
#include <gtest/gtest.h>

#include "ToolkitFixture.h"
#include "support/FixedFont.h"
#include "ui/Border.h"
#include "ui/Command.h"
#include "ui/Container.h"
#include "ui/StringItem.h"

using namespace uitest;

namespace {

// A style with a fixed-width font: labels measure 6 pixels per Latin character, 14 high.
Style* fixedFontStyle(int layout = 0) {
    Style* s = plainStyle();
    s->font = std::make_shared<FixedFont>(6, 12, 14);
    s->layout = layout;
    return s;
}

// Needs an item that has a label and has been laid out; before that the label's height is not yet
// measured.
int labelHeight(Item& item) {
    return item.getLabelItem()->itemHeight;
}

// With a 0 x 0 box the label alone gives the item its size, and the background area stays empty
// instead of growing to the label.
TEST(ItemLayout, AnItemWithoutContentTakesItsLabelSizeAndPaintsNoBackground) {
    BoxItem item(0, 0, PLAIN, fixedFontStyle());
    item.setLabel(u"abcd");
    item.layout(200, 200);
    EXPECT_EQ(item.itemWidth, item.getLabelItem()->itemWidth);
    EXPECT_EQ(item.itemHeight, labelHeight(item));
    EXPECT_EQ(item.backgroundWidth, 0);
    EXPECT_EQ(item.backgroundHeight, 0);
}

// The label is 5 * 6 = 30 wide. Beside a 50 wide box that makes 80 and fits into 200; beside a 190
// wide box it would need 220, so the label goes above. The two newline flags force it above even
// though there is room.
TEST(ItemLayout, LabelStandsBesideUnlessTooWideOrANewLineFlagSaysOtherwise) {
    struct Case {
        const char* name;
        int boxWidth, lineWidth, itemLayout, labelLayout;
        bool beside;
    } cases[] = {
        {"fits", 50, 200, 0, 0, true},
        {"too wide for the line", 190, 200, 0, 0, false},
        {"item starts a new line", 50, 200, LAYOUT_NEWLINE_BEFORE, 0, false},
        {"label ends its line", 50, 200, 0, LAYOUT_NEWLINE_AFTER, false},
    };
    for (const Case& c : cases) {
        BoxItem item(c.boxWidth, 10, PLAIN, fixedFontStyle(c.itemLayout));
        item.setLabel(u"label");
        // The flag is set on the label and in its style alike, so the case holds whichever of the
        // two layout goes by.
        item.getLabelItem()->layoutFlags = c.labelLayout;
        item.getLabelItem()->style->layout = c.labelLayout;
        item.layout(c.lineWidth, c.lineWidth);
        EXPECT_EQ(item.labelBeside, c.beside) << c.name;
        int lw = item.getLabelItem()->itemWidth, lh = labelHeight(item);
        // Beside, the widths add up without a gap and the content starts where the label ends.
        // Above, the heights add up and the content starts below the label.
        if (c.beside) {
            EXPECT_EQ(item.itemWidth, c.boxWidth + lw) << c.name;
            EXPECT_EQ(item.contentX, lw) << c.name;
        } else {
            EXPECT_EQ(item.itemHeight, 10 + lh) << c.name;
            EXPECT_EQ(item.contentY, lh) << c.name;
        }
    }
}

// A 300 wide box is cut to the 120 of the line, and a 20 wide one grows to 120 with LAYOUT_EXPAND
// but stays 20 without it.
TEST(ItemLayout, ExpandFillsTheLineAndNothingIsWiderThanIt) {
    Style* expand = plainStyle();
    expand->layout = LAYOUT_EXPAND;
    BoxItem wide(300, 10, PLAIN), expanding(20, 10, PLAIN, expand);
    EXPECT_EQ(wide.getItemWidth(120, 120), 120);
    EXPECT_EQ(expanding.getItemWidth(120, 120), 120);
    BoxItem small(20, 10, PLAIN);
    EXPECT_EQ(small.getItemWidth(120, 120), 20);
}

// All eight margins and paddings differ, so a swapped side shows up in the sums. The border is 2
// thick and counts on both sides: the item is 28 wide and 36 high, with the content at 8, 12.
TEST(ItemLayout, MarginsPaddingsAndBorderAddUpAroundTheContent) {
    Style* s = plainStyle();
    s->marginLeft = 1, s->marginRight = 2, s->marginTop = 3, s->marginBottom = 4;
    s->paddingLeft = 5, s->paddingRight = 6, s->paddingTop = 7, s->paddingBottom = 8;
    s->border = std::make_shared<LineBorder>(0, 2);
    BoxItem item(10, 10, PLAIN, s);
    item.setStyle(s);
    // Zero keeps a minimum height out of the sum checked below.
    item.minHeight = 0;
    item.layout(200, 200);
    EXPECT_EQ(item.itemWidth, 10 + 1 + 2 + 5 + 6 + 4);
    EXPECT_EQ(item.itemHeight, 10 + 3 + 4 + 7 + 8 + 4);
    EXPECT_EQ(item.contentX, 1 + 2 + 5);
    EXPECT_EQ(item.contentY, 3 + 2 + 7);
    // The background leaves out the margins but covers border and padding: 28 - 3 = 25 wide and 36
    // - 7 = 29 high.
    EXPECT_EQ(item.backgroundWidth, item.itemWidth - 3);
    EXPECT_EQ(item.backgroundHeight, item.itemHeight - 7);
}

TEST(ItemKeys, FireFromKeysAndStylusPressesButTheFiveKeyNeverDoes) {
    BoxItem item(20, 10, BUTTON);
    item.layout(100, 100);
    item.keyPressed(KEY_NUM5, FIRE);
    EXPECT_FALSE(item.isPressed);
    // The qualified call runs the base class handling directly, past any override in BoxItem.
    item.Item::keyPressed(0x0D, FIRE);
    EXPECT_TRUE(item.isPressed);
    // The release of the five key is ignored as well: it returns 0 and leaves the press made by
    // the other key standing.
    EXPECT_EQ(item.keyReleased(KEY_NUM5, FIRE), 0);
    EXPECT_TRUE(item.isPressed);
    EXPECT_EQ(item.keyReleased(0x0D, FIRE), 1);
    EXPECT_FALSE(item.isPressed);

    // The stylus: inside the item area only (x >= 0, 0 <= y <= height).
    item.pointerPressed(-1, 5);
    item.pointerPressed(5, item.itemHeight + 1);
    EXPECT_FALSE(item.isPressed);
    // The lower edge belongs to the item: y equal to the height presses, while one pixel more did
    // not.
    item.pointerPressed(0, item.itemHeight);
    EXPECT_TRUE(item.isPressed);
    // The stylus press reached the item as a FIRE key, so both ways in share one handling.
    EXPECT_EQ(item.keys.back(), FIRE);
    EXPECT_EQ(item.pointerReleased(3, 3), 1);
    EXPECT_FALSE(item.isPressed);
}

// Keeps the commands in the order they arrive. It stores bare pointers, so the commands must live
// as long as the list is read.
class RecordingItemCommands : public ItemCommandListener {
  public:
    void commandAction(Command* c, Item*) override { got.push_back(c); }
    std::vector<Command*> got;
};

// The second add of the same pointer is dropped. Having a command turns a PLAIN item into a
// HYPERLINK, which lets it take the focus.
TEST(ItemCommands, AddingTwiceKeepsOneAndMakesAPlainItemFocusable) {
    Command ok(u"ok", Command::OK, 2);
    BoxItem item(10, 10, PLAIN);
    item.addCommand(&ok);
    item.addCommand(&ok);
    EXPECT_EQ(item.getCommands().size(), 1u);
    EXPECT_EQ(item.appearanceMode, HYPERLINK);
}

TEST(ItemCommands, ReleaseFiresTheDefaultCommandAndKeyMinus8TheBestCancel) {
    Command def(u"go", Command::ITEM, 3), c3(u"c3", Command::CANCEL, 3),
        c1(u"c1", Command::CANCEL, 1), c1b(u"c1b", Command::CANCEL, 1);
    RecordingItemCommands listener;
    BoxItem item(10, 10, BUTTON);
    item.setItemCommandListener(&listener);
    item.defaultCommand = &def;
    // The press comes first because the command fires on the release of a pressed item. The
    // default command is set directly and is not in the item's command list at this point.
    item.Item::keyPressed(0x0D, FIRE);
    EXPECT_EQ(item.keyReleased(0x0D, FIRE), 1);
    ASSERT_EQ(listener.got.size(), 1u);
    EXPECT_EQ(listener.got[0], &def);
    for (Command* c : {&c3, &c1, &c1b}) item.addCommand(c);
    // The cancel command reaches the listener although the call returns 0, so the return value
    // does not tell whether a command ran. Priorities are 3, 1 and 1; c1 wins over c1b because it
    // was added earlier.
    EXPECT_EQ(item.keyReleased(KEY_CANCEL, NONE), 0);
    ASSERT_EQ(listener.got.size(), 2u);
    EXPECT_EQ(listener.got[1], &c1);  // the lowest priority value, the first of equals
}

TEST(ItemCommands, RemovingACommandWithoutIdRemovesOnlyThatCommand) {
    // Every command starts with id -1; removal by id alone would take them all.
    Command a(u"a", Command::ITEM, 3), b(u"b", Command::ITEM, 3);
    BoxItem item(10, 10, PLAIN);
    item.addCommand(&a);
    item.addCommand(&b);
    // Both commands still have id -1, which counts as no id, so the pointer decides and b must
    // stay.
    item.removeCommand(&a);
    ASSERT_EQ(item.getCommands().size(), 1u);
    EXPECT_EQ(item.getCommands()[0], &b);
    // Commands with an id go by id.
    Command c(u"c", Command::ITEM, 3), sameId(u"c2", Command::ITEM, 3);
    c.id = sameId.id = 7;
    item.addCommand(&c);
    // sameId was never added, but it shares id 7 with c, so c is the one removed and b is left as
    // the single command.
    item.removeCommand(&sameId);
    EXPECT_EQ(item.getCommands().size(), 1u);
}

TEST(ItemFocus, FocusAndLoseFocusScriptsRunOncePerChange) {
    RecordingEvents events;
    BoxItem item(10, 10, BUTTON);
    item.eventListener = &events;
    item.onFocusAction = u"f()";
    item.onLoseFocusAction = u"l()";
    // focus hands back the style worn before, and defocus takes it to put it back. The caller has
    // to keep it in between.
    StyleRef restore = item.focus(plainStyle(), DOWN);
    item.defocus(restore.get());
    // Comparing the whole list checks the order and also that neither script ran twice.
    EXPECT_EQ(events.names, (std::vector<std::string>{"f()", "l()"}));
    EXPECT_FALSE(item.isFocused);
}

TEST(ItemFocus, FocusReturnsThePreviousStyleOrTheDefault) {
    Style* own = plainStyle();
    Style* focused = plainStyle();
    BoxItem styled(10, 10, BUTTON, own), bare(10, 10, BUTTON);
    EXPECT_EQ(styled.focus(focused, 0), own);
    EXPECT_EQ(styled.style, focused);
    // An item made without a style still gives back a non-null one, so the caller has something to
    // hand to defocus.
    EXPECT_NE(bare.focus(focused, 0), nullptr);  // the default item style
}

TEST(ItemLookup, FindByIdIgnoresCaseAndVisibilityStyleNeverHides) {
    BoxItem item(10, 10, PLAIN);
    item.id = u"abc";
    EXPECT_EQ(item.findById(u"ABC"), &item);
    EXPECT_EQ(item.findById(u"abd"), nullptr);
    Style* visible = plainStyle();
    // The value 0 looks like a request to hide, yet applying the style shows the hidden item.
    // Applying it again must leave the item visible rather than toggle it.
    visible->setProperty(StylePropertyId::MakeVisible, StyleBoxedInt{0});
    item.setVisible(false);
    item.setStyle(visible);
    EXPECT_TRUE(item.isVisible());
    item.setStyle(visible);
    EXPECT_TRUE(item.isVisible());
}

TEST(ItemVisibility, HiddenItemsTakeNoRoomAndGetTheirModeBack) {
    BoxItem item(10, 10, BUTTON);
    item.layout(100, 100);
    // Hiding turns the mode to PLAIN so the item takes no focus, and the former mode is remembered
    // for when it is shown again.
    item.setVisible(false);
    EXPECT_EQ(item.appearanceMode, PLAIN);
    item.layout(100, 100);
    EXPECT_EQ(item.itemHeight, 0);
    item.setVisible(true);
    EXPECT_EQ(item.appearanceMode, BUTTON);
    // The last layout ran while the item was hidden and gave height 0, so the height is asked for
    // with line widths here instead of being read from the field.
    EXPECT_EQ(item.getItemHeight(100, 100), 10);
}

// The list has takers at 0 and 3, a PLAIN item at 1, null at 2 and a hidden item at 4. Each case
// gives a start index, which is itself not the first candidate, a direction and the test an item
// must pass; -1 means none was found.
TEST(ItemFocusSearch, StepsFromAnIndexToTheNextTakerAndWrapsOnceWhenAsked) {
    BoxItem a(5, 5), plain(5, 5, PLAIN), b(5, 5), hidden(5, 5);
    // The flag is set directly because setVisible(false) would also make the mode PLAIN, and then
    // the isInteractiveItem case could not stop at index 4.
    hidden.isHidden = true;  // not PLAIN, but not visible either
    std::vector<Item*> items{&a, &plain, nullptr, &b, &hidden};
    const std::vector<Item*> none;
    struct Case {
        const std::vector<Item*>* list;
        int from;
        bool forward, wrap;
        bool (*takes)(const Item*);
        int want;
    };
    const Case cases[] = {
        {&items, -1, true, false, takesFocus, 0},        // from outside: the first child
        {&items, 5, false, false, takesFocus, 3},        // from past the end: the last taker
        {&items, 0, true, false, takesFocus, 3},         // PLAIN and null are stepped over
        {&items, 3, true, false, takesFocus, -1},        // no wrap: the end stops the search
        {&items, 3, true, true, takesFocus, 0},          // wrap: on from the other end
        {&items, 0, false, true, takesFocus, 3},         // and backwards
        {&items, 3, true, false, isInteractiveItem, 4},  // visibility not looked at
        {&items, -7, true, false, takesFocus, -1},       // far outside without wrap: none
        {&items, -7, true, true, takesFocus, 0},         // far outside with wrap: the first
        {&none, -1, true, true, takesFocus, -1},         // an empty list, even with wrap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << (c.forward ? " fwd" : " back")
                                        << (c.wrap ? " wrap" : ""));
        EXPECT_EQ(nextFocusIndex(*c.list, c.from, c.forward, c.wrap, c.takes), c.want);
    }
    // Nothing takes the focus: the wrapped search goes round once and ends.
    std::vector<Item*> plainOnly{&plain, nullptr, &plain};
    // Starting in the middle at 1, the search has to pass both ends of the list and still stop, in
    // either direction.
    EXPECT_EQ(nextFocusIndex(plainOnly, 1, true, true, takesFocus), -1);
    EXPECT_EQ(nextFocusIndex(plainOnly, 1, false, true, takesFocus), -1);
}

TEST(LiveCounts, ItemsAndCommandsCountFromTheirMakingToTheirDeletion) {
    // Other items and commands may already be alive, so the test compares against these starting
    // counts and not against zero.
    const size_t items = Item::liveCount(), commands = Command::liveCount();
    {
        Container box(false, plainStyle());
        box.add(new StringItem(u"", u"一", plainStyle()));
        auto* labelled = new StringItem(u"", u"二", plainStyle());
        labelled->setLabel(u"标签");  // the label is an item of its own
        box.add(labelled);
        // The container, two string items and the label make 4; the empty label texts given to the
        // constructors add no items.
        EXPECT_EQ(Item::liveCount(), items + 4);
        box.remove(0);
        // remove deletes the child at once, not when the container goes.
        EXPECT_EQ(Item::liveCount(), items + 3);

        Command refresh(u"刷新", Command::SCREEN, 1);
        // A copy is a command of its own and must be counted too, or its later deletion would
        // bring the count below the start.
        Command copy = refresh;
        EXPECT_EQ(Command::liveCount(), commands + 2);
    }
    // Leaving the block destroys the container, which takes the labelled item and its label with
    // it.
    EXPECT_EQ(Item::liveCount(), items);
    EXPECT_EQ(Command::liveCount(), commands);
}

}  // namespace
