// A choice group whose options stand side by side on one line (markup
// "singlelinechoicegroup"); LEFT and RIGHT move between them. It selects like ChoiceGroup,
// except that an exclusive group never deselects its option, and a multiple group's value
// is every selected option's value followed by "," (a,c, for a and c), which servers read.
#pragma once

#include "widgets/ChoiceContainer.h"

class InLineChoiceGroup : public ChoiceContainer<InlineContainer> {
  public:
    InLineChoiceGroup(const plat::WString& label, int choiceType, Style* style);

    // Item::setStyle; the group becomes its own item command listener.
    void applyStyle(Style* style);

    // --- Choice ---
    int append(const plat::WString& text, ImagePtr image) override;
    // An exclusive group selects another option only; the change event goes out when the
    // selection changed (or always for a multiple group).
    void setSelectedIndex(int index, bool selected) override;

    plat::WString getValue() const override { return joinedValue(true); }
    plat::WString getInitialValue() const override { return joinedValue(true, &initialFlags); }

  protected:
    // The select command and this class's own "Mark" and "Unmark".
    int handleOwnCommand(Command* command) override;
};
