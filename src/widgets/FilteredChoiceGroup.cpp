// FilteredChoiceGroup: the options and their selection, the shown text, the two lists and
// the form value. Painting, keys and the stylus are in FilteredChoiceGroupInput.cpp.
#include "widgets/FilteredChoiceGroup.h"

#include "ui/Command.h"
#include "ui/DefaultStyles.h"
#include "ui/Display.h"
#include "ui/Form.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"
#include "widgets/Choice.h"
#include "widgets/ChoiceGroup.h"
#include "widgets/ChoiceItem.h"
#include "widgets/ScrollPane.h"

// Keeps a combo box's options, values and holds in three vectors that share one index. The raw
// pointers in options stay in place throughout, while heldOptions owns an option only until
// lendOptions passes it to a list's group; dropListGroup brings it back. The selection lives in
// the options' own flags, and both the selection text and the submitted value are worked out from
// them. User choices go through updateShownText, which sets the line and sends the change event.
// rememberInitialValue has to run once the options are selected for reset to bring that selection
// back.
FilteredChoiceGroup::FilteredChoiceGroup(const plat::WString& label, const plat::WString& text,
                                         int type, Style* style)
    : StringItem(label, text, INTERACTIVE, style), choiceType(type), prompt(text) {}

// Options return before the groups go, so heldOptions destroys them; the pane goes before the
// group it points to.
FilteredChoiceGroup::~FilteredChoiceGroup() {
    dropListGroup();
    dropDown.reset();
    dropDownGroup.reset();
    listForm.reset();
}

void FilteredChoiceGroup::dropListGroup() {
    if (!listGroup) return;
    // The options come back in their order; anything else the group held goes with it.
    size_t next = 0;
    // The search starts after the last match and wraps: with 4 options and next = 2 it tries 2, 3,
    // 0, 1, so children in option order match at once. An entry already held is passed over, so
    // its owner is never replaced.
    for (std::unique_ptr<Item>& child : listGroup->takeItems()) {
        for (size_t k = 0; k < options.size(); ++k) {
            const size_t i = (next + k) % options.size();
            if (options[i] != child.get() || heldOptions[i]) continue;
            child->setParent(this);
            heldOptions[i].reset(static_cast<ChoiceItem*>(child.release()));
            next = i + 1;
            break;
        }
    }
    // The drop-down is a pane plus a separately owned group and goes whole; the full-screen form
    // stays with its title and commands, and only its content is emptied.
    if (listGroup == dropDownGroup.get()) {
        dropDown.reset();
        dropDownGroup.reset();
    } else if (listForm && listForm->getContent()) {
        listForm->getContent()->clear();
    }
    listGroup = nullptr;
}

// Released entries stay as nulls, so heldOptions keeps matching options by index. The caller must
// give each raw pointer an owner, and must call dropListGroup first, or options still in an old
// group would be left out.
std::vector<ChoiceItem*> FilteredChoiceGroup::lendOptions() {
    std::vector<ChoiceItem*> lent;
    for (std::unique_ptr<ChoiceItem>& held : heldOptions)
        if (held) lent.push_back(held.release());
    return lent;
}

int FilteredChoiceGroup::append(ChoiceItem* option, const plat::WString& value) {
    if (!option) return -1;
    values.push_back(value);
    option->setParent(this);
    heldOptions.emplace_back(option);
    options.push_back(option);
    optionsChanged = true;
    return size() - 1;
}

plat::WString FilteredChoiceGroup::getString(int index) const {
    if (index < 0 || index >= size()) return {};
    return values[size_t(index)];
}

plat::WString FilteredChoiceGroup::getOptionText(int index) const {
    if (index < 0 || index >= size()) return {};
    return options[size_t(index)]->getText();
}

int FilteredChoiceGroup::firstSelectedIndex() const {
    for (int i = 0; i < size(); ++i)
        if (options[size_t(i)]->isSelected()) return i;
    return -1;
}

void FilteredChoiceGroup::selectIndex(int index, bool flag) {
    if (index < 0 || index >= size()) return;
    // Only the first selected option is cleared, which is enough while at most one is selected;
    // clearing before setting lets the same index be chosen again.
    if (int first = firstSelectedIndex(); first != -1) options[size_t(first)]->setSelected(false);
    options[size_t(index)]->setSelected(flag);
    updateShownText();
}

void FilteredChoiceGroup::selectPosition(int position) {
    if (position < 1 || position > size()) return;
    selectIndex(position - 1, true);
    // updateShownText skips a text that differs only in letter case; this sets the exact one, and
    // in a multiple box replaces "A;" with "A".
    setText(options[size_t(position - 1)]->getText());
}

plat::WString FilteredChoiceGroup::joinSelectedTexts(const plat::WString& sep) const {
    plat::WString out;
    for (const auto& option : options)
        if (option->isSelected()) out += option->getText() + sep;
    return out;
}

plat::WString FilteredChoiceGroup::selectionText() const {
    plat::WString shown;
    if (choiceType == Choice::MULTIPLE) {
        shown = joinSelectedTexts(separator);
    } else if (int first = firstSelectedIndex(); first != -1) {
        shown = options[size_t(first)]->getText();
    }
    return shown.empty() ? prompt : shown;
}

// The change event goes out only when the shown text really changes (letter case aside).
void FilteredChoiceGroup::updateShownText() {
    const plat::WString next = selectionText();
    // Moving between two options with equal texts therefore sends no event; the submitted value
    // still follows the flags.
    if (plat::equalsNoCase(next, text)) return;
    setText(next);
    if (!onChange.empty() && eventListener) {
        Event e(onChange, this);
        eventListener->handleEvent(&e);
    }
}

void FilteredChoiceGroup::step(bool forward) {
    if (choiceType != Choice::EXCLUSIVE || options.empty()) return;
    const int c = firstSelectedIndex();
    if (forward) {
        // With nothing selected c is -1, so forward picks option 0; at the last option nothing
        // moves.
        if (c < size() - 1) selectIndex(c + 1, true);
    } else {
        // No wrapping here either: 0 selects itself again, and -1 is turned away by selectIndex.
        selectIndex(c > 0 ? c - 1 : c, true);
    }
}

// --- the lists ---

void FilteredChoiceGroup::openDropDown() {
    isOpen = true;
    if (!optionsChanged && dropDown) return;
    // Lent options must be back before lendOptions runs, since it passes over empty holds.
    dropListGroup();
    dropDownGroup = std::make_unique<ChoiceGroup>(u"", Choice::IMPLICIT, nullptr);
    listGroup = dropDownGroup.get();
    listGroup->autoFocus = true;
    listGroup->allowCycling = true;
    for (ChoiceItem* option : lendOptions()) listGroup->add(option);
    const StyleRef look = createChoicePopupStyle();
    look->border = dropDownBorder;
    look->background = dropDownBackground;
    if (int first = firstSelectedIndex(); first != -1) listGroup->setSelectedIndex(first, true);
    // The pane gets a bare pointer; dropDownGroup remains the owner and must outlive it.
    dropDown = std::make_unique<ScrollPane>(int(10 * uiMetrics().scale), listGroup, look.get());
    dropDown->setParent(this);
    dropDown->setHeight(listHeight);
    optionsChanged = false;
}

void FilteredChoiceGroup::openList(Display* display) {
    if (choiceType != Choice::MULTIPLE || !display) return;
    if (!listForm) {
        listForm = std::make_unique<Form>(getLabel(), createFormStyle().get());
        listForm->setTitle(getLabel());
        listForm->menu.addCommand(okCommand(), nullptr, true);
        listForm->menu.addCommand(backCommand(), nullptr, true);
        listForm->menu.setCommandListener(this);
        if (style)
            if (Style* screenStyle = style->getStyleProperty(StylePropertyId::PopupListScreenStyle))
                listForm->applyStyle(screenStyle);
    }
    // Rebuilt only for new options: the shown text keeps showing what the list holds.
    if (optionsChanged || !listGroup) {
        dropListGroup();
        auto* group = new ChoiceGroup(u"", Choice::MULTIPLE, lendOptions(),
                                      createChoiceGroupStyle().get(), true);
        group->autoFocus = true;
        listForm->append(group);
        listGroup = group;
        optionsChanged = false;
    }
    display->setCurrent(listForm.get(), true);
    currentPopupScreen() = listForm.get();
    fitCurrentScreen();
}

// The list ticks the box's own options, so "返" keeps the ticks too: the line shows them
// after either command, and what is submitted is what the user sees.
void FilteredChoiceGroup::commandAction(Command* command, Displayable* source) {
    (void)command;
    if (!listForm || source != listForm.get()) return;
    // The text and the change event come first, while the box has not yet switched screens; if the
    // event handler sets another popup screen, the next test leaves it alone.
    updateShownText();
    if (currentPopupScreen() == listForm.get()) currentPopupScreen() = nullptr;
    Screen* owner = getScreen();
    Display* display = theDisplay();
    if (!owner || !display) return;
    display->setCurrent(owner, true);
    fitCurrentScreen();
    owner->repaint();
}

void ChoiceListOpener::commandAction(Command*, Item* item) {
    if (auto* box = dynamic_cast<FilteredChoiceGroup*>(item)) box->openList(theDisplay());
}

// --- Inputable ---

plat::WString FilteredChoiceGroup::getValue() const {
    std::vector<int> flags;
    for (const auto& option : options) flags.push_back(option->isSelected() ? 1 : 0);
    return valueOf(flags);
}

plat::WString FilteredChoiceGroup::valueOf(const std::vector<int>& flags) const {
    plat::WString out;
    bool first = true;
    for (int i = 0; i < size(); ++i) {
        // Flags are fewer than options when some were appended after rememberInitialValue; the
        // missing ones count as unselected.
        if (size_t(i) >= flags.size() || !flags[size_t(i)]) continue;
        if (choiceType != Choice::MULTIPLE) return values[size_t(i)];
        // A separate flag, rather than a test for empty text, keeps the comma after an empty first
        // value: "" and "b" give ",b".
        if (!first) out += u',';
        first = false;
        out += values[size_t(i)];
    }
    return out;
}

void FilteredChoiceGroup::setValue(const plat::WString& value) {
    setText(value);
}

void FilteredChoiceGroup::rememberInitialValue() {
    initialFlags.clear();
    for (const auto& option : options) initialFlags.push_back(option->isSelected() ? 1 : 0);
}

// A box whose selection is not shown is never submitted: reset puts the selection back
// together with its text.
void FilteredChoiceGroup::reset() {
    for (int i = 0; i < size(); ++i)
        options[size_t(i)]->setSelected(size_t(i) < initialFlags.size() && initialFlags[size_t(i)]);
    // Set directly, so a reset sends no change event from here.
    setText(selectionText());
    requestInit();
    notifyStateChanged();
}
