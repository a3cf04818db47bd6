// The on-screen keypad that types into the focused text field: a digits page (1-9, 0, ".",
// "清") and a letters page (A-Z, the case key, "清"), with "切换" between them, "退格" and
// "关闭". It reports each typed key's caption to its listener, the screen, which gives it
// to the field.
#pragma once

#include "widgets/KeypadGrid.h"

class CharKeypad : public KeypadBase<KeypadPopup> {
  public:
    explicit CharKeypad(KeypadListener* listener);

    // 0 hides; any other value shows the keypad in that key mode (1 digits, 15 all).
    void setMode(int mode) override;
    int getMode() const override { return visible ? keyMode : 0; }
    void setKeyMode(int mode, bool lock) override;
    // The title row's text.
    plat::WString caption() const override;

  protected:
    KeypadRows rows() const override;
    bool onKey(const KeypadCell& cell) override;

  private:
    void type(const plat::WString& caption);

    KeypadListener* listener;
    int keyW;
    plat::WString title = u"输入数字/字母:";
    plat::WString caseCaption = u"小";
};
