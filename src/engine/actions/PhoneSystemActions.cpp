#include "engine/actions/PhoneSystemActions.h"

namespace {

using P = PhoneSystemActions;

constexpr ActionBinding<P> kBindings[] = {
    {ActionId::GetValueToSms, &P::doGetValueToSms},
    {ActionId::GetOutLookToID, &P::doGetOutLookToID},
    {ActionId::OpenSystemBrowser, &P::doOpenSystemBrowser},
    {ActionId::SpeedTest, &P::doSpeedTest},
    {ActionId::MinApp, &P::doMinApp},
    {ActionId::ExitApp, &P::doExitApp},
};

}  // namespace

void PhoneSystemActions::registerIn(ActionHandlers& table) {
    table.add(*this, kBindings);
}

void PhoneSystemActions::doGetValueToSms(const plat::WString&) {}
void PhoneSystemActions::doGetOutLookToID(const plat::WString&) {}
void PhoneSystemActions::doOpenSystemBrowser(const plat::WString&) {}
void PhoneSystemActions::doSpeedTest(const plat::WString&) {}
void PhoneSystemActions::doMinApp(const plat::WString&) {}

// No question is asked.
void PhoneSystemActions::doExitApp(const plat::WString&) {
    engine.saveAndExit();
}
