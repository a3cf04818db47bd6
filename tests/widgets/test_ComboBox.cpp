// The combo box: the spinner, the multiple box's list screen, the drop-down, what it
// submits and resets to, and the drop-down's scroll pane.
#include <gtest/gtest.h>

#include <memory>

#include "WidgetFixture.h"
#include "ui/Command.h"
#include "ui/DefaultStyles.h"
#include "ui/Form.h"
#include "ui/PaintSurface.h"
#include "ui/ToolkitFixture.h"
#include "widgets/ChoiceGroup.h"
#include "widgets/FilteredChoiceGroup.h"
#include "widgets/ScrollPane.h"

using namespace widgettest;

namespace {

// Returns a plain pointer: a test either wraps it in a unique_ptr or hands it to a form. The
// prompt given here is shown until something is chosen, and label and value are the same text for
// each option.
FilteredChoiceGroup* makeBox(int type, std::initializer_list<const char16_t*> values) {
    auto* box = new FilteredChoiceGroup(u"", u"请选择", type, createComboBoxStyle().get());
    for (const char16_t* v : values)
        box->append(new ChoiceItem(v, nullptr, type, createComboListStyle().get()), v);
    return box;
}

TEST(ComboBox, StartsWithThePromptAndNoValue) {
    std::unique_ptr<FilteredChoiceGroup> box(makeBox(Choice::EXCLUSIVE, {u"a"}));
    EXPECT_EQ(box->getText(), u"请选择");
    EXPECT_EQ(box->getValue(), u"");
    // Position 1 is the only valid one in a box with one option, so 2 and 0 must both leave the
    // prompt and the empty value as they are.
    box->selectPosition(2);  // positions count from 1: out of range
    box->selectPosition(0);
    EXPECT_EQ(box->getValue(), u"");
    box->selectPosition(1);
    EXPECT_EQ(box->getText(), u"a");
    EXPECT_EQ(box->getString(5), u"");
}

TEST(ComboBox, TheSpinnerStepsWithinItsOptions) {
    // Where the spinner starts, the key action it gets and the text it should show afterwards.
    struct Step {
        int start;  // position, 0 for none
        int action;
        const char16_t* shown;
    };
    // The spinner does not wrap: RIGHT at the third option stays on "c" and LEFT at the first
    // stays on "a". From the prompt, RIGHT enters at the first option and LEFT does nothing.
    for (const Step& s : {Step{2, RIGHT, u"c"}, Step{3, RIGHT, u"c"}, Step{1, LEFT, u"a"},
                          Step{2, LEFT, u"a"}, Step{0, LEFT, u"请选择"}, Step{0, RIGHT, u"a"}}) {
        std::unique_ptr<FilteredChoiceGroup> box(makeBox(Choice::EXCLUSIVE, {u"a", u"b", u"c"}));
        box->selectPosition(s.start);
        // The result is 1 even where the spinner cannot move, so LEFT and RIGHT count as used at
        // both ends.
        EXPECT_EQ(box->keyPressed(0, s.action), 1);
        EXPECT_EQ(box->getText(), s.shown) << s.start << " " << s.action;
        EXPECT_EQ(box->keyPressed(VK_RETURN, FIRE), 0);  // FIRE is not the spinner's
    }
}

TEST(ComboBox, ChangeEventsOnlyWhenTheShownTextChanges) {
    std::unique_ptr<FilteredChoiceGroup> box(makeBox(Choice::EXCLUSIVE, {u"a", u"A", u"b"}));
    EventRecorder events;
    box->setEventListener(&events);
    box->setOnChange(u"forward(chg.qdml)");
    // From the prompt to "a" is the first event, "A" raises none, and "b" is the second, which
    // makes two.
    box->selectPosition(1);
    box->selectPosition(2);  // "A" after "a": letter case alone is no change
    box->selectPosition(3);
    EXPECT_EQ(events.events.size(), 2u);
}

TEST(ComboBox, AMultipleBoxShowsAndSubmitsEverySelectedOption) {
    ShownForm f({makeBox(Choice::MULTIPLE, {u"a", u"b", u"c"})});
    auto* box = dynamic_cast<FilteredChoiceGroup*>(f.form->getContent()->get(0));
    // RETURN goes to the focused item, so the box needs the focus before the key can open its
    // list.
    f.form->getContent()->setFocusIndex(0);
    f.key(VK_RETURN);
    Form* list = box->getListForm();
    ASSERT_TRUE(list);
    // A multiple box opens its list as a screen of its own, which replaces the form until a
    // command closes it.
    EXPECT_EQ(f.env.display.getCurrent(), list);
    auto* group = dynamic_cast<ChoiceGroup*>(list->getContent()->get(0));
    ASSERT_TRUE(group);
    group->setSelectedIndex(0, true);
    group->setSelectedIndex(2, true);
    // Back keeps the ticks, so the line shows them as OK does: what is sent is what shows.
    box->commandAction(backCommand(), list);
    EXPECT_EQ(f.env.display.getCurrent(), f.form.get());
    // The line shown and the value sent are built differently: the text ends every choice with
    // ";", while the value puts "," between them.
    EXPECT_EQ(box->getText(), u"a;c;");
    EXPECT_EQ(box->getValue(), u"a,c");
    // No option was added since the first opening, so the same list and group serve again and the
    // pointers taken above can still be used.
    box->openList(&f.env.display);
    group->setSelectedIndex(0, false);
    box->commandAction(okCommand(), list);
    EXPECT_EQ(box->getText(), u"c;");
    EXPECT_EQ(box->getValue(), u"c");
}

TEST(ComboBox, OptionsOutliveEveryListTheyWereShownIn) {
    ShownForm f({makeBox(Choice::MULTIPLE, {u"a", u"b"})});
    auto* box = dynamic_cast<FilteredChoiceGroup*>(f.form->getContent()->get(0));
    box->openList(&f.env.display);
    box->commandAction(okCommand(), box->getListForm());
    // A new option makes the list built before out of date, so the next opening has to build
    // another one around the same option items.
    box->append(new ChoiceItem(u"c", nullptr, Choice::MULTIPLE, nullptr), u"c");
    box->openList(&f.env.display);  // rebuilt: the old list lets go of the options
    // Sends a key through the rebuilt list, so that the options are used there after their first
    // list has gone.
    box->getListForm()->keyPressed(VK_DOWN);
    box->commandAction(okCommand(), box->getListForm());
    f.repaint();
    box->selectPosition(3);
    EXPECT_EQ(box->getValue(), u"c");
    // Being shown in the list must not tie the box to the list's screen: it still reports the form
    // it stands on.
    EXPECT_EQ(box->getScreen(), f.form.get());
    f.form->getContent()->remove(0);  // the box goes with its list still made
}

TEST(ComboBox, SetValueChangesTheTextResetTheSelectionToo) {
    std::unique_ptr<FilteredChoiceGroup> box(makeBox(Choice::EXCLUSIVE, {u"a", u"b"}));
    // Only the line changes. No option is selected by it, so the value to submit stays empty.
    box->setValue(u"shown only");
    EXPECT_EQ(box->getText(), u"shown only");
    EXPECT_EQ(box->getValue(), u"");
    box->selectPosition(2);
    box->rememberInitialValue();
    // Moves the box off the remembered "b", so that the reset has both a text and a selection to
    // put back.
    box->selectPosition(1);
    box->reset();
    EXPECT_EQ(box->getText(), u"b");
    EXPECT_EQ(box->getValue(), u"b");

    std::unique_ptr<FilteredChoiceGroup> multi(makeBox(Choice::MULTIPLE, {u"a", u"b"}));
    // Remembered while nothing is selected, so the reset below has to return to the prompt and to
    // no choice.
    multi->rememberInitialValue();
    multi->selectPosition(1);
    multi->reset();  // the page chose nothing: the user's choice goes with the text
    EXPECT_EQ(multi->getValue(), u"");
    EXPECT_EQ(multi->getText(), u"请选择");
}

TEST(ComboBox, TheDropDownOpensBelowOrAboveAndChoosingClosesIt) {
    for (bool atBottom : {false, true}) {
        std::vector<Item*> items;
        // This box fills 240 of the display's 320, which leaves little room below the combo box
        // and makes the drop-down open upwards.
        if (atBottom) items.push_back(new uitest::BoxItem(100, 240, PLAIN));
        items.push_back(makeBox(Choice::IMPLICIT, {u"day", u"week", u"month"}));
        ShownForm f(items);
        auto* box = dynamic_cast<FilteredChoiceGroup*>(items.back());
        // The combo box is the last item, at index 0 alone or at index 1 below the filler.
        f.form->getContent()->setFocusIndex(int(items.size()) - 1);
        f.key(VK_RETURN);
        // The checks below read painted positions, which the pane has only after it was painted
        // once.
        f.repaint();
        ASSERT_TRUE(box->isDropDownOpen());
        ScrollPane* pane = box->getDropDown();
        ASSERT_TRUE(pane);
        // Opened upwards, the pane must end no lower than the top of the box, so that it does not
        // cover it; the + 1 lets the two edges meet.
        if (atBottom)
            EXPECT_LT(pane->lastPaintY + pane->itemHeight, box->lastPaintY + 1);
        else
            EXPECT_GT(pane->lastPaintY, box->lastPaintY);
        // One step down from "day" leads to "week". RETURN then chooses it and closes the
        // drop-down in one go.
        f.key(VK_DOWN);
        f.key(VK_RETURN);
        EXPECT_FALSE(box->isDropDownOpen());
        EXPECT_EQ(box->getValue(), u"week");
    }
}

// A pane around a child 200 high, tried at different heights. The pane points to the child and is
// declared after it, so it is destroyed first.
class ScrollPaneTest : public ::testing::Test {
  protected:
    ScrollPaneTest() {
        // Two boxes of 100 each add up to childHeight.
        child.add(new uitest::BoxItem(50, childHeight / 2, PLAIN));
        child.add(new uitest::BoxItem(50, childHeight / 2, PLAIN));
    }
    // Laid out and painted 100 high in a width of 100.
    void show(int height) {
        // The height has to be set before the layout, which uses it to decide whether a bar is
        // needed. The surface is 260 high so that the tallest pane, 250, fits on it.
        pane.setHeight(height);
        pane.layout(100, 100);
        uitest::PaintSurface s(120, 260);
        pane.paint(0, 0, 0, 100, &s.g, true);
    }
    static constexpr int childHeight = 200;
    uitest::ToolkitEnv env;
    Container child{false, uitest::plainStyle()};
    ScrollPane pane{10, &child, uitest::plainStyle()};
};

TEST_F(ScrollPaneTest, AChildNoTallerThanThePaneHasNoBar) {
    // The pane may be 250 high but the child needs only 200, so the pane shrinks to the child and
    // keeps no column for a bar.
    show(250);
    EXPECT_FALSE(pane.hasBar);
    EXPECT_EQ(pane.contentWidth, 50);
    EXPECT_EQ(pane.contentHeight, childHeight);
}

TEST_F(ScrollPaneTest, TheThumbIsTheVisiblePartOfTheTrack) {
    show(100);
    ASSERT_TRUE(pane.hasBar);
    // The child's 50 and the bar's 10, the first argument given to the pane.
    EXPECT_EQ(pane.contentWidth, 50 + 10);
    // 100 of 200 rows are visible, so the thumb takes half the track. The product comes first
    // because 100 / 200 would be 0 in whole numbers.
    EXPECT_EQ(pane.thumbHeight, pane.trackLength * 100 / childHeight);
}

TEST_F(ScrollPaneTest, TapsBesideTheThumbPageAndDragsFollowTheThumb) {
    show(100);
    // The bar takes the last 10 pixels of the width, so this is its middle.
    const int barX = pane.contentWidth - 5;
    // With the child at its top, the thumb starts right below the upper arrow box.
    const int thumbTop = pane.arrowBoxHeight;
    pane.pointerPressed(barX, thumbTop - 2);  // above the thumb at the top: no change
    pane.pointerReleased(barX, thumbTop - 2);
    EXPECT_EQ(child.getScrollYOffset(), 0);
    // A tap just below the thumb moves the child 30 pixels up, which is an offset of -30.
    pane.pointerPressed(barX, thumbTop + pane.thumbHeight + 2);
    pane.pointerReleased(barX, thumbTop + pane.thumbHeight + 2);
    EXPECT_EQ(child.getScrollYOffset(), -30);
    // Painted again because the place to grab is worked out from thumbTop, which has to match the
    // new offset.
    show(100);  // the thumb follows the offset
    // thumbTop counts from the start of the track, so the arrow box is added; one pixel more lands
    // inside the thumb.
    const int grab = pane.arrowBoxHeight + pane.thumbTop + 1;
    pane.pointerPressed(barX, grab);
    ASSERT_TRUE(pane.dragging);
    pane.pointerDragged(barX, grab + 1);
    // One pixel on the track stands for childHeight / trackLength pixels of the child, in whole
    // numbers, added to the offset held when the thumb was grabbed.
    EXPECT_EQ(child.getScrollYOffset(), -30 - childHeight / pane.trackLength);
    pane.pointerDragged(barX, 99);  // never past the end
    // The furthest offset is 100 - 200 = -100, where the last rows of the child stand at the
    // bottom of the pane.
    EXPECT_EQ(child.getScrollYOffset(), 100 - childHeight);
    pane.pointerReleased(barX, grab);
    EXPECT_FALSE(pane.dragging);
}

}  // namespace
