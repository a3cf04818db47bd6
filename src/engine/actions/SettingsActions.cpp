#include "engine/actions/SettingsActions.h"

namespace {

using S = SettingsActions;

constexpr ActionBinding<S> kBindings[] = {
    {ActionId::Save, &S::doSave},
    {ActionId::SetFont, &S::doSetFont},
    {ActionId::ResetNetData, &S::doResetNetData},
    {ActionId::ClearApp, &S::doClearApp},
};

}  // namespace

void SettingsActions::registerIn(ActionHandlers& table) {
    table.add(*this, kBindings);
}

void SettingsActions::doSave(const plat::WString&) {}
void SettingsActions::doSetFont(const plat::WString&) {}
void SettingsActions::doResetNetData(const plat::WString&) {}
void SettingsActions::doClearApp(const plat::WString&) {}
