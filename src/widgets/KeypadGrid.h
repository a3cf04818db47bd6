// The rows of keys of an on-screen keypad and what they have in common: painting in the
// theme's keypad colours ("sys-sh-..."), the key shown pressed, hit tests (a tap on a
// cell's border does nothing), the anchor of the last paint, and repainting over the
// display's back buffer. CharKeypad and StockCodeKeypad say which keys they show and what
// a tap does.
#pragma once

#include <vector>

#include "platform/Dc.h"
#include "ui/Display.h"
#include "ui/UiMetrics.h"
#include "ui/WidgetInterfaces.h"

enum class KeyKind { Label, Input, Switch, Char, Action };

struct KeypadCell {
    plat::WString caption;
    int span = 1;
    KeyKind kind = KeyKind::Char;
    bool disabled = false;  // drawn without its caption
    bool hint = false;      // an input line showing its placeholder
};
using KeypadRows = std::vector<std::vector<KeypadCell>>;

template <class Interface>
class KeypadBase : public Interface {
  public:
    // --- KeypadPopup ---
    void paint(int y, int rightEdge, Graphics* g, bool above) override;
    int pointerPressed(int x, int y) override;
    int getReservedHeight() const override { return 0; }
    // Inside the rectangle of the last paint, 2 pixels to spare.
    bool hitTest(int x, int y) const override;
    void pointerReleased() override { clearPressed(); }
    int getLayout() const override { return keyMode; }
    void setLayout(int layout, int lock) override { setKeyMode(layout, lock != 0); }
    void repaint() override;
    plat::Rect bounds() const override {
        return plat::Rect{right - width, bottom - height, right, bottom};
    }

    virtual void setKeyMode(int mode, bool lock) = 0;
    // Shows the key pressed and repaints.
    void setPressedKey(const plat::WString& caption);
    // 1 when a key was shown pressed.
    int clearPressed();
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    bool isVisible() const { return visible; }

    plat::WString pressedKey;
    int height = 0;
    int width = 0;
    bool visible = false;
    int keyMode = 1;              // 1 digits, 2 upper-case, 4 lower-case letters
    int page = 1;                 // 1 digits, 6 letters
    int keyH = 0;                 // a key's height; rows are one separator line more
    int bottom = -1, right = -1;  // anchor of the last paint
    bool upperCase = false, pageLocked = false, caseLocked = false;

    int rowHeight() const { return keyH + uiScaled(1); }
    // 1.5 times the UI font height of the 240-pixel screen, at this screen's pixel scale.
    static int keyHeight() {
        return uiScaled(int(1.5f * float(uiMetrics().fontHeight / uiMetrics().pixelScale)));
    }

  protected:
    static constexpr int kDigitsPage = 1;
    static constexpr int kLettersPage = 6;

    // The pages, case and locks of a key mode: mode 1 is the digits page alone (locked with
    // `lock`); with letters (2 upper, 4 lower, 6 both, in upper case when upperWhenBoth)
    // the letters page, and with digits as well the digits page first, free to switch.
    void applyKeyMode(int mode, bool lock, bool upperWhenBoth) {
        page = kDigitsPage;
        upperCase = false;
        pageLocked = caseLocked = lock;
        keyMode = mode;
        const int letters = mode & 6;
        if (mode != 1 && letters) {
            page = kLettersPage;
            upperCase = letters == 2 || (letters == 6 && upperWhenBoth);
            if (letters == 6) caseLocked = false;
        }
        if ((mode & 1) && letters) {
            page = kDigitsPage;
            pageLocked = false;
        }
    }
    virtual KeypadRows rows() const = 0;
    // A tap on a key cell other than "切换" (which the base turns the page with); true when
    // the keypad changed.
    virtual bool onKey(const KeypadCell& cell) = 0;

  private:
    const KeypadCell* cellAt(int x, int y, const KeypadRows& grid) const;
};

extern template class KeypadBase<KeypadPopup>;
extern template class KeypadBase<StockCodeKeypadPopup>;
