// The combo box of a page form: one line showing the current choice (or the prompt
// "请选择") that offers its options by choice type:
// - exclusive (1): a spinner; LEFT and RIGHT, or taps on the two arrows at its right end,
//   step through the options;
// - multiple (2): FIRE opens a full-screen list of check boxes with "确定" and "返"; the line
//   then shows the chosen options' texts, each followed by ";";
// - implicit (3): FIRE opens a drop-down list in place (below the line, or above it when
//   there is no room); choosing an option closes it.
// The options are the combo box's; a list it opens holds them while it lives and hands them
// back before it goes.
#pragma once

#include <memory>
#include <vector>

#include "ui/Event.h"
#include "ui/Inputable.h"
#include "ui/StringItem.h"

class Background;
class Border;
class ChoiceGroup;
class ChoiceItem;
class Display;
class Form;
class ScrollPane;

class FilteredChoiceGroup : public StringItem, public CommandListener, public Inputable {
  public:
    FilteredChoiceGroup(const plat::WString& label, const plat::WString& prompt, int choiceType,
                        Style* style);
    ~FilteredChoiceGroup() override;

    // Takes the option; returns its index.
    int append(ChoiceItem* option, const plat::WString& value);
    int size() const { return int(options.size()); }
    // The submitted value of option `index`, empty out of range.
    plat::WString getString(int index) const;
    plat::WString getOptionText(int index) const;
    // Selects the option at position 1..size and shows its text; others change nothing.
    void selectPosition(int position);
    void setOnChange(const plat::WString& script) { onChange = script; }
    void setEventListener(EventListener* listener) { eventListener = listener; }
    // Opens the full-screen list of a multiple box; other types do nothing.
    void openList(Display* display);
    int firstSelectedIndex() const;
    bool isDropDownOpen() const { return isOpen; }
    ScrollPane* getDropDown() const { return dropDown.get(); }
    Form* getListForm() const { return listForm.get(); }

    // --- Inputable ---
    plat::WString getName() const override { return name; }
    void setName(const plat::WString& n) override { name = n; }
    // The selected option's value; a multiple box gives every selected value joined by ",".
    plat::WString getValue() const override;
    // Replaces the shown text only; the selection stays.
    void setValue(const plat::WString& value) override;
    // Back to the selection remembered by rememberInitialValue (none before).
    void reset() override;
    plat::WString getInitialValue() const override { return valueOf(initialFlags); }
    void rememberInitialValue();

    // --- CommandListener: the list screen's commands ---
    void commandAction(Command* command, Displayable* source) override;

    // --- Item ---
    void setStyle(Style* style) override;
    void calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;
    int keyPressed(int keyCode, int gameAction) override;
    int keyRepeated(int keyCode, int gameAction) override;
    int keyReleased(int keyCode, int gameAction) override;
    int pointerDragged(int x, int y) override;
    int pointerPressed(int x, int y) override;
    int pointerReleased(int x, int y) override;
    void defocus(Style* restoreStyle) override;
    // The open drop-down, for the screen dump.
    std::vector<Item*> dumpChildren() const override;

    plat::WString encrypt = u"false";       // "true": submitted scrambled
    plat::WString carrierName, settingKey;  // of the server-site selector
    int listHeight = 100;
    int choiceType;
    plat::WString prompt;
    plat::WString separator = u";";
    plat::WString onChange;
    int screenBarWidth = 0;
    static constexpr int kArrowAreaWidth = 13;  // 2 + 2 x 5 + 1

  private:
    // The submitted value of the options set in `flags` (one per option).
    plat::WString valueOf(const std::vector<int>& flags) const;
    void selectIndex(int index, bool flag);
    plat::WString joinSelectedTexts(const plat::WString& sep) const;
    // The text the box shows for its selection: the prompt when nothing is selected.
    plat::WString selectionText() const;
    void updateShownText();
    void step(bool forward);
    void openDropDown();
    // The lists' group hands the options back to the box, and goes.
    void dropListGroup();
    // The box lets go of every option it holds, for a list's group to take: in order.
    std::vector<ChoiceItem*> lendOptions();
    void paintArrows(plat::Dc* dc, int x, int y);
    void paintDropDown(int x, int y, int below, int leftBorder, int rightBorder, Graphics* g);
    // A point of this item in the drop-down's coordinates.
    int toDropDownX(int x) const;
    int toDropDownY(int y) const;
    int arrowArea() const;

    bool optionsChanged = false;
    bool isOpen = false;
    std::unique_ptr<Form> listForm;
    ChoiceGroup* listGroup = nullptr;  // owned by listForm's content, or by this (drop-down)
    std::unique_ptr<ChoiceGroup> dropDownGroup;
    std::shared_ptr<Border> dropDownBorder;
    std::shared_ptr<Background> dropDownBackground;
    std::unique_ptr<ScrollPane> dropDown;
    int dropDownAreaTop = 0, dropDownAreaHeight = 0;
    int dropDownWidth = 0;
    int dropDownOffsetY = 0;
    std::vector<ChoiceItem*> options;  // every option, in order
    // The box's hold on each option (of `options`): empty while a list's group holds it.
    std::vector<std::unique_ptr<ChoiceItem>> heldOptions;
    std::vector<plat::WString> values;
    int initialIndex = -1;  // types 1 and 3
    std::vector<int> initialFlags;
};

// The item command listener of every combo box: any command of the item opens its list.
class ChoiceListOpener : public ItemCommandListener {
  public:
    void commandAction(Command* command, Item* item) override;
};
