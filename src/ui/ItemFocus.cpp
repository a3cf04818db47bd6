// Item focus, press, keys, stylus, commands, visibility and the focus events.
#include <algorithm>

#include "ui/Command.h"
#include "ui/Container.h"
#include "ui/DefaultStyles.h"
#include "ui/Event.h"
#include "ui/Item.h"
#include "ui/ItemView.h"
#include "ui/Screen.h"
#include "ui/Style.h"
#include "util/CaughtError.h"

// Handles what happens to an item between gaining and losing the focus, and what hiding or showing
// it does to its container. focus() puts on the focused style and returns the earlier one, which
// the caller keeps and hands to defocus(). Stylus input is turned into FIRE key events, so it
// reaches the same release code that runs the default command. Commands are gathered from the item
// up through its parents into one shared list for the screen's menu. setVisible() settles the
// container's focus and scroll position before it changes the item's own flags.
StyleRef Item::focus(Style* focused, int direction) {
    (void)direction;
    if (Screen* s = getScreen()) s->infoLine.setInfoText(infoText);
    StyleRef previous = style;
    // A style that was set but not yet applied is applied first, so the focused style goes on top
    // of a complete normal one.
    if (style && !isStyleApplied) setStyle(style.get());
    // The item's own focusedStyle wins over the one the caller passes; getFocusedStyle() is asked
    // only when both are null.
    Style* next = focusedStyle ? focusedStyle.get() : focused ? focused : getFocusedStyle();
    setStyle(next);
    isFocused = true;
    if (hasCommands()) showCommands();
    fireFocusEvent();
    return previous ? previous : defaultItemStyle();
}

void Item::defocus(Style* restoreStyle) {
    Screen* s = getScreen();
    if (s) s->infoLine.setInfoText(u"");
    // Must come before the style is restored: endPress() may put styleBeforePress back, and
    // restoreStyle has to be the last one set.
    endPress();
    if (restoreStyle) {
        setStyle(restoreStyle);
    } else {
        background = nullptr;
        border = nullptr;
        style = nullptr;
    }
    isFocused = false;
    if (hasCommands() && s) s->menu.removeItemCommands(this);
    fireLoseFocusEvent();
}

int Item::beginPress() {
    isPressed = true;
    return 0;
}

// Does nothing unless a press is open, so defocus(), hideNotify() and a key release can each call
// it without checking.
void Item::endPress() {
    if (!isPressed) return;
    isPressed = false;
    if (styleBeforePress && styleBeforePress != style) {
        // Holds a reference to the pressed style, because setStyle() replaces the member while its
        // View property is still needed below.
        StyleRef pressed = style;
        setStyle(styleBeforePress.get());
        bool pressedHadView = pressed && pressed->getViewProperty(StylePropertyId::View);
        if (pressedHadView && !styleBeforePress->getViewProperty(StylePropertyId::View))
            view = nullptr;
    }
    styleBeforePress = nullptr;
}

int Item::keyPressed(int keyCode, int gameAction) {
    // The digit 5 can arrive as FIRE too; it is left out so that it stays a plain digit. The
    // result is that of beginPress(), which is 0 here although the press has begun.
    if (gameAction == FIRE && keyCode != KEY_NUM5 && appearanceMode != PLAIN) return beginPress();
    return 0;
}

void Item::fireCommandOf(Command* command) {
    if (itemCommandListener)
        itemCommandListener->commandAction(command, this);
    else if (Screen* s = getScreen())
        s->menu.fireCommand(command);
}

int Item::keyReleased(int keyCode, int gameAction) {
    if (gameAction == FIRE && keyCode != KEY_NUM5 && appearanceMode != PLAIN && isPressed) {
        // The press ends before the command runs, so the listener finds the item in its normal
        // style and may change it.
        endPress();
        if (defaultCommand) fireCommandOf(defaultCommand);
        return 1;
    }
    if (keyCode == KEY_CANCEL && hasCommands()) {
        Command* best = nullptr;
        // The lowest priority number wins and a tie keeps the command added first: with priorities
        // 3, 1, 1 the second one fires.
        for (Command* c : commands)
            if (c->type == Command::CANCEL && (!best || c->priority < best->priority)) best = c;
        if (best) fireCommandOf(best);
    }
    return 0;
}

// A typed character counts as a full press and release, a repeated one only as a repeat. The
// action is NONE, so a character never acts as FIRE in the base handlers.
int Item::characterTyped(char16_t ch, bool repeated) {
    if (repeated) return keyRepeated(int(ch), NONE);
    const int taken = keyPressed(int(ch), NONE);
    return keyReleased(int(ch), NONE) | taken;
}

int Item::pointerPressed(int x, int y) {
    return isInItemArea(x, y) ? keyPressed(KEY_STYLUS, FIRE) : 0;
}

int Item::pointerReleased(int x, int y) {
    return isInItemArea(x, y) ? keyReleased(KEY_STYLUS, FIRE) : 0;
}

void Item::hideNotify() {
    isShown = false;
    isOnScreen = false;
    if (isPressed) endPress();
}

void Item::addCommand(Command* command) {
    // Duplicates are found by pointer, so two command objects with equal ids can both be in the
    // list.
    if (!command || std::find(commands.begin(), commands.end(), command) != commands.end()) return;
    commands.push_back(command);
    // A hidden item has to stay PLAIN to be passed over by focus searches, so the change goes into
    // the saved mode that setVisible() brings back.
    if (isHidden) {
        if (savedAppearanceMode == PLAIN) savedAppearanceMode = HYPERLINK;
    } else if (appearanceMode == PLAIN) {
        appearanceMode = HYPERLINK;
    }
    if (isFocused) showCommands();
}

void Item::removeCommand(Command* command) {
    if (!command || commands.empty()) return;
    // Commands without an id (-1) are matched by identity: every command starts with -1,
    // so matching ids alone would remove all of them.
    auto same = [command](const Command* c) {
        return c == command || (command->id != -1 && c->id == command->id);
    };
    if (defaultCommand && command->id != -1 && defaultCommand->id == command->id)
        defaultCommand->id = -1;
    Screen* s = isFocused ? getScreen() : nullptr;
    for (auto it = commands.begin(); it != commands.end();) {
        if (same(*it)) {
            it = commands.erase(it);
            if (s) s->removeCommand(command);
        } else {
            ++it;
        }
    }
}

int Item::addSubCommand(Command* command, Command* parentCommand) {
    subCommands.emplace_back(command, parentCommand);
    return 1;
}

// Own commands come first, then those of each parent. The root hands the finished list to the
// menu, and only then, as the recursion returns, are sub commands added, the outermost item's
// first.
void Item::collectCommands(std::vector<Command*>& list) {
    list.insert(list.end(), commands.begin(), commands.end());
    Screen* s = getScreen();
    if (parent)
        parent->collectCommands(list);
    else if (s)
        s->menu.setItemCommands(&list, this);
    if (!s) return;
    for (auto& [cmd, parentCmd] : subCommands) s->menu.addSubCommand(cmd, parentCmd, false);
}

void Item::showCommands() {
    auto& list = softKeyCommandList();
    // The list is shared by the whole process, so the commands of the item focused before must go
    // first.
    list.clear();
    collectCommands(list);
}

int Item::handleCommand(Command* command) {
    // An item with sub commands but no commands of its own declines here, since the sub commands
    // are looked at only further down.
    if (commands.empty() || !itemCommandListener) return 0;
    bool mine = std::find(commands.begin(), commands.end(), command) != commands.end() ||
                std::any_of(subCommands.begin(), subCommands.end(),
                            [command](const auto& p) { return p.first == command; });
    if (!mine) return 0;
    itemCommandListener->commandAction(command, this);
    return 1;
}

void Item::fireFocusEvent() {
    if (!eventListener || onFocusAction.empty()) return;
    Event e(onFocusAction);
    eventListener->handleEvent(&e);
}

void Item::fireLoseFocusEvent() {
    if (!eventListener || onLoseFocusAction.empty()) return;
    Event e(onLoseFocusAction);
    eventListener->handleEvent(&e);
}

void Item::notifyStateChanged() {
    if (itemStateListener) {
        try {
            itemStateListener->itemStateChanged(this);
        } catch (...) {
            // A failing listener must not keep the screen from hearing of the change.
            logCaughtError("an item's state listener failed");
        }
    }
    // Looked up after the item's listener has run, so a popup that it opened or closed is taken
    // into account. A popup's listener goes before that of the item's own screen.
    Screen* s = currentPopupScreen() ? currentPopupScreen() : getScreen();
    if (s && s->itemStateListener) s->itemStateListener->itemStateChanged(this);
}

// --- visibility ---

void Item::hideInContainer() {
    auto* c = dynamic_cast<Container*>(parent);
    if (!c) return;
    const auto& items = c->getItems();
    int index = int(std::find(items.begin(), items.end(), this) - items.begin());
    if (c->getFocusedItem() == this) {
        if (Screen* s = getScreen()) s->menu.removeItemCommands(this);
        if (c->focusClosestBefore(index) && c->getFocusedIndex() > index) {
            // The focus went to a child below, which moves up by the height and the gap. With
            // offset -120, gap 4 and height 30 the new offset is -86; from -20 it would be 14, so
            // it stops at 0.
            c->setScrollYOffsetNow(
                std::min(0, c->getScrollYOffset() + c->paddingVertical + itemHeight));
        } else if (c->getFocusedItem()) {
            c->scrollToItem(0, c->getFocusedItem());
        }
    } else if (index < c->getFocusedIndex()) {
        c->setScrollYOffsetNow(std::min(0, c->getScrollYOffset() + itemHeight));
        for (Item* a = this; a; a = a->parent)
            if (a == this || a->internalX != NO_INTERNAL_AREA) a->internalY += itemHeight;
    }
}

void Item::showInContainer() {
    auto* c = dynamic_cast<Container*>(parent);
    if (!c || c->getFocusedItem() == this) return;
    const auto& items = c->getItems();
    int index = int(std::find(items.begin(), items.end(), this) - items.begin());
    // Only an item above the focused child shifts what the user is looking at; one below it needs
    // no correction.
    if (index >= c->getFocusedIndex()) return;
    int h = savedHeight;
    if (h == 0) {
        // No height was saved, so the item is measured now, and the layout must see it as visible.
        isHidden = false;
        h = getItemHeight(c->contentWidth, c->contentWidth);
    }
    // Keeps the focused child in place on the screen: at offset -90, an item 30 high gives -120. A
    // list at its top stays there.
    if (int off = c->getScrollYOffset(); off != 0) c->setScrollYOffsetNow(off - h);
    for (Item* a = this; a; a = a->parent)
        if (a == this || a->internalX != NO_INTERNAL_AREA) a->internalY += h;
}

void Item::setVisible(bool visible) {
    // Hiding twice must stop here, or PLAIN would be saved over the mode to restore.
    if (visible == !isHidden) return;
    if (visible) {
        showInContainer();
        appearanceMode = savedAppearanceMode;
    } else {
        hideInContainer();
        savedAppearanceMode = appearanceMode;
        savedHeight = itemHeight;
        appearanceMode = PLAIN;
    }
    isHidden = !visible;
    requestInit();
}
