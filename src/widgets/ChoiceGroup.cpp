// ChoiceGroup: construction, the option list and selection. Keys, stylus and commands are
// in ChoiceGroupInput.cpp, what both choice groups share in ChoiceContainer.cpp.
#include "widgets/ChoiceGroup.h"

#include <algorithm>

#include "ui/Command.h"
#include "ui/DefaultStyles.h"

ChoiceGroup::ChoiceGroup(const plat::WString& label, int type, Style* style)
    : ChoiceGroup(label, type, {}, style, false) {}

ChoiceGroup::ChoiceGroup(const plat::WString& label, int type,
                         const std::vector<ChoiceItem*>& options, Style* style, bool followFocus)
    : ChoiceContainer<Container>(type, label, false, style, -1) {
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
    setItemCommandListener(this);
}

void ChoiceGroup::insertItem(int index, ChoiceItem* option) {
    if (!option) return;
    index = std::clamp(index, 0, size());
    if (selectedIndex >= index) ++selectedIndex;
    Container::insert(index, option);
}

void ChoiceGroup::selectAll(bool flag) {
    setSelectedFlags(std::vector<int>(size_t(size()), flag ? 1 : 0));
}

int ChoiceGroup::append(const plat::WString& text, ImagePtr image) {
    Style* s = createChoiceItemStyle(0);
    return appendItem(new ChoiceItem(text, std::move(image), choiceType, s), s);
}

// The values belong to their options: an option inserted or deleted here takes its value
// along, so every later option keeps its own.
void ChoiceGroup::insert(int index, const plat::WString& text, ImagePtr image) {
    index = std::clamp(index, 0, size());
    insertItem(index, new ChoiceItem(text, std::move(image), choiceType, nullptr));
    if (size_t(index) < values.size()) values.insert(values.begin() + index, plat::WString());
}

void ChoiceGroup::deleteOption(int index) {
    if (index < 0 || index >= size()) return;
    if (selectedIndex == index)
        selectedIndex = -1;
    else if (selectedIndex > index)
        --selectedIndex;
    if (size_t(index) < values.size()) values.erase(values.begin() + index);
    if (size_t(index) < initialFlags.size()) initialFlags.erase(initialFlags.begin() + index);
    remove(index);
}

void ChoiceGroup::deleteAll() {
    clear();
    values.clear();
    initialFlags.clear();
    selectedIndex = -1;
}

void ChoiceGroup::set(int index, const plat::WString& text, ImagePtr image) {
    ChoiceItem* option = getItem(index);
    if (!option) return;
    option->setText(text);
    if (image) option->imageLoaded(image);
    requestInit();
}

// Selecting another option of an exclusive group moves the focus to it; the change event
// goes out on every call, also when nothing changed.
void ChoiceGroup::setSelectedIndex(int index, bool selected) {
    ChoiceItem* option = getItem(index);
    if (!option) return;
    if (isMultiple) {
        option->setSelected(selected);
    } else if (index == selectedIndex) {
        option->setSelected(selected);
        if (!selected) selectedIndex = -1;
    } else {
        if (ChoiceItem* old = getItem(selectedIndex)) old->setSelected(false);
        option->setSelected(true);
        selectedIndex = index;
        if (isFocused) {
            if (isLayoutValid) {
                focusChild(index, option, 0);
            } else {
                autoFocus = true;
                autoFocusIndex = index;
            }
        }
    }
    fireChange(true);
    if (isLayoutValid) requestInit();
}

void ChoiceGroup::setSelectedFlags(const std::vector<int>& flags) {
    if (flags.empty() || size() == 0) return;
    if (isMultiple) {
        for (int j = 0; j < size(); ++j)
            getItem(j)->setSelected(size_t(j) < flags.size() && flags[size_t(j)] != 0);
        fireChange(true);
    } else {
        int i = 0;
        while (size_t(i) < flags.size() && flags[size_t(i)] == 0) ++i;
        if (size_t(i) >= flags.size() || i >= size()) i = 0;
        setSelectedIndex(i, true);
    }
    isLayoutValid = false;
}
