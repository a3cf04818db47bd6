// The engine's action handlers in their groups, and the table through which runAction
// reaches them. Each group registers its own actions and sees the engine only through the
// narrow interface it declares (the engine implements them all); a new action is a
// handler in its group's file and a row of that group's registration table.
#pragma once

#include "engine/ActionTable.h"
#include "engine/actions/NavigationActions.h"
#include "engine/actions/PageActions.h"
#include "engine/actions/PhoneSystemActions.h"
#include "engine/actions/SettingsActions.h"
#include "engine/actions/TableActions.h"

class EngineHost;
class PageBrowser;

class ActionGroups {
  public:
    // Every action has its handler once this is made.
    ActionGroups(PageBrowser& engine, EngineHost& shell);
    ActionGroups(const ActionGroups&) = delete;
    ActionGroups& operator=(const ActionGroups&) = delete;

    const ActionHandlers& handlers() const { return table; }
    // Where navigate sends "sms://" and "tel://" addresses.
    PhoneSystemActions& phone() { return phoneSystem; }

  private:
    NavigationActions navigation;
    PageActions page;
    TableActions tables;
    PhoneSystemActions phoneSystem;
    SettingsActions settings;
    ActionHandlers table;
};
