/*
 * Selection rules of the one-line choice group. Commands for the focused option and direct calls
 * both end in setSelectedIndex, which updates the options, reports the change and drops the
 * layout.
 */
#include "widgets/InLineChoiceGroup.h"

#include "ui/Command.h"

InLineChoiceGroup::InLineChoiceGroup(const plat::WString& label, int type, Style* style)
    : ChoiceContainer<InlineContainer>(type, false, label, 0, style) {}

void InLineChoiceGroup::applyStyle(Style* s) {
    Item::setStyle(s);
    setItemCommandListener(this);
}

int InLineChoiceGroup::append(const plat::WString& text, ImagePtr image) {
    return appendItem(new ChoiceItem(text, std::move(image), choiceType, nullptr));
}

void InLineChoiceGroup::setSelectedIndex(int index, bool selected) {
    ChoiceItem* option = getItem(index);
    if (!option) return;
    if (isMultiple) {
        option->setSelected(selected);
    } else {
        if (!selected || index == selectedIndex) return;
        // The old option is cleared before the new one is set, so two are never marked together;
        // it may be null when nothing was selected.
        if (ChoiceItem* old = getItem(selectedIndex)) old->setSelected(false);
        option->setSelected(true);
        selectedIndex = index;
        if (isFocused && isLayoutValid) focusChild(index, option, 0);
    }
    fireChange(true);
    if (isLayoutValid) isLayoutValid = false;
}

int InLineChoiceGroup::handleOwnCommand(Command* command) {
    const bool mark = command == choiceSelectCommand() || command == inlineMarkCommand();
    if (!focusedItem || (!mark && command != inlineUnmarkCommand())) return 0;
    setSelectedIndex(focusedIndex, mark);
    if (choiceType != IMPLICIT) notifyStateChanged();
    // With selectsFocused set, a mark returns 0, the same as a foreign command, although the
    // selection is already made.
    return mark && selectsFocused ? 0 : 1;
}
