// The settings actions: storing a field's value ("save"), the font size ("setfont"), the
// traffic counters ("resetnetdata") and the reset of the application data ("clearapp").
#pragma once

#include "engine/ActionTable.h"
#include "engine/actions/PageAccess.h"
#include "platform/Str.h"

class BrowserSettings;
class Item;

class SettingsActions {
  public:
    // What these actions need of the engine.
    class Host : public virtual PageAccess {
      public:
        virtual BrowserSettings& settings() = 0;
        // The item that raised the event being handled.
        virtual Item* getEventItem() const = 0;
    };

    explicit SettingsActions(Host& engine) : engine(engine) {}
    void registerIn(ActionHandlers& table);

    void doSave(const plat::WString& call);
    void doSetFont(const plat::WString& call);
    void doResetNetData(const plat::WString& call);
    void doClearApp(const plat::WString& call);

  private:
    Host& engine;
};
