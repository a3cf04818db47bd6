// Screen commands: placing them on the soft keys and in the soft-key menu, firing them,
// the labels, the middle strip, scrolling by the scroll bar and the keypads.
#include <algorithm>

#include "ui/Command.h"
#include "ui/CommandItem.h"
#include "ui/Container.h"
#include "ui/DefaultStyles.h"
#include "ui/InlineContainer.h"
#include "ui/Screen.h"
#include "ui/WidgetInterfaces.h"

namespace {

// Commands of these types compete for the right soft key in placeCommand; the others go straight
// to the menu.
bool isBackLike(const Command* c) {
    return c->type == Command::BACK || c->type == Command::CANCEL || c->type == Command::EXIT;
}

}  // namespace

// The menu stays null until the first command needs it, which is why openMenu and removeCommand
// test the pointer.
void Screen::ensureMenu() {
    if (menu) return;
    menu = std::make_unique<Container>(true, createSoftKeyCommandStyle().get());
    menu->setStyle(menu->style.get());
    menu->allowCycling = true;
    menu->layoutFlags |= LAYOUT_SHRINK;
    menu->screen = this;
}

// The index also addresses the command's item in menu, because placeIntoMenu inserts into both at
// the same position.
int Screen::menuIndexOf(const Command* cmd) const {
    auto it = std::find(menuCommands.begin(), menuCommands.end(), cmd);
    return it == menuCommands.end() ? -1 : int(it - menuCommands.begin());
}

// Needs ensureMenu to have run. Both lists must change together, or removeCommand would take out
// another command's item. The position is clamped first: 5 with two commands becomes 2, an append.
void Screen::placeIntoMenu(Command* cmd, Style* s, int position) {
    position = std::clamp(position, 0, int(menuCommands.size()));
    menuCommands.insert(menuCommands.begin() + position, cmd);
    menu->insert(position, new CommandItem(cmd, menu.get(), s));
}

void Screen::addCommand(Command* cmd, Style* s, bool repaintNow) {
    placeCommand(cmd, s ? s : createMenuCommandStyle().get(), repaintNow);
}

// A command shows on the soft keys and in the menu: with the menu closed only labels that
// changed need a repaint, of the soft-key bar.
void Screen::repaintCommands(const plat::WString& oldLeft, const plat::WString& oldRight) {
    if (!isShown()) return;
    if (menuOpen)
        repaint();
    else if (oldLeft != leftLabel || oldRight != rightLabel)
        repaintRect(softKeyBarRect());
}

// Gives a command its place: the right soft key for a back-like one that wins it, otherwise the
// menu. A null command, or one already on a key or at the top level of the menu, changes nothing,
// so repeated calls add no duplicates.
void Screen::placeCommand(Command* cmd, Style* s, bool repaintNow) {
    if (!cmd) return;
    ensureMenu();
    if (cmd == leftCommand || cmd == rightCommand || menuIndexOf(cmd) != -1) return;
    const plat::WString oldLeft = leftLabel, oldRight = rightLabel;
    bool placed = false;
    if (isBackLike(cmd)) {
        if (!rightCommand) {
            rightCommand = cmd;
            placed = true;
        } else if (rightCommand->priority > cmd->priority) {
            // The smaller priority value wins the right key: with 5 there and 2 arriving, 2 takes
            // the key and 5 goes to the end of the menu. On equal values the holder stays and the
            // newcomer falls through to the menu.
            Command* old = rightCommand;
            rightCommand = cmd;
            placeIntoMenu(old, s, int(menuCommands.size()));
            // As the only menu entry, the displaced command can sit on the left key itself instead
            // of behind the menu caption.
            if (menuCommands.size() == 1) leftCommand = old;
            placed = true;
        }
    }
    if (!placed) {
        // Only the first menu entry can get the left key this way; it is listed in the menu as
        // well.
        if (menuCommands.empty() && cmd->label.find(u"确定选择") != plat::WString::npos) {
            placeIntoMenu(cmd, s, 0);
            leftCommand = cmd;
        } else {
            // With no left command, updateSoftKeyLabels puts the menu caption on the left key.
            leftCommand = nullptr;
            // Inserting before the first larger priority keeps equal ones in order of arrival:
            // among 1, 3, 3 a new 2 goes to index 1 and a new 3 to index 3.
            auto later =
                std::find_if(menuCommands.begin(), menuCommands.end(),
                             [cmd](const Command* c) { return c->priority > cmd->priority; });
            placeIntoMenu(cmd, s, int(later - menuCommands.begin()));
        }
    }
    updateSoftKeyLabels();
    if (repaintNow) repaintCommands(oldLeft, oldRight);
}

void Screen::addMenuCommand(Command* cmd, Command* parentCmd, Style* s, bool repaintNow) {
    if (!cmd) return;
    // Page menu commands (priority 4 and more) belong to the screen that shows them.
    if (cmd->priority >= 4 && std::none_of(ownedMenuCommands.begin(), ownedMenuCommands.end(),
                                           [cmd](const auto& c) { return c.get() == cmd; }))
        ownedMenuCommands.emplace_back(cmd);
    showMenuCommand(cmd, parentCmd, s, repaintNow);
}

// Without a parent the command goes through placeCommand. With one it becomes a child of the
// parent's menu item, and if that item is not found nothing is shown.
void Screen::showMenuCommand(Command* cmd, Command* parentCmd, Style* s, bool repaintNow) {
    if (!parentCmd) {
        placeCommand(cmd, s, repaintNow);
        return;
    }
    ensureMenu();
    CommandItem* parentItem = nullptr;
    for (Item* entry : menu->getItems()) {
        auto* ci = dynamic_cast<CommandItem*>(entry);
        if (!ci) continue;
        // The parent may itself be a sub-command, so each top-level item is also searched below.
        parentItem = ci->command == parentCmd ? ci : ci->findCommandItem(parentCmd);
        if (parentItem) break;
    }
    if (!parentItem) return;
    const plat::WString oldLeft = leftLabel, oldRight = rightLabel;
    // Items publish their sub-commands at every focus change; each is shown once.
    if (!parentItem->findCommandItem(cmd)) parentItem->addChildCommand(cmd, s);
    // A parent on the left key would fire directly and hide its new children, so the key goes back
    // to opening the menu.
    if (parentCmd == leftCommand) leftCommand = nullptr;
    updateSoftKeyLabels();
    if (repaintNow) repaintCommands(oldLeft, oldRight);
}

void Screen::addSubCommand(Command* cmd, Command* parentCmd, bool repaintNow) {
    if (cmd) showMenuCommand(cmd, parentCmd, createMenuCommandStyle().get(), repaintNow);
}

void Screen::removeAllCommands() {
    // The copy is needed because the removals empty menuCommands, and the ownership pass below
    // still has to know which commands were there.
    const std::vector<Command*> removed = menuCommands;
    while (!menuCommands.empty()) removeCommand(menuCommands.front());
    std::vector<std::unique_ptr<Command>> leaving;
    for (Command* cmd : removed) {
        auto it = std::find_if(ownedMenuCommands.begin(), ownedMenuCommands.end(),
                               [cmd](const auto& c) { return c.get() == cmd; });
        if (it == ownedMenuCommands.end()) continue;
        leaving.push_back(std::move(*it));
        ownedMenuCommands.erase(it);
    }
    // The commands just removed are kept here rather than destroyed, so pointers to them outlive
    // this call; the assignment frees the batch held before.
    retiredMenuCommands = std::move(leaving);
}

void Screen::removeCommand(Command* cmd) {
    if (!cmd) return;
    if (cmd == rightCommand) {
        const plat::WString oldLeft = leftLabel, oldRight = rightLabel;
        rightCommand = nullptr;
        auto it = std::find_if(menuCommands.begin(), menuCommands.end(), [](const Command* c) {
            return c->type == Command::BACK || c->type == Command::CANCEL;
        });
        if (it != menuCommands.end()) rightCommand = *it;
        updateSoftKeyLabels();
        repaintCommands(oldLeft, oldRight);
        return;
    }
    int index = menuIndexOf(cmd);
    if (index == -1) return;
    menuCommands.erase(menuCommands.begin() + index);
    if (menu) menu->remove(index);
    // The left key then shows the menu caption, or nothing if this was the last entry.
    if (cmd == leftCommand) leftCommand = nullptr;
    updateSoftKeyLabels();
}

// A null list only forgets the recorded commands and leaves the keys and menu as they are.
// Otherwise the commands are added to those already recorded.
void Screen::setItemCommands(std::vector<Command*>* list, Item* item) {
    itemCommandsOwner = item;
    if (!list) {
        // The commands belong to their items (and some are process-wide): only the list goes.
        itemCommands.clear();
        return;
    }
    // Looping over a copy keeps the iteration valid even if the caller passes itemCommands itself,
    // which grows in the loop.
    std::vector<Command*> commands = *list;
    for (Command* cmd : commands) {
        addCommand(cmd, nullptr, true);
        itemCommands.push_back(cmd);
    }
}

// The argument is ignored: whatever setItemCommands recorded is removed, for whichever item.
void Screen::removeItemCommands(Item*) {
    std::vector<Command*> commands;
    commands.swap(itemCommands);
    for (Command* cmd : commands) removeCommand(cmd);
    if (menu)
        for (Item* entry : menu->getItems()) entry->isLayoutValid = false;
}

// Builds a new strip from the items; the next paint lays it out. An empty list clears stripItems
// but leaves the present strip in place.
void Screen::rebuildMenu(std::vector<Item*> items) {
    stripItems = std::move(items);
    if (stripItems.empty()) return;
    // The replaced container lives on until the next rebuild.
    previousStrip = std::move(strip);
    strip = std::make_unique<InlineContainer>(softKeyBarStyle());
    strip->screen = this;
    for (Item* i : stripItems) strip->add(i);
    relayoutNeeded = true;
}

// The menu is closed before the command runs, so the handler finds the screen without it and may
// open it again.
void Screen::fireCommand(Command* cmd) {
    if (menuOpen) {
        openMenu(false);
        repaint();
    }
    commandAdapter->commandAction(cmd, this);
}

void Screen::openMenu(bool open) {
    if (!menu) return;
    // Focus and notifications change only on a real transition; opening an open menu keeps its
    // focused entry.
    if (open && !menuOpen) {
        menu->setFocusIndex(0);
        menu->showNotify();
    } else if (!open && menuOpen) {
        menu->hideNotify();
    }
    overlayFlags = open ? overlayFlags | 1 : overlayFlags & ~1;
    menuOpen = open;
    updateSoftKeyLabels();
}

// Derives both labels from the menu state and the two key commands, so it must run after any
// change to these. An empty menu leaves the left label blank.
void Screen::updateSoftKeyLabels() {
    leftLabel.clear();
    rightLabel.clear();
    if (menu && menu->size() > 0) {
        leftLabel = menuOpen || !leftCommand ? plat::WString(u"菜单") : leftCommand->label;
        if (menuOpen) rightLabel = u"取消";
    }
    if (rightCommand && !menuOpen) rightLabel = rightCommand->label;
}

// The offset runs from 0 at the top down to visibleHeight - itemHeight, and a positive delta moves
// towards the top. With 200 visible of 500 the lower limit is -300: at offset -280 a delta of -40
// is cut to -20. Content that fits does not scroll.
void Screen::scrollContentBy(int delta) {
    if (!content || content->itemHeight <= visibleHeight) return;
    int offset = content->getScrollYOffset();
    if (delta < 0) delta = std::max(delta, visibleHeight - content->itemHeight - offset);
    if (delta > 0) delta = std::min(delta, -offset);
    content->setScrollYOffsetNow(offset + delta);
    content->loseFocusOutOfView();
    repaint();
}

void Screen::setPressedButton(Item* button) {
    pressedButton = button;
    paintCounter = 0;
}

// --- keypads ---

void Screen::showKeypad(bool open, KeypadTarget* target, int mode) {
    if (!charKeypad && widgetFactory().createCharKeypad)
        charKeypad = widgetFactory().createCharKeypad(this);
    // The target is stored before the early returns, so an open keypad types into the new field
    // even when its mode stays the same.
    keypadTarget = target;
    keypadTargetItem = target ? target->asItem() : nullptr;
    if (!charKeypad) return;
    int current = charKeypad->getMode();
    // Mode 0 means closed. Closing a closed keypad or opening it in its present mode does nothing;
    // going from mode 2 to 3 does call setMode.
    if ((current != 0) == open && (!open || current == mode)) return;
    charKeypad->setMode(open ? mode : 0);
}

void Screen::showCodeKeypad(EventListener* browser, const plat::WString& text, int mode) {
    if (!codeKeypad && widgetFactory().createStockCodeKeypad)
        codeKeypad = widgetFactory().createStockCodeKeypad(this);
    if (!codeKeypad) return;
    codeKeypad->open(browser, text);
    codeKeypad->setMode(mode);
}

KeypadPopup* Screen::getCodeKeypad() const {
    return codeKeypad.get();
}

// Turns a key's caption into an edit of the target: delete and backspace become key code 8, the
// clear captions empty the field, other text is inserted. The one-character clear caption must be
// tested before the size check, or it would be typed.
void Screen::onKeypadText(const plat::WString& text) {
    if (!keypadTarget || text.empty()) return;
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

// Makes the next paint run setSize again for the whole bounds, not just layout.
void Screen::onKeypadClosed() {
    laidOut = false;
}

// The argument is a mask, not a bit number: clearing 4 in 5 leaves 1, the value openMenu uses for
// the menu.
void Screen::setOverlayFlag(int bit, bool on) {
    overlayFlags = on ? overlayFlags | bit : overlayFlags & ~bit;
}
