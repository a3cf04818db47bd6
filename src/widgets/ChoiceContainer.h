// What the two choice groups share over their different containers (a column for
// ChoiceGroup, one line for InLineChoiceGroup): the options (ChoiceItem children) with a
// submitted value each, the selection fields, the form-field name, value matching, the
// initial value that reset returns to, and the digit, FIRE and stylus handling of options.
// The subclasses say how selecting works and what the value text looks like.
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
    template <class... Args>
    explicit ChoiceContainer(int type, Args&&... args)
        : Base(std::forward<Args>(args)...), choiceType(type), isMultiple(type == MULTIPLE) {}

    int appendItem(ChoiceItem* option, Style* optionStyle = nullptr);
    ChoiceItem* getItem(int index) const;
    void appendValue(const plat::WString& value) { values.push_back(value); }
    void insertValue(int index, const plat::WString& value);
    // The submitted value of option `index`; empty when it has none.
    plat::WString valueAt(int index) const;

    // --- Choice: the operations that do not depend on the kind of group ---
    int size() const override;
    plat::WString getString(int index) const override;
    ImagePtr getImage(int index) const override;
    bool isSelected(int index) const override;
    int getSelectedIndex() const override;
    int getSelectedFlags(std::vector<int>& flags) const override;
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
    // Selected, or with selectsFocused the focused option.
    bool isChoiceSelected(int index) const;
    // The change event, named by onChange, to the event listener.
    void fireChange(bool withSource);
    // FIRE (not from the digit 5) presses the focused option; a digit 1..9 selects its
    // option. For keys the container did not take.
    int pressOption(int keyCode, int gameAction);
    // The FIRE release on the pressed focused option: toggles (multiple) or selects it.
    int releaseOption(bool toggleEventWithSource);
    // The stylus on the focused option becomes a FIRE press and release.
    int pressPoint(int handled, int px, int py);
    // The values of the selected options (or of those set in `flags`): the first alone
    // when not multiple, else each followed by "," when `trailing`, or joined by ",".
    plat::WString joinedValue(bool trailing, const std::vector<int>* flags = nullptr) const;
};

extern template class ChoiceContainer<Container>;
extern template class ChoiceContainer<InlineContainer>;
