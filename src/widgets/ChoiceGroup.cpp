// ChoiceGroup: construction, selection and commands. What both choice groups share (the
// options and values, keys and stylus) is in ChoiceContainer.cpp.
#include "widgets/ChoiceGroup.h"

#include "ui/Command.h"
#include "ui/DefaultStyles.h"

ChoiceGroup::ChoiceGroup(const plat::WString& label, int type, Style* style)
    : ChoiceGroup(label, type, {}, style, false) {}

ChoiceGroup::ChoiceGroup(const plat::WString& label, int type,
                         const std::vector<ChoiceItem*>& options, Style* style, bool followFocus)
    : ChoiceContainer<Container>(type, true, label, false, style, -1) {
    // followFocus has no effect on the other types. Both flags are set before the options are
    // added.
    if (choiceType == IMPLICIT && followFocus) {
        selectsFocused = true;
        autoFocus = true;
    }
    for (ChoiceItem* option : options) appendItem(option);
    if (isMultiple) {
        addCommand(markAllCommand());
        addCommand(unmarkAllCommand());
    }
}

void ChoiceGroup::applyStyle(Style* s, bool ignoreBackground) {
    Container::applyStyle(s, ignoreBackground);
    if (choiceType == EXCLUSIVE && !containerView) addCommand(choiceSelectCommand());
    // Makes commands reported for the group come back through commandAction.
    setItemCommandListener(this);
}

// An empty group yields an empty vector, which setSelectedFlags ignores.
void ChoiceGroup::selectAll(bool flag) {
    setSelectedFlags(std::vector<int>(size_t(size()), flag ? 1 : 0));
}

// Returns the new index; the option gets no submitted value, so valueAt stays empty until one is
// added.
int ChoiceGroup::append(const plat::WString& text, ImagePtr image) {
    const StyleRef s = createChoiceItemStyle(0);
    return appendItem(new ChoiceItem(text, std::move(image), choiceType, s.get()), s.get());
}

void ChoiceGroup::setSelectedIndex(int index, bool selected) {
    ChoiceItem* option = getItem(index);
    if (!option) return;
    if (isMultiple) {
        option->setSelected(selected);
    } else if (index == selectedIndex) {
        option->setSelected(selected);
        if (!selected) selectedIndex = -1;
    } else {
        // The old option is cleared before selectedIndex moves, since afterwards it could no
        // longer be found: going from 1 to 3 clears option 1, then marks option 3.
        if (ChoiceItem* old = getItem(selectedIndex)) old->setSelected(false);
        option->setSelected(true);
        selectedIndex = index;
        if (isFocused) {
            if (isLayoutValid) {
                focusChild(index, option, 0);
            } else {
                // Without a valid layout the focus is not moved now; the target is left in
                // autoFocus and autoFocusIndex.
                autoFocus = true;
                autoFocusIndex = index;
            }
        }
    }
    fireChange(true);
    if (isLayoutValid) requestInit();
}

int ChoiceGroup::handleOwnCommand(Command* command) {
    if (command == choiceSelectCommand() || command == markCommand()) {
        // Select, mark and unmark act on the focused option, so without one the command is left
        // unhandled.
        if (!focusedItem) return 0;
        setSelectedIndex(focusedIndex, true);
        if (choiceType != IMPLICIT) notifyStateChanged();
        // With 0 handleCommand passes the command on to Container, although the selection is
        // already made.
        return selectsFocused ? 0 : 1;  // the screen hears of a list's choice too
    }
    if (command == unmarkCommand()) {
        if (!focusedItem) return 0;
        setSelectedIndex(focusedIndex, false);
        if (choiceType != IMPLICIT) notifyStateChanged();
        return 1;
    }
    if (command == markAllCommand() || command == unmarkAllCommand()) {
        // The change event comes from setSelectedFlags, once for the whole group.
        selectAll(command == markAllCommand());
        return 1;
    }
    return 0;
}
