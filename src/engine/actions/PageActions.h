// The page actions: forms ("submit", "reset", "SpecialSubmit"), the items of the current
// screen ("focus", "hide", "show", "changecgp", "keyboardinput"), asking the user ("alert",
// "confirm") and choosing a script by a memory variable ("switchforward").
#pragma once

#include <memory>

#include "engine/ActionTable.h"
#include "engine/actions/PageAccess.h"
#include "platform/Str.h"

class Alert;
class BrowserVariables;
class Command;
class EngineHost;
class EventListener;
class Item;

class PageActions {
  public:
    // What these actions need of the engine.
    class Host : public virtual PageAccess {
      public:
        // The item that raised the event being handled.
        virtual Item* getEventItem() const = 0;
        virtual void runAction(const plat::WString& script) = 0;
        virtual BrowserVariables& variables() = 0;
    };

    // The keypad reports to `events`; questions are the shell's message boxes.
    PageActions(Host& engine, EventListener& events, EngineHost& shell);
    ~PageActions();
    void registerIn(ActionHandlers& table);

    void doSubmit(const plat::WString& call);
    void doReset(const plat::WString& call);
    void doSpecialSubmit(const plat::WString& call);
    void doFocus(const plat::WString& call);
    void doHide(const plat::WString& call);
    void doShow(const plat::WString& call);
    void doChangeCgp(const plat::WString& call);
    void doKeyboardInput(const plat::WString& call);
    void doAlert(const plat::WString& call);
    void doConfirm(const plat::WString& call);
    void doSwitchForward(const plat::WString& call);

  private:
    Host& engine;
    EventListener& events;
    EngineHost& shell;
    // The last alert shown and its "返" command; the next alert replaces them.
    std::unique_ptr<Alert> alert;
    std::unique_ptr<Command> alertBack;
};
