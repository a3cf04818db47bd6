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
    void insert(int index, const plat::WString& text, ImagePtr image) override;
    // Removes the option with its value.
    void deleteOption(int index) override;
    void deleteAll() override;
    void set(int index, const plat::WString& text, ImagePtr image) override;
    void setSelectedIndex(int index, bool selected) override;
    void setSelectedFlags(const std::vector<int>& flags) override;

    plat::WString getValue() const override { return joinedValue(true); }
    plat::WString getInitialValue() const override { return joinedValue(true, &initialFlags); }

    void commandAction(Command* command, Item* item) override;

    // --- Item ---
    int keyPressed(int keyCode, int gameAction) override;
    int keyReleased(int keyCode, int gameAction) override;
    int pointerPressed(int x, int y) override;
    int pointerReleased(int x, int y) override;
    int handleCommand(Command* command) override;

  private:
    int handleOwnCommand(Command* command);
};
