// Where a screen's commands show: the right soft key (a back-like command), the soft-key
// menu popup (a Container of CommandItems, in priority order) and the left soft key (the
// menu's single "确定选择" entry, or the menu itself). Also the focused item's commands and
// where a fired command goes: the content first, then the screen's CommandListener.
#pragma once

#include <memory>
#include <vector>

#include "platform/Str.h"

class Command;
class CommandListener;
class Container;
class Graphics;
class Item;
class Screen;
class Style;

class SoftKeyMenu {
  public:
    explicit SoftKeyMenu(Screen& screen);
    ~SoftKeyMenu();
    SoftKeyMenu(const SoftKeyMenu&) = delete;
    SoftKeyMenu& operator=(const SoftKeyMenu&) = delete;

    void setCommandListener(CommandListener* l) { commandListener = l; }
    // The same, and the screen keeps the listener (a page's adapter) until another listener
    // it keeps replaces it.
    void setCommandListener(std::shared_ptr<CommandListener> l) {
        commandListener = l.get();
        keptCommandListener = std::move(l);
    }
    CommandListener* getCommandListener() const { return commandListener; }

    void addCommand(Command* cmd, Style* style = nullptr, bool repaintNow = true);
    void placeCommand(Command* cmd, Style* style, bool repaintNow);
    // Page menu commands (priority 4 and more, made with new) become the screen's own.
    void addMenuCommand(Command* cmd, Command* parentCmd, Style* style, bool repaintNow);
    // An item's sub-command under its parent in the menu; the command stays its owner's.
    void addSubCommand(Command* cmd, Command* parentCmd, bool repaintNow);
    // Takes every command out of the menu. The page commands among them are deleted when the
    // next call replaces them, so that a handler still running for one finds it.
    void removeAllCommands();
    void removeCommand(Command* cmd);
    void setItemCommands(std::vector<Command*>* list, Item* item);
    void removeItemCommands(Item* item = nullptr);
    void fireCommand(Command* cmd);

    void openMenu(bool open);
    bool isMenuOpen() const { return menuOpen; }
    Container* getMenu() const { return menu.get(); }
    // The menu popup while it is open, else null.
    Container* shownMenu() const { return menuOpen ? menu.get() : nullptr; }
    void paintMenu(Graphics* g);
    const std::vector<Command*>& getMenuCommands() const { return menuCommands; }
    Command* getLeftCommand() const { return leftCommand; }
    Command* getRightCommand() const { return rightCommand; }

    // The item (or one above it) is being deleted.
    void forgetItem(const Item* item);

  private:
    void ensureMenu();
    int menuIndexOf(const Command* cmd) const;
    void placeIntoMenu(Command* cmd, Style* style, int position);
    void showMenuCommand(Command* cmd, Command* parentCmd, Style* style, bool repaintNow);
    void repaintCommands(const plat::WString& oldLeft, const plat::WString& oldRight);

    Screen& screen;
    Command* leftCommand = nullptr;   // not owned
    Command* rightCommand = nullptr;  // not owned
    std::vector<Command*> menuCommands;
    std::vector<std::unique_ptr<Command>> ownedMenuCommands;
    // The page commands the last removeAllCommands took out of the menu.
    std::vector<std::unique_ptr<Command>> retiredMenuCommands;
    std::unique_ptr<Container> menu;
    bool menuOpen = false;
    std::vector<Command*> itemCommands;
    Item* itemCommandsOwner = nullptr;
    CommandListener* commandListener = nullptr;
    std::unique_ptr<CommandListener> commandAdapter;
    std::shared_ptr<CommandListener> keptCommandListener;
};
