// A screen's on-screen keypads: the character keypad that types into the focused text
// field, and the stock-code keypad. It makes each on first use, keeps them, paints them over
// the screen, gives them the stylus first and receives what they type. The overlay flags
// (bit 0 the menu, the further bits the keypads) hold back progress flushes while set.
#pragma once

#include <memory>

#include "platform/Str.h"
#include "ui/Event.h"

class Graphics;
class Item;
class KeypadPopup;
class KeypadTarget;
class Screen;
class StockCodeKeypadPopup;

class KeypadHost : public KeypadListener {
  public:
    explicit KeypadHost(Screen& screen);
    ~KeypadHost() override;
    KeypadHost(const KeypadHost&) = delete;
    KeypadHost& operator=(const KeypadHost&) = delete;

    void showKeypad(bool open, KeypadTarget* target, int mode);
    void showCodeKeypad(EventListener* browser, const plat::WString& text, int mode);
    int getOverlayFlags() const { return overlayFlags; }
    KeypadPopup* getCharKeypad() const;
    KeypadPopup* getCodeKeypad() const;

    void onKeypadText(const plat::WString& text) override;
    void onKeypadClosed() override;
    void setOverlayFlag(int bit, bool on) override;

    // The character keypad below or above the text, away from the field's caret line.
    void paintKeypad(Graphics* g);
    void paintCodeKeypad(Graphics* g);
    bool isCodeKeypadOpen() const;
    // The stylus (screen coordinates): true when a keypad took it and nothing else gets it.
    bool pointerPressedOnCodeKeypad(int x, int y);
    bool pointerPressedOnCharKeypad(int x, int y);
    bool pointerReleasedOnKeypads(int x, int y);

    // The item (or one above it) is being deleted.
    void forgetItem(const Item* item);

  private:
    Screen& screen;
    KeypadTarget* keypadTarget = nullptr;
    Item* keypadTargetItem = nullptr;
    std::unique_ptr<KeypadPopup> charKeypad;
    std::unique_ptr<StockCodeKeypadPopup> codeKeypad;
    int overlayFlags = 0;
};
