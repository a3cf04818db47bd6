/*
 * Keeps the options of a choice group, their submitted values and the selection in step, and turns
 * keys, stylus and commands into selections. Children, values and initialFlags are parallel lists
 * by option index; the last two may be shorter, and a missing entry reads as empty or unselected.
 * For a group that is not multiple, selectedIndex mirrors the selected option; a multiple group
 * relies on the options' own flags. Stylus input is replayed as FIRE, whose press only marks the
 * focused option and whose release selects it.
 */
#include "widgets/ChoiceContainer.h"

#include <algorithm>
#include <type_traits>

#include "ui/Command.h"
#include "ui/Screen.h"
#include "util/TextUtils.h"

// Null for an index out of range, which includes the -1 of an empty selection, so callers can look
// up getItem(selectedIndex) without testing it first.
template <class Base>
ChoiceItem* ChoiceContainer<Base>::getItem(int index) const {
    if (index < 0 || index >= size()) return nullptr;
    return dynamic_cast<ChoiceItem*>(Base::get(index));
}

template <class Base>
int ChoiceContainer<Base>::size() const {
    return std::max(0, Base::size());
}

// Returns the new option's index, or -1 for null. Its value is not stored here; that takes a
// separate appendValue.
template <class Base>
int ChoiceContainer<Base>::appendItem(ChoiceItem* option, Style* optionStyle) {
    if (!option) return -1;
    Base::add(option);
    if (optionStyle) option->setStyle(optionStyle);
    const int index = size() - 1;
    if (isMultiple) {
        option->setItemCommandListener(this);
    } else if (option->isSelected()) {
        // An option that arrives selected takes over: with option 0 selected, appending a selected
        // third option clears option 0 and sets selectedIndex to 2.
        if (ChoiceItem* old = getItem(selectedIndex)) old->setSelected(false);
        selectedIndex = index;
    }
    return index;
}

template <class Base>
void ChoiceContainer<Base>::insertItem(int index, ChoiceItem* option) {
    if (!option) return;
    index = std::clamp(index, 0, size());
    // Keeps the same option selected: with selectedIndex 2, an insert at 1 makes it 3.
    if (selectedIndex >= index) ++selectedIndex;
    Base::insert(index, option);
}

template <class Base>
void ChoiceContainer<Base>::insert(int index, const plat::WString& text, ImagePtr image) {
    // Clamped here as well as in insertItem, because the index is used again for the values below.
    index = std::clamp(index, 0, size());
    insertItem(index, new ChoiceItem(text, std::move(image), choiceType, nullptr));
    // The empty value keeps later values with their options. Past the end of the list no entry is
    // needed, since valueAt returns an empty string there.
    if (size_t(index) < values.size()) values.insert(values.begin() + index, plat::WString());
}

template <class Base>
void ChoiceContainer<Base>::deleteOption(int index) {
    if (index < 0 || index >= size()) return;
    // Deleting the selected option leaves none selected; deleting an earlier one moves the index
    // down, so 3 becomes 2 when option 1 goes.
    if (selectedIndex == index)
        selectedIndex = -1;
    else if (selectedIndex > index)
        --selectedIndex;
    if (size_t(index) < values.size()) values.erase(values.begin() + index);
    if (size_t(index) < initialFlags.size()) initialFlags.erase(initialFlags.begin() + index);
    Base::remove(index);
}

template <class Base>
void ChoiceContainer<Base>::deleteAll() {
    Base::clear();
    values.clear();
    initialFlags.clear();
    selectedIndex = -1;
}

template <class Base>
void ChoiceContainer<Base>::set(int index, const plat::WString& text, ImagePtr image) {
    ChoiceItem* option = getItem(index);
    if (!option) return;
    option->setText(text);
    // A null picture keeps the present one.
    if (image) option->imageLoaded(image);
    this->requestInit();
}

template <class Base>
void ChoiceContainer<Base>::setSelectedFlags(const std::vector<int>& flags) {
    if (flags.empty() || size() == 0) return;
    if (isMultiple) {
        // Options beyond the end of flags are deselected, and one change event covers the whole
        // update.
        for (int j = 0; j < size(); ++j)
            getItem(j)->setSelected(size_t(j) < flags.size() && flags[size_t(j)] != 0);
        fireChange(multipleEventHasSource);
    } else {
        // Takes the first set flag: {0, 0, 1} selects option 2. When no flag is set, or the first
        // one lies past the last option, option 0 is selected.
        int i = 0;
        while (size_t(i) < flags.size() && flags[size_t(i)] == 0) ++i;
        if (size_t(i) >= flags.size() || i >= size()) i = 0;
        setSelectedIndex(i, true);
    }
    this->isLayoutValid = false;
}

template <class Base>
void ChoiceContainer<Base>::insertValue(int index, const plat::WString& value) {
    if (index < 0 || size_t(index) >= values.size())
        values.push_back(value);
    else
        values.insert(values.begin() + index, value);
}

template <class Base>
plat::WString ChoiceContainer<Base>::valueAt(int index) const {
    if (index < 0 || size_t(index) >= values.size()) return {};
    return values[size_t(index)];
}

template <class Base>
plat::WString ChoiceContainer<Base>::getString(int index) const {
    ChoiceItem* option = getItem(index);
    return option ? option->getText() : plat::WString();
}

template <class Base>
ImagePtr ChoiceContainer<Base>::getImage(int index) const {
    ChoiceItem* option = getItem(index);
    return option ? option->getImage() : nullptr;
}

template <class Base>
bool ChoiceContainer<Base>::isSelected(int index) const {
    ChoiceItem* option = getItem(index);
    return option && option->isSelected();
}

// With selectsFocused the focus stands in for the selection, so the answer can differ from
// isSelected while an option has the focus.
template <class Base>
bool ChoiceContainer<Base>::isChoiceSelected(int index) const {
    if (selectsFocused && this->focusedItem) return index == this->focusedIndex;
    return isSelected(index);
}

template <class Base>
int ChoiceContainer<Base>::getSelectedIndex() const {
    if (isMultiple || size() == 0) return -1;
    if (selectsFocused && this->focusedItem) return this->focusedIndex;
    return selectedIndex;
}

template <class Base>
int ChoiceContainer<Base>::getSelectedFlags(std::vector<int>& flags) const {
    int ones = 0;
    // The caller's vector must already have its size: entries are overwritten but never added, and
    // those past the last option keep their old content.
    const int n = std::min(int(flags.size()), size());
    for (int i = 0; i < n; ++i) {
        flags[size_t(i)] = isChoiceSelected(i) ? 1 : 0;
        ones += flags[size_t(i)];
    }
    return ones;
}

template <class Base>
void ChoiceContainer<Base>::setFont(int index, plat::FontPtr f) {
    if (ChoiceItem* option = getItem(index)) {
        option->setFont(f);
        option->font = std::move(f);
        option->requestInit();
    }
}

template <class Base>
plat::FontPtr ChoiceContainer<Base>::getFont(int index) const {
    ChoiceItem* option = getItem(index);
    if (!option) return nullptr;
    return option->getOptionFont() ? option->getOptionFont() : option->effectiveFont();
}

// Empty text leaves the selection alone. So does text matching no value in a group that is not
// multiple, whereas a multiple group is then cleared. Values a, b, c with the text "A,c" give the
// flags {1, 0, 1}.
template <class Base>
void ChoiceContainer<Base>::setValue(const plat::WString& text) {
    if (text.empty()) return;
    if (!isMultiple) {
        for (int j = 0; j < size(); ++j) {
            if (plat::equalsNoCase(valueAt(j), text)) {
                setSelectedIndex(j, true);
                return;
            }
        }
        return;
    }
    const WStringList tokens = splitAtChar(text, u',');
    std::vector<int> flags(size_t(size()), 0);
    for (int j = 0; j < size(); ++j)
        for (const plat::WString& t : tokens)
            if (plat::equalsNoCase(valueAt(j), t)) flags[size_t(j)] = 1;
    setSelectedFlags(flags);
}

template <class Base>
void ChoiceContainer<Base>::rememberInitialValue() {
    // Sized first, since getSelectedFlags fills only entries that exist.
    initialFlags.assign(size_t(size()), 0);
    getSelectedFlags(initialFlags);
}

// Sets the options directly instead of through setSelectedIndex, so no change event goes out, only
// the state notification. Options without a remembered flag end up deselected.
template <class Base>
void ChoiceContainer<Base>::reset() {
    selectedIndex = -1;
    for (int j = 0; j < size(); ++j) {
        bool on = size_t(j) < initialFlags.size() && initialFlags[size_t(j)] != 0;
        // Only the first remembered option is restored when the group is not multiple.
        if (!isMultiple && selectedIndex != -1) on = false;
        getItem(j)->setSelected(on);
        if (on && !isMultiple) selectedIndex = j;
    }
    this->requestInit();
    this->notifyStateChanged();
}

// With a and c selected in a multiple group the result is "a,c", or "a,c," when trailing is set.
// Other groups return the first value without a comma.
template <class Base>
plat::WString ChoiceContainer<Base>::joinedValue(bool trailing,
                                                 const std::vector<int>* flags) const {
    plat::WString out;
    bool first = true;
    for (int i = 0; i < size(); ++i) {
        const bool on =
            flags ? size_t(i) < flags->size() && (*flags)[size_t(i)] != 0 : isChoiceSelected(i);
        if (!on) continue;
        if (!isMultiple) return valueAt(i);
        if (!trailing && !first) out += u',';
        first = false;
        out += valueAt(i);
        if (trailing) out += u',';
    }
    return out;
}

template <class Base>
void ChoiceContainer<Base>::fireChange(bool withSource) {
    if (onChange.empty() || !this->eventListener) return;
    // The event lives on the stack, so it is valid for the listener only during the call.
    Event e(onChange, withSource ? this : nullptr);
    this->eventListener->handleEvent(&e);
}

template <class Base>
int ChoiceContainer<Base>::pressOption(int keyCode, int gameAction) {
    // The digit 5 can arrive as FIRE too; it is kept out here so that it selects option 5 below.
    if (gameAction == FIRE && keyCode != KEY_NUM5 && this->focusedItem) {
        this->focusedItem->beginPress();
        return 1;
    }
    // The key '3' gives n = 3 and selects index 2. The size test must come before getItem, whose
    // result is used without a null check.
    const int n = keyCode - '0';
    if (n < 1 || n > 9 || n > size() || getItem(n - 1)->appearanceMode == PLAIN) return 0;
    setSelectedIndex(n - 1, true);
    if (selectsFocused) {
        if (Screen* s = this->getScreen()) s->menu.fireCommand(choiceSelectCommand());
    } else {
        this->notifyStateChanged();
    }
    // A digit selects at once and presses the group itself, not the option; keyReleased ends that
    // press.
    this->beginPress();
    return 1;
}

template <class Base>
int ChoiceContainer<Base>::releaseOption() {
    Item* focused = this->focusedItem;
    // A release without a press on the focused option changes nothing but still counts as handled.
    if (!focused || !focused->isPressed) return 1;
    focused->endPress();
    if (isMultiple) {
        if (auto* option = dynamic_cast<ChoiceItem*>(focused)) {
            option->setSelected(!option->isSelected());
            option->requestInit();
        }
        fireChange(multipleEventHasSource);
    } else {
        setSelectedIndex(this->focusedIndex, true);
    }
    if (choiceType != IMPLICIT) this->notifyStateChanged();
    if (selectsFocused)
        if (Screen* s = this->getScreen()) s->menu.fireCommand(choiceSelectCommand());
    return 1;
}

template <class Base>
int ChoiceContainer<Base>::keyPressed(int keyCode, int gameAction) {
    // The base class sees the key first, and options get only what it leaves over.
    if (size() == 0) return Base::keyPressed(keyCode, gameAction);
    if (Base::keyPressed(keyCode, gameAction)) return 1;
    return pressOption(keyCode, gameAction);
}

template <class Base>
int ChoiceContainer<Base>::keyReleased(int keyCode, int gameAction) {
    // Mirrors the test in pressOption, so a digit 5 reported as FIRE ends the group's press
    // instead of toggling the focused option.
    if (gameAction != FIRE || keyCode == KEY_NUM5) {
        if (this->isPressed) this->endPress();  // the press of a digit key
        return Base::keyReleased(keyCode, gameAction);
    }
    return releaseOption();
}

// The stylus on the focused option becomes a FIRE press and release.
template <class Base>
int ChoiceContainer<Base>::pointerPressed(int x, int y) {
    int handled = Base::pointerPressed(x, y);
    int py = y - this->contentY;
    // Only a Container base is scrolled by yOffset. With y 50, contentY 10 and yOffset -20 the
    // child position is 60. The branch is dropped at compile time for other bases, so they need no
    // such member.
    if constexpr (std::is_base_of_v<Container, Base>) py -= this->yOffset;
    if (handled || this->isInChildArea(x - this->contentX, py, this->focusedItem)) {
        pointerPressedInside = true;
        handled |= keyPressed(KEY_STYLUS, FIRE);
    }
    return handled;
}

template <class Base>
int ChoiceContainer<Base>::pointerReleased(int x, int y) {
    if (pointerPressedInside) {
        // Cleared before the release is replayed, so one press yields at most one release.
        pointerPressedInside = false;
        if (keyReleased(KEY_STYLUS, FIRE)) return 1;
    }
    return Base::pointerReleased(x, y);
}

template <class Base>
int ChoiceContainer<Base>::handleCommand(Command* command) {
    if (handleOwnCommand(command)) return 1;
    return Base::handleCommand(command);
}

// Commands of the group's own list arrive here through its item command listener; only
// the group's own commands are acted on, so nothing loops back into handleCommand.
template <class Base>
void ChoiceContainer<Base>::commandAction(Command* command, Item* item) {
    if (item == this) handleOwnCommand(command);
}

// The member bodies exist only in this source, so a further base class needs its own instantiation
// here and the matching extern line in the header.
template class ChoiceContainer<Container>;
template class ChoiceContainer<InlineContainer>;
