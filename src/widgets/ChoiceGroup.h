// The option list of a page form: a column of ChoiceItems of which one (exclusive) or
// several (multiple) are selected, or which are picked directly (implicit). As a form field
// its value is the submitted value of the selected option, or for a multiple group those of
// all selected options joined by ",". The digits 1 to 9 select options 1 to 9; FIRE (not
// from the digit 5) presses the focused option and its release selects (or for a multiple
// group toggles) it. A multiple group offers "全部选中" and "取消全选".
#pragma once

#include "widgets/ChoiceContainer.h"

class ChoiceGroup : public ChoiceContainer<Container> {
  public:
    ChoiceGroup(const plat::WString& label, int choiceType, Style* style);
    // followFocus with the implicit type: the focused option counts as selected and a
    // selection fires the select command at the screen (the combo box's lists).
    ChoiceGroup(const plat::WString& label, int choiceType, const std::vector<ChoiceItem*>& options,
                Style* style, bool followFocus = false);

    // Container::applyStyle; an exclusive group without a container view gets the select
    // command; the group becomes its own item command listener.
    void applyStyle(Style* style, bool ignoreBackground);
    void selectAll(bool flag);

    // --- Choice ---
    int append(const plat::WString& text, ImagePtr image) override;
    // Selecting another option of an exclusive group moves the focus to it; the change
    // event goes out on every call, also when nothing changed; deselecting the selected
    // option clears the choice.
    void setSelectedIndex(int index, bool selected) override;

    plat::WString getValue() const override { return joinedValue(false); }
    plat::WString getInitialValue() const override { return joinedValue(false, &initialFlags); }

  protected:
    // The select command, "Mark", "Unmark", "全部选中" and "取消全选".
    int handleOwnCommand(Command* command) override;
};
