// The stock-code keypad of the page action "keyboardinput": it collects a code of up to six
// characters (market prefixes "600", "000", "002", digits, or letters) and runs a page
// action with it: the quick path of that name when there is one, else the action template
// given on opening with the parameter "code" added to its address.
#pragma once

#include "widgets/KeypadGrid.h"

class EventListener;
class Screen;

class StockCodeKeypad : public KeypadBase<StockCodeKeypadPopup> {
  public:
    static constexpr int kCodeLength = 6;

    explicit StockCodeKeypad(Screen* ownerScreen);

    void open(EventListener* listener, const plat::WString& actionTemplate) override;
    // 0 hides, anything else shows the keypad.
    void setMode(int mode) override { setVisible(mode != 0); }
    int getMode() const override { return visible ? 1 : 0; }
    void setKeyMode(int mode, bool lock) override;
    void setVisible(bool on);
    // The code typed so far, or the placeholder.
    plat::WString caption() const override { return line; }
    // What a key does: the key's caption, as a tap on it.
    void typeKey(const plat::WString& caption);

  protected:
    KeypadRows rows() const override;
    bool onKey(const KeypadCell& cell) override;

  private:
    void submitCode();

    int keyW;
    plat::WString line = u"输入代码:";
    bool placeholder = true;
    Screen* ownerScreen;
    EventListener* eventListener = nullptr;
    plat::WString actionTemplate;
};
