// The adapters through which a page's items and soft keys reach the engine: an item's
// command labels map to action scripts raised as events (ItemActionListener); a screen's
// command labels map to action scripts the engine runs (CommandActionListener). Labels they
// do not know go to the listener installed before them.
#pragma once

#include <map>
#include <memory>

#include "platform/Str.h"
#include "ui/Event.h"

class PageContext;

class ItemActionListener : public ItemCommandListener {
  public:
    ItemActionListener(PageContext* browser, ItemCommandListener* next);

    // A known label with an action raises an Event named with the action (no source) to the
    // engine; any other command goes to the next listener.
    void commandAction(Command* command, Item* item) override;
    // Records label -> action; a label already known keeps its action.
    void stringAction(const plat::WString& label, const plat::WString& action) override;

    ItemCommandListener* next;  // not owned
    PageContext* browser;       // not owned
    std::map<plat::WString, plat::WString> actions;
};

class CommandActionListener : public CommandListener,
                              public std::enable_shared_from_this<CommandActionListener> {
  public:
    CommandActionListener(PageContext* browser, CommandListener* next);

    // A known label runs its action script; any other command goes to the next listener.
    // The listener lives until the script ends, even when a command file the script loads
    // replaces it on its screen.
    void commandAction(Command* command, Displayable* source) override;

    CommandListener* next;  // not owned: the engine's own command listener
    PageContext* browser;   // not owned
    std::map<plat::WString, plat::WString> actions;
};
