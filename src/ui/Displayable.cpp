/*
 * Passes repaint requests to the Display once one is set, and turns typed characters into key
 * calls.
 */
#include "ui/Displayable.h"

#include "ui/Command.h"
#include "ui/Display.h"

Displayable::Displayable() = default;

Displayable::~Displayable() {
    if (display) display->forget(this);
    previous = nullptr;
}

bool Displayable::isShown() const {
    return display && display->getCurrent() == this;
}

void Displayable::charTyped(char16_t ch, int repeatCount) {
    // '%' is 37, which is also the left arrow's key code, so it is dropped here. 'A' (65) with a
    // count of 1 becomes a press and a release of 65.
    if (ch == 8 || ch == 13 || ch == 32 || (ch >= 37 && ch <= 40)) return;
    if (repeatCount <= 1) {
        keyPressed(int(ch));
        keyReleased(int(ch));
    } else {
        keyRepeated(int(ch));
    }
}

void Displayable::adoptCommand(Command* command) {
    if (command) ownedCommands.emplace_back(command);
}

void Canvas::repaint() {
    if (display) display->repaintNow();
}

void Canvas::repaintItem(int x, int y, int leftBorder, int rightBorder, Item* item) {
    if (display) display->repaintItem(x, y, leftBorder, rightBorder, item);
}

void Canvas::repaintRect(const plat::Rect& r) {
    if (display) display->repaintRect(r);
}
