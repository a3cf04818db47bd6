#include "widgets/InLineChoiceGroup.h"

#include <algorithm>

#include "ui/Command.h"
#include "ui/Screen.h"

InLineChoiceGroup::InLineChoiceGroup(const plat::WString& label, int type, Style* style)
    : ChoiceContainer<InlineContainer>(type, label, 0, style) {}

void InLineChoiceGroup::applyStyle(Style* s) {
    Item::setStyle(s);
    setItemCommandListener(this);
}

int InLineChoiceGroup::append(const plat::WString& text, ImagePtr image) {
    return appendItem(new ChoiceItem(text, std::move(image), choiceType, nullptr));
}

void InLineChoiceGroup::insert(int index, const plat::WString& text, ImagePtr image) {
    index = std::clamp(index, 0, size());
    InlineContainer::insert(index, new ChoiceItem(text, std::move(image), choiceType, nullptr));
    if (size_t(index) < values.size()) values.insert(values.begin() + index, plat::WString());
}

void InLineChoiceGroup::deleteOption(int index) {
    if (index < 0 || index >= size()) return;
    if (selectedIndex == index)
        selectedIndex = -1;
    else if (selectedIndex > index)
        --selectedIndex;
    if (size_t(index) < values.size()) values.erase(values.begin() + index);
    if (size_t(index) < initialFlags.size()) initialFlags.erase(initialFlags.begin() + index);
    std::vector<Item*>& list = getItems();
    Item* option = list[size_t(index)];
    if (option == focusedItem) {
        focusedItem = nullptr;
        focusedIndex = -1;
        if (Screen* s = getScreen()) s->removeItemCommands(option);
    } else if (focusedIndex > index) {
        --focusedIndex;
    }
    list.erase(list.begin() + index);
    option->hideNotify();
    if (Screen* s = getScreen()) s->forgetItem(option);
    delete option;
    requestInit();
}

void InLineChoiceGroup::deleteAll() {
    clear();
    values.clear();
    initialFlags.clear();
    selectedIndex = -1;
}

void InLineChoiceGroup::set(int index, const plat::WString& text, ImagePtr image) {
    ChoiceItem* option = getItem(index);
    if (!option) return;
    option->setText(text);
    if (image) option->imageLoaded(image);
    requestInit();
}

void InLineChoiceGroup::setSelectedIndex(int index, bool selected) {
    ChoiceItem* option = getItem(index);
    if (!option) return;
    if (isMultiple) {
        option->setSelected(selected);
    } else {
        if (!selected || index == selectedIndex) return;
        if (ChoiceItem* old = getItem(selectedIndex)) old->setSelected(false);
        option->setSelected(true);
        selectedIndex = index;
        if (isFocused && isLayoutValid) focusChild(index, option, 0);
    }
    fireChange(true);
    if (isLayoutValid) isLayoutValid = false;
}

void InLineChoiceGroup::setSelectedFlags(const std::vector<int>& flags) {
    if (flags.empty() || size() == 0) return;
    if (isMultiple) {
        for (int j = 0; j < size(); ++j)
            getItem(j)->setSelected(size_t(j) < flags.size() && flags[size_t(j)] != 0);
        fireChange(false);
    } else {
        int i = 0;
        while (size_t(i) < flags.size() && flags[size_t(i)] == 0) ++i;
        if (size_t(i) >= flags.size() || i >= size()) i = 0;
        setSelectedIndex(i, true);
    }
    isLayoutValid = false;
}

// --- input ---

int InLineChoiceGroup::keyPressed(int keyCode, int gameAction) {
    if (size() == 0) return InlineContainer::keyPressed(keyCode, gameAction);
    if (InlineContainer::keyPressed(keyCode, gameAction)) return 1;
    return pressOption(keyCode, gameAction);
}

int InLineChoiceGroup::keyReleased(int keyCode, int gameAction) {
    if (gameAction != FIRE || keyCode == KEY_NUM5) {
        if (isPressed) endPress();
        return InlineContainer::keyReleased(keyCode, gameAction);
    }
    return releaseOption(false);
}

int InLineChoiceGroup::pointerPressed(int x, int y) {
    return pressPoint(InlineContainer::pointerPressed(x, y), x - contentX, y - contentY);
}

int InLineChoiceGroup::pointerReleased(int x, int y) {
    if (pointerPressedInside) {
        pointerPressedInside = false;
        if (keyReleased(KEY_STYLUS, FIRE)) return 1;
    }
    return InlineContainer::pointerReleased(x, y);
}

int InLineChoiceGroup::handleOwnCommand(Command* command) {
    const bool mark = command == choiceSelectCommand() || command == inlineMarkCommand();
    if (!focusedItem || (!mark && command != inlineUnmarkCommand())) return 0;
    setSelectedIndex(focusedIndex, mark);
    if (choiceType != IMPLICIT) notifyStateChanged();
    return mark && selectsFocused ? 0 : 1;
}

int InLineChoiceGroup::handleCommand(Command* command) {
    if (handleOwnCommand(command)) return 1;
    return InlineContainer::handleCommand(command);
}

void InLineChoiceGroup::commandAction(Command* command, Item* item) {
    if (item == this) handleOwnCommand(command);
}
