// What the two choice groups share over their different containers (a column for
// ChoiceGroup, one line for InLineChoiceGroup): the options (ChoiceItem children) with a
// submitted value each that stays with its option through inserts and deletes, the
// selection, the form-field name, value matching, the initial value that reset returns to,
// and the digit, FIRE and stylus handling of options. The subclasses say how selecting one
// option works, what the value text looks like and which commands they know.
#pragma once

#include <utility>
#include <vector>

#include "ui/Container.h"
#include "ui/Event.h"
#include "ui/InlineContainer.h"
#include "ui/Inputable.h"
#include "widgets/Choice.h"
#include "widgets/ChoiceItem.h"

template <class Base>
class ChoiceContainer : public Base, public Choice, public ItemCommandListener, public Inputable {
  public:
    // multipleEventSource: whether a multiple group's change events name it as their source.
    template <class... Args>
    ChoiceContainer(int type, bool multipleEventSource, Args&&... args)
        : Base(std::forward<Args>(args)...),
          choiceType(type),
          isMultiple(type == MULTIPLE),
          multipleEventHasSource(multipleEventSource) {}

    int appendItem(ChoiceItem* option, Style* optionStyle = nullptr);
    // Inserts before index; the selected index moves along.
    void insertItem(int index, ChoiceItem* option);
    ChoiceItem* getItem(int index) const;
    void appendValue(const plat::WString& value) { values.push_back(value); }
    void insertValue(int index, const plat::WString& value);
    // The submitted value of option `index`; empty when it has none.
    plat::WString valueAt(int index) const;

    // --- Choice: what does not depend on the kind of group ---
    int size() const override;
    plat::WString getString(int index) const override;
    ImagePtr getImage(int index) const override;
    // A new option without a style and without a value.
    void insert(int index, const plat::WString& text, ImagePtr image) override;
    // Removes the option with its value.
    void deleteOption(int index) override;
    void deleteAll() override;
    void set(int index, const plat::WString& text, ImagePtr image) override;
    bool isSelected(int index) const override;
    int getSelectedIndex() const override;
    int getSelectedFlags(std::vector<int>& flags) const override;
    void setSelectedFlags(const std::vector<int>& flags) override;
    void setFont(int index, plat::FontPtr font) override;
    plat::FontPtr getFont(int index) const override;

    // --- Inputable ---
    plat::WString getName() const override { return this->name; }
    void setName(const plat::WString& n) override { this->name = n; }
    // Exclusive: selects the first option whose value equals the text (case ignored);
    // multiple: exactly the options whose values are among the text's comma pieces.
    void setValue(const plat::WString& value) override;
    // Back to the selection remembered by rememberInitialValue (none before).
    void reset() override;
    // The present selection becomes the one reset returns to (the page's value).
    void rememberInitialValue();

    // --- ItemCommandListener: commands reported for the group itself ---
    void commandAction(Command* command, Item* item) override;

    // --- Item ---
    int keyPressed(int keyCode, int gameAction) override;
    int keyReleased(int keyCode, int gameAction) override;
    int pointerPressed(int x, int y) override;
    int pointerReleased(int x, int y) override;
    int handleCommand(Command* command) override;

    int choiceType;
    bool isMultiple;
    std::vector<plat::WString> values;  // by option index
    plat::WString onChange;             // the change event's script; empty: no event
    plat::WString encrypt = u"false";   // "true": submitted scrambled
    int selectedIndex = -1;
    bool selectsFocused = false;
    bool pointerPressedInside = false;
    std::vector<int> initialFlags;  // the selection reset returns to

  protected:
    // The group's own commands (select, mark, ...); 0 for any other.
    virtual int handleOwnCommand(Command* command) = 0;
    // Selected, or with selectsFocused the focused option.
    bool isChoiceSelected(int index) const;
    // The change event, named by onChange, to the event listener.
    void fireChange(bool withSource);
    // The values of the selected options (or of those set in `flags`): the first alone
    // when not multiple, else each followed by "," when `trailing`, or joined by ",".
    plat::WString joinedValue(bool trailing, const std::vector<int>* flags = nullptr) const;

  private:
    // FIRE (not from the digit 5) presses the focused option; a digit 1..9 selects its
    // option.
    int pressOption(int keyCode, int gameAction);
    // The FIRE release on the pressed focused option: toggles (multiple) or selects it.
    int releaseOption();

    bool multipleEventHasSource;
};

extern template class ChoiceContainer<Container>;
extern template class ChoiceContainer<InlineContainer>;
