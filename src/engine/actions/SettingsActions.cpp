/*
 * Maps the settings actions to their handlers, which turn an action call into a change made
 * through engine.settings(). The value to store comes from the call's argument or from the form
 * field behind the event, read by eventValue. Nothing is remembered here between calls; the
 * settings object holds the state.
 */
#include "engine/actions/SettingsActions.h"

#include "engine/BrowserSettings.h"
#include "engine/actions/FieldAccess.h"
#include "ui/Screen.h"

namespace {

using S = SettingsActions;

constexpr ActionBinding<S> kBindings[] = {
    {ActionId::Save, &S::doSave},
    {ActionId::SetFont, &S::doSetFont},
    {ActionId::ResetNetData, &S::doResetNetData},
    {ActionId::ClearApp, &S::doClearApp},
};

// The form value of the item that raised the event; empty for other items.
plat::WString eventValue(Item* item) {
    Inputable* field = formFieldOf(item);
    return field ? field->getValue() : plat::WString();
}

}  // namespace

void SettingsActions::registerIn(ActionHandlers& table) {
    table.add(*this, kBindings);
}

void SettingsActions::doSave(const plat::WString& call) {
    Item* item = engine.getEventItem();
    // A field without a name has no key to store under.
    if (!item || item->name.empty()) return;
    plat::WString mode = namedArgument(call, ActionId::Save);
    engine.settings().setSetting(item->name, eventValue(item), 0, false,
                                 mode.empty() ? plat::WStringView(u"all") : mode);
}

void SettingsActions::doSetFont(const plat::WString& call) {
    plat::WString size = namedArgument(call, ActionId::SetFont);
    // A size given in the call wins; otherwise the field that raised the event supplies it, and
    // with neither the stored size stays.
    if (size.empty()) size = eventValue(engine.getEventItem());
    if (size.empty()) return;
    engine.settings().setSetting(u"sys-fontsize", size, 0, false, u"all");
    // Comes after the store, so that a layout made from here on can read the new size.
    if (Screen* s = engine.currentScreen()) s->invalidateLayout();
}

void SettingsActions::doResetNetData(const plat::WString&) {
    engine.settings().resetTrafficCounters();
}

void SettingsActions::doClearApp(const plat::WString&) {
    engine.settings().resetApplicationData();
}
