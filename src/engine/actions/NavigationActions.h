// The navigation actions: opening addresses ("forward", "velaforward", "getdata",
// "update"), moving in the history ("back", "forback", "gohome") and reloading the current
// page at once or after some seconds ("refresh", on a RefreshThread).
#pragma once

#include <memory>

#include "engine/ActionTable.h"
#include "engine/actions/PageAccess.h"
#include "platform/Str.h"

class BrowserSettings;
class PageHistory;

class NavigationActions {
  public:
    // What these actions need of the engine.
    class Host : public virtual PageAccess {
      public:
        virtual void goHistory(int steps) = 0;
        virtual PageHistory& history() = 0;
        virtual BrowserSettings& settings() = 0;
    };

    explicit NavigationActions(Host& engine) : engine(engine) {}
    void registerIn(ActionHandlers& table);

    void doForward(const plat::WString& call);
    void doVelaForward(const plat::WString& call);
    void doGetData(const plat::WString& call);
    void doUpdate(const plat::WString& call);
    void doBack(const plat::WString& call);
    void doForBack(const plat::WString& call);
    void doGoHome(const plat::WString& call);
    void doRefresh(const plat::WString& call);

  private:
    void refreshAfter(const plat::WString& call, int depth);
    void refreshThreadProc(int seconds, const std::weak_ptr<bool>& life);
    // Reloads the current page in its place (the reload of "refresh").
    void reloadCurrentPage();

    Host& engine;
    // Held by the RefreshThreads: they end when the actions (the engine) are gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
