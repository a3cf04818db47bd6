// The phone and system actions: text messages and contacts ("GetValueToSms",
// "GetOutLookToID"), the device's own browser ("opensystembrowser"), the speed test
// ("speedtest"), minimising ("minapp") and ending the program ("exitapp"). Only "exitapp"
// acts yet; the others wait for the phone services and the speed test.
#pragma once

#include "engine/ActionTable.h"
#include "engine/actions/PageAccess.h"
#include "platform/Str.h"

class PhoneSystemActions {
  public:
    // What these actions need of the engine.
    class Host : public virtual PageAccess {
      public:
        // Saves everything and ends the program.
        virtual void saveAndExit() = 0;
    };

    explicit PhoneSystemActions(Host& engine) : engine(engine) {}
    void registerIn(ActionHandlers& table);

    void doGetValueToSms(const plat::WString& call);
    void doGetOutLookToID(const plat::WString& call);
    void doOpenSystemBrowser(const plat::WString& call);
    void doSpeedTest(const plat::WString& call);
    void doMinApp(const plat::WString& call);
    void doExitApp(const plat::WString& call);

  private:
    Host& engine;
};
