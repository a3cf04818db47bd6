/*
 * Builds the action groups and has each one enter its handlers in one shared table.
 */
#include "engine/actions/ActionGroups.h"

#include <cassert>

#include "engine/PageBrowser.h"

ActionGroups::ActionGroups(PageBrowser& engine, EngineHost& shell)
    : navigation(engine),
      page(engine, engine, shell),
      tables(engine, shell),
      phoneSystem(engine, shell),
      settings(engine) {
    // Done in the body because table is declared last and is constructed after the groups.
    navigation.registerIn(table);
    page.registerIn(table);
    tables.registerIn(table);
    phoneSystem.registerIn(table);
    settings.registerIn(table);
    engine.connectFlow().registerIn(table);
    // Accepted and ignored.
    table.add(ActionId::QuickInput, [](const plat::WString&) {});
    assert(table.missing().empty());
}
