// The two choice groups (a column and one line) as form fields and as lists: values by
// option, selection semantics of each, keys, commands and reset.
#include <gtest/gtest.h>

#include <memory>

#include "WidgetFixture.h"
#include "ui/Command.h"
#include "ui/DefaultStyles.h"
#include "widgets/ChoiceGroup.h"
#include "widgets/InLineChoiceGroup.h"

using namespace widgettest;

namespace {

// Builds a group whose options use the same text as label and as submitted value. The item and its
// value are appended in pairs, so that both lists keep the same order. Nothing is selected at the
// start.
template <class Group>
std::unique_ptr<Group> makeGroup(int type, std::initializer_list<const char16_t*> values) {
    auto g = std::make_unique<Group>(u"", type, createChoiceGroupStyle().get());
    for (const char16_t* v : values) {
        g->appendItem(new ChoiceItem(v, nullptr, type, createChoiceItemStyle(0).get()));
        g->appendValue(v);
    }
    return g;
}

// One row of the table below: the kind of group, its selection type, the value set and the value
// read back. The options are "a", "B" and "c" throughout.
struct RoundTrip {
    bool inlineGroup;
    int type;
    const char16_t* set;
    const char16_t* expected;  // getValue afterwards
};

class ValueRoundTrips : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(ValueRoundTrips, SetValueSelectsWhatGetValueGives) {
    const RoundTrip& c = GetParam();
    // Both kinds of group are handled through their common base, so the same set and get calls
    // serve every row.
    std::unique_ptr<Inputable> g;
    if (c.inlineGroup)
        g = makeGroup<InLineChoiceGroup>(c.type, {u"a", u"B", u"c"});
    else
        g = makeGroup<ChoiceGroup>(c.type, {u"a", u"B", u"c"});
    g->setValue(c.set);
    // Compared as UTF-8, so that a failure prints readable text.
    EXPECT_EQ(plat::toUtf8(g->getValue()), plat::toUtf8(c.expected));
}

// A value selects by option, and the options' own spelling and order come back. So "b" reads as
// "B", and "c,x,A" reads as "a,c": "x" matches nothing and is dropped, and "a" comes first because
// its option does.
INSTANTIATE_TEST_SUITE_P(
    Choice, ValueRoundTrips,
    ::testing::Values(RoundTrip{false, Choice::EXCLUSIVE, u"b", u"B"},  // case is ignored
                      RoundTrip{false, Choice::EXCLUSIVE, u"x", u""},
                      RoundTrip{false, Choice::EXCLUSIVE, u"", u""},
                      RoundTrip{false, Choice::MULTIPLE, u"a,c", u"a,c"},
                      RoundTrip{false, Choice::MULTIPLE, u"c,x,A", u"a,c"},
                      RoundTrip{false, Choice::IMPLICIT, u"c", u"c"},
                      RoundTrip{true, Choice::EXCLUSIVE, u"B", u"B"},
                      // The one-line group ends each value with "," (what servers read).
                      RoundTrip{true, Choice::MULTIPLE, u"a,c", u"a,c,"},
                      RoundTrip{true, Choice::MULTIPLE, u"", u""}));

TEST(ChoiceGroup, ExclusiveSelectionMovesAndClears) {
    auto g = makeGroup<ChoiceGroup>(Choice::EXCLUSIVE, {u"a", u"b", u"c"});
    // An index of -1 stands for no selection, and the value is then empty.
    EXPECT_EQ(g->getSelectedIndex(), -1);
    EXPECT_EQ(g->getValue(), u"");
    g->setValue(u"b");
    g->setValue(u"nothing");  // no match: the old selection stays
    EXPECT_EQ(g->getSelectedIndex(), 1);
    g->setSelectedIndex(1, false);  // deselecting the selected option clears the choice
    EXPECT_EQ(g->getSelectedIndex(), -1);
    g->setSelectedIndex(2, false);  // another option is selected whatever the flag says
    EXPECT_EQ(g->getSelectedIndex(), 2);
    auto* selectedOption = new ChoiceItem(u"d", nullptr, Choice::EXCLUSIVE, nullptr);
    // The option is marked before it joins the group, so the group has to notice this while
    // appending. It becomes index 3, and option 2 loses the selection because an exclusive group
    // holds only one.
    selectedOption->setSelected(true);
    g->appendItem(selectedOption);  // arriving selected, it takes the selection
    EXPECT_EQ(g->getSelectedIndex(), 3);
    EXPECT_FALSE(g->isSelected(2));
}

TEST(InLineChoiceGroup, ExclusiveSelectionIsNeverDeselectedAndRaisesNoRepeatEvent) {
    auto g = makeGroup<InLineChoiceGroup>(Choice::EXCLUSIVE, {u"a", u"b"});
    EventRecorder events;
    g->eventListener = &events;
    g->onChange = u"changed()";
    // Of the three calls only this one changes the selection, so one event is expected in all.
    g->setSelectedIndex(0, true);
    g->setSelectedIndex(0, true);   // already selected: no event
    g->setSelectedIndex(0, false);  // kept selected, no event
    EXPECT_EQ(g->getSelectedIndex(), 0);
    EXPECT_EQ(events.events.size(), 1u);
    EXPECT_EQ(g->size(), 2);  // the number of options
}

// The column group differs from the one-line group here: selecting the same option twice raises
// two events. The event's name is the onChange text.
TEST(ChoiceGroup, TheChangeEventGoesOutOnEverySelection) {
    auto g = makeGroup<ChoiceGroup>(Choice::EXCLUSIVE, {u"a", u"b"});
    EventRecorder events;
    g->eventListener = &events;
    g->onChange = u"forward(x.qdml)";
    g->setSelectedIndex(1, true);
    g->setSelectedIndex(1, true);
    ASSERT_EQ(events.events.size(), 2u);
    EXPECT_EQ(events.events[0].name, "forward(x.qdml)");
}

// Values belong to their options, whichever group holds them, also after deletes and
// inserts; indexes outside the list read as nothing.
template <class Group>
void valuesStayWithTheirOptions() {
    auto g = makeGroup<Group>(Choice::EXCLUSIVE, {u"a", u"b", u"c"});
    g->setValue(u"c");
    // Removing "a" moves "c" from index 2 to index 1. The selection has to move with it, or it
    // would point past the end of the two options left.
    g->deleteOption(0);
    EXPECT_EQ(g->size(), 2);
    EXPECT_EQ(g->getValue(), u"c");
    EXPECT_EQ(g->getSelectedIndex(), 1);
    // "new" comes without a value and pushes "b" and "c" to 1 and 2. The list of values has to
    // shift as well, or setValue below would select the wrong option for "b".
    g->insert(0, u"new", nullptr);
    EXPECT_EQ(g->getValue(), u"c");
    EXPECT_EQ(g->getString(0), u"new");
    EXPECT_EQ(g->getSelectedIndex(), 2);  // the selection moved along with "c"
    g->setValue(u"b");
    EXPECT_EQ(g->getSelectedIndex(), 1);  // "new", "b", "c"
    EXPECT_FALSE(g->isSelected(2));
    // -1 lies before the list and 3 is the first index after its three options, so both edges are
    // covered.
    EXPECT_EQ(g->getString(-1), u"");
    EXPECT_EQ(g->getString(3), u"");
    EXPECT_FALSE(g->isSelected(7));
    EXPECT_EQ(g->getImage(9), nullptr);
    g->deleteOption(5);  // out of range: nothing
    EXPECT_EQ(g->size(), 3);
}

TEST(ChoiceGroup, ValuesStayWithTheirOptions) {
    valuesStayWithTheirOptions<ChoiceGroup>();
}
TEST(InLineChoiceGroup, ValuesStayWithTheirOptions) {
    valuesStayWithTheirOptions<InLineChoiceGroup>();
}

TEST(ChoiceGroup, ResetReturnsToThePagesValue) {
    for (int type : {Choice::EXCLUSIVE, Choice::MULTIPLE}) {
        auto g = makeGroup<ChoiceGroup>(type, {u"a", u"b", u"c"});
        g->setValue(u"b");
        // Stores the value the group has now as the one to go back to. A reset uses it but does
        // not clear it, as the last check of the loop shows.
        g->rememberInitialValue();
        // The multiple group gets two other ticks, so the reset has to remove both as well as
        // restore "b"; the exclusive group just moves to "c".
        g->setValue(type == Choice::MULTIPLE ? u"a,c" : u"c");
        EXPECT_NE(g->getValue(), u"b");
        g->reset();
        EXPECT_EQ(g->getValue(), u"b") << type;
        EXPECT_EQ(g->getInitialValue(), u"b");
    }
    auto fresh = makeGroup<InLineChoiceGroup>(Choice::EXCLUSIVE, {u"a"});
    fresh->setValue(u"a");
    // rememberInitialValue was not called for this group, so the reset goes back to an empty
    // choice although "a" was selected.
    fresh->reset();  // no page value: nothing selected
    EXPECT_EQ(fresh->getValue(), u"");
}

TEST(ChoiceGroup, DigitKeysSelectTheirOptionAndFiveIsNoFire) {
    // The groups are released from their unique_ptr because they go into the form as plain
    // pointers.
    auto* two = makeGroup<ChoiceGroup>(Choice::EXCLUSIVE, {u"a", u"b"}).release();
    auto* three = makeGroup<ChoiceGroup>(Choice::EXCLUSIVE, {u"a", u"b", u"c"}).release();
    ShownForm f({two, three});
    // Digits count options from 1. A group of two has no third option and returns 0, leaving the
    // key unused; the group of three selects index 2, which is "c".
    EXPECT_EQ(two->keyPressed('3', NONE), 0);
    EXPECT_EQ(three->keyPressed('3', NONE), 1);
    EXPECT_EQ(three->getValue(), u"c");
    three->keyReleased('3', NONE);
    // Puts the focus back on the first option, so that the FIRE below has a target other than the
    // selected "c".
    three->focusChild(0, three->get(0), 0);
    // The digit 5 carries the FIRE action as well, so the group has to tell it from RETURN by the
    // key code. It must not even mark the option as pressed.
    three->keyPressed(KEY_NUM5, FIRE);
    EXPECT_FALSE(three->get(0)->isPressed);
    three->keyPressed(VK_RETURN, FIRE);
    EXPECT_TRUE(three->get(0)->isPressed);
    // The press only marks the option; after the release the selection has moved from "c" to "a".
    three->keyReleased(VK_RETURN, FIRE);
    EXPECT_EQ(three->getValue(), u"a");
}

TEST(ChoiceGroup, FireTogglesAnOptionOfAMultipleGroup) {
    auto* g = makeGroup<ChoiceGroup>(Choice::MULTIPLE, {u"a", u"b"}).release();
    ShownForm f({g});
    // The keys go through the form to the focused option, so the second one is focused first.
    g->focusChild(1, g->get(1), 0);
    f.key(VK_RETURN);
    EXPECT_EQ(g->getValue(), u"b");
    // The same key takes the tick away again, which an exclusive group would not need.
    f.key(VK_RETURN);
    EXPECT_EQ(g->getValue(), u"");
}

TEST(ChoiceGroup, CommandsOfEachKind) {
    auto multiple = makeGroup<ChoiceGroup>(Choice::MULTIPLE, {u"a", u"b"});
    // The order counts too: marking all comes before unmarking all.
    EXPECT_EQ(multiple->getCommands(),
              (std::vector<Command*>{markAllCommand(), unmarkAllCommand()}));
    // 1 tells the caller that the group has dealt with the command itself.
    EXPECT_EQ(multiple->handleCommand(markAllCommand()), 1);
    EXPECT_EQ(multiple->getValue(), u"a,b");
    multiple->handleCommand(unmarkAllCommand());
    EXPECT_EQ(multiple->getValue(), u"");

    auto exclusive = makeGroup<ChoiceGroup>(Choice::EXCLUSIVE, {u"a"});
    // After its style is applied an exclusive group offers the select command and no other.
    exclusive->applyStyle(createChoiceGroupStyle().get(), false);
    EXPECT_EQ(exclusive->getCommands(), (std::vector<Command*>{choiceSelectCommand()}));
    auto inlineGroup = makeGroup<InLineChoiceGroup>(Choice::MULTIPLE, {u"a"});
    // The one-line group offers no commands, even as a multiple group, where the column has two.
    inlineGroup->applyStyle(createChoiceGroupStyle().get());
    EXPECT_TRUE(inlineGroup->getCommands().empty());
}

}  // namespace
