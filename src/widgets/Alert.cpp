/*
 * Shows a message screen and goes back to another displayable when it is dismissed. setCurrent
 * records that target, and showNotify fills it in when the alert came up without one. A command,
 * through the dismisser, and the time-out checked in tick both end in dismiss, which uses up the
 * target.
 */
#include "widgets/Alert.h"

#include "platform/Time.h"
#include "ui/Command.h"
#include "ui/Container.h"
#include "ui/DefaultStyles.h"
#include "ui/Display.h"
#include "ui/IconItem.h"

Alert::Alert(const plat::WString& title, const plat::WString& text, ImagePtr picture, int,
             Style* style, Style* textStyle)
    : Screen(title, style, true) {
    setTitle(title);
    if (!text.empty() || picture) {
        // Holds the created style until setText returns, since setText gets a bare pointer.
        const StyleRef own = textStyle ? StyleRef() : createStringItemStyle();
        setText(text, std::move(picture), textStyle ? textStyle : own.get());
    }
    addCommand(okCommand());
    menu.setCommandListener(&dismisser);
}

void Alert::setText(const plat::WString& text, ImagePtr picture, Style* style) {
    textItem =
        picture ? new IconItem(text, std::move(picture), style) : new IconItem(text, 0, style);
    textItem->appearanceMode = 0;  // plain: the text takes no focus
    getContent()->add(textItem);
}

void Alert::addCommand(Command* command) {
    Screen::removeCommand(okCommand());
    Screen::menu.addCommand(command, nullptr, true);
    if (++commandCount > 1) timeout = FOREVER;
}

void Alert::removeCommand(Command* command) {
    Screen::removeCommand(command);
    if (--commandCount == 0) Screen::menu.addCommand(okCommand(), nullptr, true);
}

void Alert::setCurrent(Display* display, Alert* alert, Displayable* next) {
    if (!display || !alert) return;
    alert->returnTo = next ? next : display->getCurrent();
    display->setCurrent(alert, true);
    fitCurrentScreen();
}

void Alert::dismiss() {
    Displayable* back = returnTo;
    // Nothing to go back to: the alert stays rather than leaving an empty display.
    if (!back) return;
    // Cleared before the switch: a second dismiss during it stops at the check above, and a later
    // showing can record a new target.
    returnTo = nullptr;
    if (Display* display = theDisplay()) {
        display->setCurrent(back, true);
        fitCurrentScreen();
    }
    if (auto* canvas = dynamic_cast<Canvas*>(back)) canvas->repaint();
}

void Alert::showNotify() {
    shownAt = plat::tickCount();
    // The alert must not become its own target, or dismiss would switch from the alert to itself.
    if (!returnTo)
        if (Display* display = theDisplay(); display && display->getCurrent() != this)
            returnTo = display->getCurrent();
    Screen::showNotify();
}

void Alert::tick() {
    Screen::tick();
    // With a time-out of 3000, an elapsed 3000 ms still leaves the alert up; 3001 dismisses it.
    if (timeout != FOREVER && plat::tickCount() - shownAt > uint32_t(timeout)) dismiss();
}
