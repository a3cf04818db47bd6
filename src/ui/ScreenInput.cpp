// Screen input: keys to the menu or the content (then the key map), soft keys, and the
// stylus to keypads, status bar, scroll bar, strip, menu, header, content and soft keys.
#include <algorithm>

#include "platform/Time.h"
#include "ui/Command.h"
#include "ui/CommandItem.h"
#include "ui/Container.h"
#include "ui/EmptyContainer.h"
#include "ui/InlineContainer.h"
#include "ui/InputRepaint.h"
#include "ui/Screen.h"
#include "ui/ScrollBar.h"
#include "ui/UiMetrics.h"
#include "ui/WidgetInterfaces.h"
#include "util/CaughtError.h"
#include "util/TextUtils.h"

int Screen::getGameAction(int vk) {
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

void Screen::bindKey(const plat::WString& keyName, const plat::WString& script) {
    keyMap[keyName] = script;
}

void Screen::dispatchBoundKey(int vk) {
    plat::WString name = keyName(vk);
    auto it = keyMap.find(name);
    if (it == keyMap.end()) it = keyMap.find(u"all");
    if (it == keyMap.end() || !eventListener) return;
    KeyEvent e(name, it->second);
    eventListener->handleEvent(&e);
    repaint();
}

void Screen::keyPressed(int vk, int, unsigned) {
    lastKeyTime = plat::tickCount();
    int action = getGameAction(vk);
    if (isCancellableLoad()) return;
    InputRepaint changes(*this);
    fireWithLeftCommand = leftCommand && action == FIRE;
    int taken = menuOpen && menu ? menu->keyPressed(vk, action) : dispatchKeyPressed(vk, action);
    if (taken)
        changes.taken();
    else
        dispatchBoundKey(vk);
}

void Screen::charTyped(char16_t ch, int repeatCount) {
    Item* leaf = menuOpen ? nullptr : getFocusedItem();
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
        isCancellableLoad()) {
        Canvas::charTyped(ch, repeatCount);
        return;
    }
    lastKeyTime = plat::tickCount();
    InputRepaint changes(*this);
    if (leaf->characterTyped(ch, repeatCount > 1)) changes.taken(leaf);
}

void Screen::keyRepeated(int vk, int, unsigned) {
    if (isCancellableLoad()) return;
    InputRepaint changes(*this);
    int action = getGameAction(vk);
    int taken = menuOpen && menu ? menu->keyRepeated(vk, action) : dispatchKeyRepeated(vk, action);
    if (taken) changes.taken();
}

void Screen::cancelLoad() {
    if (cancelListener) cancelListener->cancel();
    setProgress(0, -2);
    endProgress(-2);
}

// The left soft key: fires the left command, opens the menu, or chooses the menu's entry.
// Returns true when the key was used; otherwise it goes on as FIRE.
bool Screen::leftSoftKeyReleased(int& action) {
    if (leftCommand) {
        fireCommand(leftCommand);
        repaint();
        return true;
    }
    if (!menuOpen && menu && menu->size() > 0) {
        openMenu(true);
        repaint();
        return true;
    }
    if (menuOpen && menu) {
        menu->keyPressed(VK_SOFT_LEFT, FIRE);
        menu->keyReleased(VK_SOFT_LEFT, FIRE);
        auto* entry = dynamic_cast<CommandItem*>(menu->getFocusedItem());
        if (menuOpen && entry && !entry->hasChildren) openMenu(false);
        repaint();
        return true;
    }
    action = FIRE;
    return false;
}

void Screen::keyReleased(int vk, int, unsigned) {
    int action = getGameAction(vk);
    if (isCancellableLoad()) {
        if (vk == VK_SOFT_RIGHT) cancelLoad();
        return;
    }
    InputRepaint changes(*this);
    if (vk == VK_SOFT_LEFT && leftSoftKeyReleased(action)) return;
    if (vk == VK_SOFT_RIGHT && !menuOpen && rightCommand) {
        fireCommand(rightCommand);
        repaint();
        return;
    }
    int taken = 0;
    if (menuOpen && menu) {
        if (vk == VK_SOFT_RIGHT) {
            openMenu(false);
            repaint();
        }
        taken = menu->keyReleased(vk, action);
    } else if (leftCommand && action == FIRE && fireWithLeftCommand) {
        fireWithLeftCommand = false;
        fireCommand(leftCommand);
        repaint();
        return;
    } else {
        taken = dispatchKeyReleased(vk, action);
    }
    if (taken) changes.taken();
}

int Screen::dispatchKeyPressed(int vk, int action) {
    if (!content) return 0;
    int taken = content->keyPressed(vk, action);
    if (!taken && (action == LEFT || action == RIGHT) && content->itemHeight > visibleHeight) {
        int offset = content->getScrollYOffset();
        int page = visibleHeight - uiScaled(40);
        if (action == RIGHT)
            offset = std::max(offset - page, visibleHeight - content->itemHeight);
        else
            offset = std::min(offset + page, 0);
        content->setScrollYOffsetNow(offset);
        content->loseFocusOutOfView();
        repaint();
    }
    return taken;
}

int Screen::dispatchKeyRepeated(int vk, int action) {
    return content ? content->keyRepeated(vk, action) : 0;
}

int Screen::dispatchKeyReleased(int vk, int action) {
    return content ? content->keyReleased(vk, action) : 0;
}

int Screen::dispatchPointerDragged(int x, int y) {
    if (!content) return 0;
    if (content->pointerDragged(x - content->relativeX, y - content->relativeY)) return 1;
    Item* f = content->getFocusedItem();
    if (!f) return 0;
    // Relative to the item's top-left corner, as its press and release are: a label beside
    // the content belongs to the item.
    int fx = content->relativeX + content->contentX + f->relativeX;
    int fy = content->relativeY + content->contentY + content->getScrollYOffset() + f->relativeY;
    return f->pointerDragged(x - fx, y - fy);
}

int Screen::commandAction(Command* cmd, Displayable*) {
    try {
        if (content && content->handleCommand(cmd)) return 1;
        if (!commandListener) return 0;
        commandListener->commandAction(cmd, this);
        return 1;
    } catch (...) {
        logCaughtError("a command's handler failed; the command counts as not handled");
        if (autoWidth || autoHeight) relayoutNeeded = true;
        return 0;
    }
}

// --- stylus ---

void Screen::pressInSoftKeyBar(int x) {
    if (x >= rightEdge) {
        if (menuOpen)
            openMenu(false);
        else if (rightCommand)
            fireCommand(rightCommand);
    } else if (x > leftEdge) {
        if (menuOpen) openMenu(false);
    } else if (menuOpen) {
        if (menu) menu->keyPressed(0, FIRE);
        openMenu(false);
    } else if (leftCommand) {
        fireCommand(leftCommand);
    } else if (menu && menu->size() > 0) {
        openMenu(true);
    }
    repaint();
}

void Screen::pointerPressed(int x, int y) {
    int H = fullHeight, T = titleBarHeight;
    if (isCancellableLoad()) {
        if (x > rightEdge && y >= H - T) cancelLoad();
        return;
    }
    if (codeKeypad && codeKeypad->getMode() && codeKeypad->hitTest(x, y)) {
        codeKeypad->pointerPressed(x, y);
        return;
    }
    if (StatusBar* bar = statusBarItem()) bar->pointerPressed(x, y);
    scrollBar->grab(x, y);
    if (strip && !menuOpen && x > leftEdge && x < rightEdge) {
        if (strip->pointerPressed(x - leftEdge, y - (H - T))) {
            stripPressed = true;
            repaintItem(leftEdge, H - T, leftEdge, rightEdge, strip.get());
        }
    }
    if (charKeypad && charKeypad->getMode() && !menuOpen && charKeypad->hitTest(x, y)) {
        if (charKeypad->pointerPressed(x, y)) repaint();
        return;
    }
    if (menuOpen && menu && y <= availableHeight + T) {
        if (menu->pointerPressed(x - menu->relativeX, y - menu->relativeY)) repaint();
        return;
    }
    if (header && header->pointerPressed(x - header->lastPaintX, y - header->lastPaintY)) return;
    if (y >= H - T) {
        pressInSoftKeyBar(x);
        return;
    }
    routeToBarThenContent(&Item::pointerPressed, x, y);
}

// Above the soft-key bar a stylus event goes to the scroll bar first, then to the content.
void Screen::routeToBarThenContent(int (Item::*op)(int, int), int x, int y) {
    if (scrollBar->scrollable && (scrollBar.get()->*op)(x - scrollBar->barX, y - scrollBar->barY))
        return;
    if (content && (content->*op)(x - content->relativeX, y - content->relativeY)) repaint();
}

bool Screen::pointerReleasedInStrip(int x, int y) {
    int H = fullHeight, T = titleBarHeight;
    if (!strip || menuOpen) return false;
    bool taken = x > leftEdge && x < rightEdge && strip->pointerReleased(x - leftEdge, y - (H - T));
    if (stripPressed || taken) {
        for (Item* i : strip->getItems()) i->endPress();
        bool wasPressed = stripPressed;
        stripPressed = false;
        if (wasPressed) repaint();
    }
    return taken;
}

void Screen::pointerReleased(int x, int y) {
    int H = fullHeight, T = titleBarHeight;
    if (pressedButton) dismissPressedButton();
    if (codeKeypad && codeKeypad->getMode()) {
        codeKeypad->pointerReleased();
        return;
    }
    if (charKeypad && charKeypad->getMode()) {
        charKeypad->pointerReleased();
        if (charKeypad->hitTest(x, y)) return;
    }
    if (isCancellableLoad()) return;
    if (scrollBar->endDrag()) return;
    pointerReleasedInStrip(x, y);
    if (y >= H - T) return;
    if (menuOpen && menu) {
        if (!menu->pointerReleased(x - menu->relativeX, y - menu->relativeY)) openMenu(false);
        repaint();
        return;
    }
    routeToBarThenContent(&Item::pointerReleased, x, y);
}

void Screen::pointerDragged(int x, int y) {
    if (codeKeypad && codeKeypad->getMode()) return;
    if (isCancellableLoad()) return;
    if (scrollBar->scrollable &&
        scrollBar->pointerDragged(x - scrollBar->barX, y - scrollBar->barY)) {
        repaint();
        return;
    }
    if (menuOpen) return;
    if (dispatchPointerDragged(x, y)) repaint();
}
