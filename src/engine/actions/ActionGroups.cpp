#include "engine/actions/ActionGroups.h"

#include <cassert>

#include "engine/PageBrowser.h"

ActionGroups::ActionGroups(PageBrowser& engine, EngineHost& shell)
    : navigation(engine),
      page(engine, engine, shell),
      tables(engine),
      phoneSystem(engine),
      settings(engine) {
    navigation.registerIn(table);
    page.registerIn(table);
    tables.registerIn(table);
    phoneSystem.registerIn(table);
    settings.registerIn(table);
    table.add(ActionId::Connect, [&engine](const plat::WString& call) { engine.doConnect(call); });
    // Accepted and ignored.
    table.add(ActionId::QuickInput, [](const plat::WString&) {});
    assert(table.missing().empty());
}
