// What a Screen needs of widgets that the widget library builds above the toolkit: the
// status bar, the two keypads and their target text field, and the marquee. The library
// implements these and installs its factories with setWidgetFactory at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Gdi.h"
#include "platform/Str.h"
#include "ui/Item.h"

class EventListener;
class Graphics;
class KeypadListener;
class Screen;

// An on-screen keypad drawn over the screen.
class KeypadPopup {
  public:
    virtual ~KeypadPopup() = default;
    virtual void paint(int y, int width, Graphics* g, bool atBottom) = 0;
    // Non-zero when the keypad changed.
    virtual int pointerPressed(int x, int y) = 0;
    // 0 closes the keypad.
    virtual void setMode(int mode) = 0;
    // Non-zero while open.
    virtual int getMode() const = 0;
    virtual int getReservedHeight() const = 0;
    virtual bool hitTest(int x, int y) const = 0;
    virtual void pointerReleased() = 0;
    virtual int getLayout() const = 0;
    virtual void setLayout(int layout, int flag) = 0;
    // Repaints itself over the back buffer (Display::paintOverlay).
    virtual void repaint() = 0;
    // For the screen dump: where it was last painted, and its title or input line.
    virtual plat::Rect bounds() const { return {}; }
    virtual plat::WString caption() const { return {}; }
};

// The stock-code keypad: opens with the browser and the text typed so far.
class StockCodeKeypadPopup : public KeypadPopup {
  public:
    virtual void open(EventListener* browser, const plat::WString& initialText) = 0;
};

// The text field a keypad types into.
class KeypadTarget {
  public:
    virtual ~KeypadTarget() = default;
    // The caret line's middle (line top + half the font height), absolute.
    virtual int getCaretLineMiddle() const = 0;
    // Absolute top of the edit area.
    virtual int getEditTop() const = 0;
    virtual int getCaretPosition() const = 0;
    // A typed key's character or longer caption, inserted at the caret as the field's
    // input mode allows.
    virtual void insertKeypadChar(char16_t ch) = 0;
    virtual void insertKeypadText(const plat::WString& text) = 0;
    virtual void clearText() = 0;
    virtual Item* asItem() = 0;
};

// The one global status bar at the top of every screen.
class StatusBar : public Item {
  public:
    virtual void setTitle(const plat::WString& title) = 0;
    virtual void setBackgroundColor(plat::COLORREF colour) = 0;
    virtual void setTime(int64_t secondsSince1970) = 0;
    virtual void setMessageIcon(ImagePtr icon) = 0;
};

// A marquee item, painted by its screen in the band above the soft keys.
class MarqueeBand : public Item {
  public:
    explicit MarqueeBand(Style* s = nullptr) : Item(s) {}
    // The band at (x, y) between left and right.
    virtual void setBand(int x, int y, int left, int right) = 0;
    virtual void paintBand(Graphics* g) = 0;
};

struct WidgetFactory {
    std::function<std::unique_ptr<KeypadPopup>(KeypadListener*)> createCharKeypad;
    std::function<std::unique_ptr<StockCodeKeypadPopup>(Screen*)> createStockCodeKeypad;
    // (operator image name, lock image name)
    std::function<std::unique_ptr<StatusBar>(const plat::WString&, const plat::WString&)>
        createStatusBar;
};

void setWidgetFactory(WidgetFactory factory);
const WidgetFactory& widgetFactory();

// The status bar item made by initScreenMetrics (null without a factory). Owned here;
// destroyStatusBar ends it at exit.
StatusBar* statusBarItem();
void makeStatusBar();
void destroyStatusBar();
