/*
 * Distributes a screen's commands over the right key, the left key and a popup menu, and sends a
 * chosen one back to the screen. Additions end in placeCommand or, for sub-commands, under a
 * parent entry; each change refreshes the labels of SoftKeyBar, which reads this state.
 * menuCommands and the popup's items run in parallel, so one index serves both and they must
 * change together. The popup is created by the first addition, and opening or painting does
 * nothing before that.
 */
#include "ui/SoftKeyMenu.h"

#include <algorithm>

#include "ui/Command.h"
#include "ui/CommandItem.h"
#include "ui/Container.h"
#include "ui/DefaultStyles.h"
#include "ui/Graphics.h"
#include "ui/Screen.h"
#include "ui/UiMetrics.h"

namespace {

bool isBackLike(const Command* c) {
    return c->type == Command::BACK || c->type == Command::CANCEL || c->type == Command::EXIT;
}

// Hands a command back to the screen that fired it.
class ScreenCommandAdapter : public CommandListener {
  public:
    // The screen passed as source is also the receiver, so a fired command enters through the
    // screen's own commandAction.
    void commandAction(Command* cmd, Displayable* source) override {
        if (source) source->commandAction(cmd, source);
    }
};

}  // namespace

SoftKeyMenu::SoftKeyMenu(Screen& s)
    : screen(s), commandAdapter(std::make_unique<ScreenCommandAdapter>()) {}

SoftKeyMenu::~SoftKeyMenu() = default;

void SoftKeyMenu::ensureMenu() {
    if (menu) return;
    menu = std::make_unique<Container>(true, createSoftKeyCommandStyle().get());
    menu->setStyle(menu->style.get());
    menu->allowCycling = true;
    menu->layoutFlags |= LAYOUT_SHRINK;
    menu->screen = &screen;
}

// The index is valid for the popup's items too; -1 means that the command is not a top-level
// entry.
int SoftKeyMenu::menuIndexOf(const Command* cmd) const {
    auto it = std::find(menuCommands.begin(), menuCommands.end(), cmd);
    return it == menuCommands.end() ? -1 : int(it - menuCommands.begin());
}

void SoftKeyMenu::placeIntoMenu(Command* cmd, Style* s, int position) {
    // Both inserts use the clamped position, which keeps the command list and the popup's items
    // aligned.
    position = std::clamp(position, 0, int(menuCommands.size()));
    menuCommands.insert(menuCommands.begin() + position, cmd);
    menu->insert(position, new CommandItem(cmd, menu.get(), s));
}

void SoftKeyMenu::addCommand(Command* cmd, Style* s, bool repaintNow) {
    placeCommand(cmd, s ? s : createMenuCommandStyle().get(), repaintNow);
}

// A command shows on the soft keys and in the menu: with the menu closed only labels that
// changed need a repaint, of the soft-key bar.
void SoftKeyMenu::repaintCommands(const plat::WString& oldLeft, const plat::WString& oldRight) {
    if (!screen.isShown()) return;
    if (menuOpen)
        screen.repaint();
    else if (oldLeft != screen.softKeys.getLeftLabel() ||
             oldRight != screen.softKeys.getRightLabel())
        screen.repaintRect(screen.softKeys.softKeyBarRect());
}

// A command already on a key or in the menu is ignored. A back-like command takes a free right
// key, or displaces a holder with a higher priority number: 2 displaces 5, which moves to the end
// of the menu, while an equal number goes into the menu itself.
void SoftKeyMenu::placeCommand(Command* cmd, Style* s, bool repaintNow) {
    if (!cmd) return;
    ensureMenu();
    if (cmd == leftCommand || cmd == rightCommand || menuIndexOf(cmd) != -1) return;
    const plat::WString oldLeft = screen.softKeys.getLeftLabel();
    const plat::WString oldRight = screen.softKeys.getRightLabel();
    bool placed = false;
    if (isBackLike(cmd)) {
        if (!rightCommand) {
            rightCommand = cmd;
            placed = true;
        } else if (rightCommand->priority > cmd->priority) {
            Command* old = rightCommand;
            rightCommand = cmd;
            placeIntoMenu(old, s, int(menuCommands.size()));
            // As the menu's sole entry, the displaced command can be fired straight from the left
            // key.
            if (menuCommands.size() == 1) leftCommand = old;
            placed = true;
        }
    }
    if (!placed) {
        if (menuCommands.empty() && cmd->label.find(u"确定选择") != plat::WString::npos) {
            placeIntoMenu(cmd, s, 0);
            leftCommand = cmd;
        } else {
            // With no left command, the left key opens the menu instead of firing one entry.
            leftCommand = nullptr;
            // The new entry goes before the first one with a higher number, so equal priorities
            // keep their order of arrival: into 1, 3, 3 a new 3 goes to index 3 and a new 2 to
            // index 1.
            auto later =
                std::find_if(menuCommands.begin(), menuCommands.end(),
                             [cmd](const Command* c) { return c->priority > cmd->priority; });
            placeIntoMenu(cmd, s, int(later - menuCommands.begin()));
        }
    }
    screen.softKeys.updateSoftKeyLabels();
    if (repaintNow) repaintCommands(oldLeft, oldRight);
}

void SoftKeyMenu::addMenuCommand(Command* cmd, Command* parentCmd, Style* s, bool repaintNow) {
    if (!cmd) return;
    // Page menu commands (priority 4 and more) belong to the screen that shows them.
    if (cmd->priority >= 4 && std::none_of(ownedMenuCommands.begin(), ownedMenuCommands.end(),
                                           [cmd](const auto& c) { return c.get() == cmd; }))
        ownedMenuCommands.emplace_back(cmd);
    showMenuCommand(cmd, parentCmd, s, repaintNow);
}

// Without a parent the command becomes a top-level one. Otherwise the parent is looked for among
// the entries and their nested children, and if it is not found nothing is shown.
void SoftKeyMenu::showMenuCommand(Command* cmd, Command* parentCmd, Style* s, bool repaintNow) {
    if (!parentCmd) {
        placeCommand(cmd, s, repaintNow);
        return;
    }
    ensureMenu();
    CommandItem* parentItem = nullptr;
    for (Item* entry : menu->getItems()) {
        auto* ci = dynamic_cast<CommandItem*>(entry);
        if (!ci) continue;
        parentItem = ci->command == parentCmd ? ci : ci->findCommandItem(parentCmd);
        if (parentItem) break;
    }
    if (!parentItem) return;
    const plat::WString oldLeft = screen.softKeys.getLeftLabel();
    const plat::WString oldRight = screen.softKeys.getRightLabel();
    // Items publish their sub-commands at every focus change; each is shown once.
    if (!parentItem->findCommandItem(cmd)) parentItem->addChildCommand(cmd, s);
    // The parent now leads to a choice, so the left key must open the menu rather than fire the
    // parent.
    if (parentCmd == leftCommand) leftCommand = nullptr;
    screen.softKeys.updateSoftKeyLabels();
    if (repaintNow) repaintCommands(oldLeft, oldRight);
}

void SoftKeyMenu::addSubCommand(Command* cmd, Command* parentCmd, bool repaintNow) {
    // Bypasses addMenuCommand, so the screen takes no ownership whatever the priority.
    if (cmd) showMenuCommand(cmd, parentCmd, createMenuCommandStyle().get(), repaintNow);
}

void SoftKeyMenu::removeAllCommands() {
    // The copy is needed because the loop below empties menuCommands, and the owned commands are
    // looked up only afterwards.
    const std::vector<Command*> removed = menuCommands;
    // Through the screen: a screen may take its own part in a command's removal.
    while (!menuCommands.empty()) screen.removeCommand(menuCommands.front());
    std::vector<std::unique_ptr<Command>> leaving;
    for (Command* cmd : removed) {
        auto it = std::find_if(ownedMenuCommands.begin(), ownedMenuCommands.end(),
                               [cmd](const auto& c) { return c.get() == cmd; });
        // Commands that addMenuCommand did not take over belong to others and merely leave the
        // menu.
        if (it == ownedMenuCommands.end()) continue;
        leaving.push_back(std::move(*it));
        ownedMenuCommands.erase(it);
    }
    retiredMenuCommands = std::move(leaving);
}

// A freed right key is refilled with the first BACK or CANCEL command in menu order; EXIT does not
// qualify here. This branch repaints by itself, whereas removing a menu entry only updates the
// labels.
void SoftKeyMenu::removeCommand(Command* cmd) {
    if (!cmd) return;
    if (cmd == rightCommand) {
        const plat::WString oldLeft = screen.softKeys.getLeftLabel();
        const plat::WString oldRight = screen.softKeys.getRightLabel();
        rightCommand = nullptr;
        auto it = std::find_if(menuCommands.begin(), menuCommands.end(), [](const Command* c) {
            return c->type == Command::BACK || c->type == Command::CANCEL;
        });
        if (it != menuCommands.end()) rightCommand = *it;
        screen.softKeys.updateSoftKeyLabels();
        repaintCommands(oldLeft, oldRight);
        return;
    }
    int index = menuIndexOf(cmd);
    if (index == -1) return;
    menuCommands.erase(menuCommands.begin() + index);
    if (menu) menu->remove(index);
    if (cmd == leftCommand) leftCommand = nullptr;
    screen.softKeys.updateSoftKeyLabels();
}

void SoftKeyMenu::setItemCommands(std::vector<Command*>* list, Item* item) {
    itemCommandsOwner = item;
    if (!list) {
        // The commands belong to their items (and some are process-wide): only the list goes.
        itemCommands.clear();
        return;
    }
    // Iterating over a copy keeps the loop valid if adding a command changes the item's own list.
    std::vector<Command*> commands = *list;
    for (Command* cmd : commands) {
        addCommand(cmd, nullptr, true);
        itemCommands.push_back(cmd);
    }
}

void SoftKeyMenu::removeItemCommands(Item*) {
    std::vector<Command*> commands;
    // The swap empties the member first, so a nested call during the removals finds nothing left
    // to remove.
    commands.swap(itemCommands);
    for (Command* cmd : commands) screen.removeCommand(cmd);
    if (menu)
        for (Item* entry : menu->getItems()) entry->isLayoutValid = false;
}

void SoftKeyMenu::fireCommand(Command* cmd) {
    // The menu closes before the command runs, so its handler finds the screen with the menu
    // closed.
    if (menuOpen) {
        openMenu(false);
        screen.repaint();
    }
    commandAdapter->commandAction(cmd, &screen);
}

// Focus returns to the first entry at each opening, and the notifications go out only when the
// state really changes. menuOpen must be set before the labels are updated, because they depend on
// it.
void SoftKeyMenu::openMenu(bool open) {
    if (!menu) return;
    if (open && !menuOpen) {
        menu->setFocusIndex(0);
        menu->showNotify();
    } else if (!open && menuOpen) {
        menu->hideNotify();
    }
    screen.keypads.setOverlayFlag(1, open);
    menuOpen = open;
    screen.softKeys.updateSoftKeyLabels();
}

void SoftKeyMenu::paintMenu(Graphics* g) {
    if (!menu) return;
    const int T = screen.titleBarHeight, width = screen.width, fullHeight = screen.fullHeight;
    menu->getItemWidth(width, width);
    for (Item* entry : menu->getItems()) {
        // Widening the entries to the popup's measured width changes their layout, so entries and
        // popup are invalidated before the height is taken.
        entry->minWidth = menu->itemWidth - uiScaled(4);
        entry->isLayoutValid = false;
    }
    menu->isLayoutValid = false;
    int menuHeight = menu->getItemHeight(width, width);
    int y1 = screen.marginTop + T + screen.headerHeight;
    {
        GraphicsClip clip(g, 0, y1, width, fullHeight - y1);
        menu->setScrollHeight(fullHeight - T - y1);
        // The popup sits on the soft-key bar and grows upwards to y1 at most. With fullHeight 320,
        // T 20 and y1 40, a height of 100 gives y = 200; a height of 400 gives y = 40, and the
        // content scrolls within 260 pixels.
        int y = std::max(fullHeight - T - menuHeight, y1);
        menu->relativeX = 0;
        menu->relativeY = y;
        menu->paint(0, y, 0, width, g, true);
    }
    g->setClip(0, 0, width, screen.lastHeight);
}

void SoftKeyMenu::forgetItem(const Item* item) {
    // Clears the owner also when it lies inside the deleted item, as the pointer would dangle; the
    // list of commands is kept.
    if (isWithinItem(itemCommandsOwner, item)) itemCommandsOwner = nullptr;
}
