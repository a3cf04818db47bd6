/*
 * Connects two keypad popups to the screen: the widget factory makes each one and the host keeps
 * it for reuse. showKeypad picks the target that later onKeypadText calls edit, while the code
 * keypad gets its listener and text when it opens. For both, mode 0 means closed, and painting and
 * stylus handling test that first. The target is held by plain pointer, so forgetItem has to run
 * when its item goes.
 */
#include "ui/KeypadHost.h"

#include "ui/Screen.h"
#include "ui/WidgetInterfaces.h"

KeypadHost::KeypadHost(Screen& s) : screen(s) {
    if (widgetFactory().createCharKeypad) charKeypad = widgetFactory().createCharKeypad(this);
}

KeypadHost::~KeypadHost() = default;

void KeypadHost::showKeypad(bool open, KeypadTarget* target, int mode) {
    // The factory hook may not have been set when the constructor ran, so creation is tried again
    // here.
    if (!charKeypad && widgetFactory().createCharKeypad)
        charKeypad = widgetFactory().createCharKeypad(this);
    keypadTarget = target;
    keypadTargetItem = target ? target->asItem() : nullptr;
    if (!charKeypad) return;
    int current = charKeypad->getMode();
    // Nothing to do when closing a closed keypad or reopening one in the same mode; with mode 2
    // open, a request for mode 3 goes through.
    if ((current != 0) == open && (!open || current == mode)) return;
    charKeypad->setMode(open ? mode : 0);
}

void KeypadHost::showCodeKeypad(EventListener* browser, const plat::WString& text, int mode) {
    if (!codeKeypad && widgetFactory().createStockCodeKeypad)
        codeKeypad = widgetFactory().createStockCodeKeypad(&screen);
    if (!codeKeypad) return;
    codeKeypad->open(browser, text);
    codeKeypad->setMode(mode);
}

KeypadPopup* KeypadHost::getCharKeypad() const {
    return charKeypad.get();
}

KeypadPopup* KeypadHost::getCodeKeypad() const {
    return codeKeypad.get();
}

void KeypadHost::onKeypadText(const plat::WString& text) {
    if (!keypadTarget || text.empty()) return;
    // The two delete captions become key code 8, the two clear captions empty the field, and other
    // text is inserted.
    if (text == u"删除" || text == u"退格") {
        if (Item* field = keypadTarget->asItem()) field->keyPressed(8, NONE);
    } else if (text == u"清" || text == u"清除") {
        keypadTarget->clearText();
    } else if (text.size() == 1) {
        keypadTarget->insertKeypadChar(text[0]);
    } else {
        keypadTarget->insertKeypadText(text);
    }
}

void KeypadHost::onKeypadClosed() {
    screen.laidOut = false;
}

void KeypadHost::setOverlayFlag(int bit, bool on) {
    // The argument is a mask, not an index: setting 2 in flags 1 gives 3.
    overlayFlags = on ? overlayFlags | bit : overlayFlags & ~bit;
}

void KeypadHost::paintKeypad(Graphics* g) {
    if (!charKeypad || !charKeypad->getMode()) return;
    const int T = screen.titleBarHeight, available = screen.availableHeight;
    bool atBottom = true;
    // With T = 20 and 280 available, a caret middle at 160 or less passes y 300, the bottom edge;
    // a lower caret passes 20.
    if (keypadTarget) atBottom = keypadTarget->getCaretLineMiddle() <= T + available / 2;
    charKeypad->paint(atBottom ? T + available : T, screen.width, g, atBottom);
}

void KeypadHost::paintCodeKeypad(Graphics* g) {
    if (isCodeKeypadOpen()) codeKeypad->paint(screen.fullHeight, screen.width, g, true);
}

bool KeypadHost::isCodeKeypadOpen() const {
    return codeKeypad && codeKeypad->getMode();
}

bool KeypadHost::pointerPressedOnCodeKeypad(int x, int y) {
    if (!isCodeKeypadOpen() || !codeKeypad->hitTest(x, y)) return false;
    codeKeypad->pointerPressed(x, y);
    return true;
}

bool KeypadHost::pointerPressedOnCharKeypad(int x, int y) {
    if (!charKeypad || !charKeypad->getMode() || !charKeypad->hitTest(x, y)) return false;
    if (charKeypad->pointerPressed(x, y)) screen.repaint();
    return true;
}

bool KeypadHost::pointerReleasedOnKeypads(int x, int y) {
    if (isCodeKeypadOpen()) {
        // An open code keypad takes the release wherever it lands; the character keypad is told of
        // it but keeps it only on a hit.
        codeKeypad->pointerReleased();
        return true;
    }
    if (charKeypad && charKeypad->getMode()) {
        charKeypad->pointerReleased();
        if (charKeypad->hitTest(x, y)) return true;
    }
    return false;
}

void KeypadHost::forgetItem(const Item* item) {
    // Matches a container above the target's item too.
    if (!isWithinItem(keypadTargetItem, item)) return;
    keypadTargetItem = nullptr;
    keypadTarget = nullptr;
}
