// Screen input: keys to the menu or the content (then the key map), soft keys, and the
// stylus to keypads, status bar, scroll bar, strip, menu, header, content and soft keys.
#include "platform/Time.h"
#include "ui/Command.h"
#include "ui/Container.h"
#include "ui/EmptyContainer.h"
#include "ui/InputRepaint.h"
#include "ui/Screen.h"
#include "ui/WidgetInterfaces.h"
#include "util/CaughtError.h"

// Maps the virtual-key codes of the arrows and Enter to actions. Every other key gives NONE and is
// told apart by its code alone.
int gameAction(int vk) {
    switch (vk) {
        case 0x26:
            return UP;
        case 0x25:
            return LEFT;
        case 0x27:
            return RIGHT;
        case 0x28:
            return DOWN;
        case 0x0D:
            return FIRE;
        default:
            return NONE;
    }
}

// The open menu gets the key instead of the content, and the key map sees only what neither took.
// During a cancellable load the press is dropped.
void Screen::keyPressed(int vk, int, unsigned) {
    lastKeyTime = plat::tickCount();
    int action = gameAction(vk);
    if (progressStrip.isCancellableLoad()) return;
    InputRepaint changes(*this);
    // Remembers that Enter went down while a left command existed. keyReleased fires only with
    // this set, so a release whose press went to another screen does nothing here.
    fireWithLeftCommand = menu.getLeftCommand() && action == FIRE;
    Container* shownMenu = menu.shownMenu();
    int taken = shownMenu ? shownMenu->keyPressed(vk, action) : dispatchKeyPressed(vk, action);
    if (taken)
        changes.taken();
    else
        keyBindings.dispatchBoundKey(vk);
}

void Screen::charTyped(char16_t ch, int repeatCount) {
    // Follows the focus from container to container down to the innermost item, which is the one
    // that may accept text. With the menu open there is no such item and the character goes to
    // Canvas.
    Item* leaf = menu.isMenuOpen() ? nullptr : getFocusedItem();
    while (leaf) {
        Item* next = nullptr;
        if (auto* c = dynamic_cast<Container*>(leaf))
            next = c->getFocusedItem();
        else if (auto* e = dynamic_cast<EmptyContainer*>(leaf))
            next = e->focusedItem;
        if (!next) break;
        leaf = next;
    }
    // Backspace, return and the blank arrive as key codes too.
    if (!leaf || !leaf->acceptsCharacters() || ch == 8 || ch == 13 || ch == 32 ||
        progressStrip.isCancellableLoad()) {
        Canvas::charTyped(ch, repeatCount);
        return;
    }
    lastKeyTime = plat::tickCount();
    InputRepaint changes(*this);
    if (leaf->characterTyped(ch, repeatCount > 1)) changes.taken(leaf);
}

// Unlike a first press, a repeat that is not taken is not offered to the key map.
void Screen::keyRepeated(int vk, int, unsigned) {
    if (progressStrip.isCancellableLoad()) return;
    InputRepaint changes(*this);
    int action = gameAction(vk);
    Container* shownMenu = menu.shownMenu();
    int taken = shownMenu ? shownMenu->keyRepeated(vk, action) : dispatchKeyRepeated(vk, action);
    if (taken) changes.taken();
}

void Screen::keyReleased(int vk, int, unsigned) {
    int action = gameAction(vk);
    if (progressStrip.isCancellableLoad()) {
        // While loading, the release of the right soft key is the only key event that acts.
        if (vk == VK_SOFT_RIGHT) progressStrip.cancelLoad();
        return;
    }
    InputRepaint changes(*this);
    // The soft keys come first; only a release they decline reaches the menu or the content.
    if (vk == VK_SOFT_LEFT && softKeys.leftSoftKeyReleased(action)) return;
    if (vk == VK_SOFT_RIGHT && softKeys.rightSoftKeyReleased()) return;
    int taken = 0;
    if (Container* shownMenu = menu.shownMenu()) {
        if (vk == VK_SOFT_RIGHT) {
            menu.openMenu(false);
            repaint();
        }
        // shownMenu was fetched before the menu closed, so the menu still receives the release
        // that closed it.
        taken = shownMenu->keyReleased(vk, action);
    } else if (menu.getLeftCommand() && action == FIRE && fireWithLeftCommand) {
        // Cleared before firing, so one press fires the command at most once even if the handler
        // brings another release here.
        fireWithLeftCommand = false;
        menu.fireCommand(menu.getLeftCommand());
        repaint();
        return;
    } else {
        taken = dispatchKeyReleased(vk, action);
    }
    if (taken) changes.taken();
}

// The content has the first say. A key it declines is passed on for paging, but 0 is still
// returned, so the key map sees that key too.
int Screen::dispatchKeyPressed(int vk, int action) {
    if (!content) return 0;
    int taken = content->keyPressed(vk, action);
    if (!taken) column.pageContent(action);
    return taken;
}

int Screen::dispatchKeyRepeated(int vk, int action) {
    return content ? content->keyRepeated(vk, action) : 0;
}

int Screen::dispatchKeyReleased(int vk, int action) {
    return content ? content->keyReleased(vk, action) : 0;
}

// If the content does not take the drag, its focused item is asked directly, even when the stylus
// has left that item.
int Screen::dispatchPointerDragged(int x, int y) {
    if (!content) return 0;
    if (content->pointerDragged(x - content->relativeX, y - content->relativeY)) return 1;
    Item* f = content->getFocusedItem();
    if (!f) return 0;
    // Relative to the item's top-left corner, as its press and release are: a label beside
    // the content belongs to the item.
    int fx = content->relativeX + content->contentX + f->relativeX;
    // Only the vertical origin includes scrolling. With 26 + 2 - 40 + 100 the item's top is at 88,
    // so a drag at y 95 reaches it as 7.
    int fy = content->relativeY + content->contentY + content->getScrollYOffset() + f->relativeY;
    return f->pointerDragged(x - fx, y - fy);
}

// The content may handle the command before the listener does. The result is 1 once the listener
// has returned, and 0 if there is no listener or something threw.
int Screen::commandAction(Command* cmd, Displayable*) {
    try {
        if (content && content->handleCommand(cmd)) return 1;
        CommandListener* listener = menu.getCommandListener();
        if (!listener) return 0;
        listener->commandAction(cmd, this);
        return 1;
    } catch (...) {
        logCaughtError("a command's handler failed; the command counts as not handled");
        // A handler that stopped halfway may already have changed the content, so a screen that
        // sizes itself is laid out again.
        if (autoWidth || autoHeight) relayoutNeeded = true;
        return 0;
    }
}

void Screen::removeCommand(Command* cmd) {
    menu.removeCommand(cmd);
}

// --- stylus ---

void Screen::pointerPressed(int x, int y) {
    // The press is offered from the topmost part down. Status bar, scroll bar and strip are told
    // of it without ending the search, while a keypad, the menu or the header can.
    const int H = fullHeight, T = titleBarHeight;
    if (progressStrip.isCancellableLoad()) {
        if (x > softKeys.getRightEdge() && y >= H - T) progressStrip.cancelLoad();
        return;
    }
    if (keypads.pointerPressedOnCodeKeypad(x, y)) return;
    if (StatusBar* bar = statusBarItem()) bar->pointerPressed(x, y);
    column.grabScrollBar(x, y);
    softKeys.pointerPressedInStrip(x, y);
    if (!menu.isMenuOpen() && keypads.pointerPressedOnCharKeypad(x, y)) return;
    // An open menu keeps presses above this limit from the content even if no entry takes them;
    // lower ones go on to the soft-key bar.
    if (Container* shownMenu = menu.shownMenu(); shownMenu && y <= availableHeight + T) {
        if (shownMenu->pointerPressed(x - shownMenu->relativeX, y - shownMenu->relativeY))
            repaint();
        return;
    }
    if (header && header->pointerPressed(x - header->lastPaintX, y - header->lastPaintY)) return;
    if (y >= H - T) {
        softKeys.pressInSoftKeyBar(x);
        return;
    }
    column.routeToBarThenContent(&Item::pointerPressed, x, y);
}

void Screen::pointerReleased(int x, int y) {
    // Comes before every return, so a pressed button is dismissed wherever the stylus is lifted.
    column.dismissPressedButton();
    if (keypads.pointerReleasedOnKeypads(x, y)) return;
    if (progressStrip.isCancellableLoad()) return;
    // The release that ends a scroll-bar drag stops here, so the content does not take it for a
    // tap.
    if (column.endScrollBarDrag()) return;
    softKeys.pointerReleasedInStrip(x, y);
    if (y >= fullHeight - titleBarHeight) return;
    if (Container* shownMenu = menu.shownMenu()) {
        // Releasing where no menu entry takes it closes the menu.
        if (!shownMenu->pointerReleased(x - shownMenu->relativeX, y - shownMenu->relativeY))
            menu.openMenu(false);
        repaint();
        return;
    }
    column.routeToBarThenContent(&Item::pointerReleased, x, y);
}

void Screen::pointerDragged(int x, int y) {
    if (keypads.isCodeKeypadOpen()) return;
    if (progressStrip.isCancellableLoad()) return;
    if (column.dragScrollBar(x, y)) {
        repaint();
        return;
    }
    // With the menu open the content must not move underneath it.
    if (menu.isMenuOpen()) return;
    if (dispatchPointerDragged(x, y)) repaint();
}
