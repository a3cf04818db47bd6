// The phone and system actions: text messages and contacts ("GetValueToSms",
// "GetOutLookToID"), the device's own browser ("opensystembrowser"), the speed test
// ("speedtest"), minimising ("minapp") and ending the program ("exitapp"). Only "exitapp"
// acts yet; the others wait for the phone services and the speed test.
#pragma once

#include "engine/ActionTable.h"
#include "platform/Str.h"

class Item;
class Screen;

class PhoneSystemActions {
  public:
    // What these actions need of the engine.
    class Host {
      public:
        virtual ~Host() = default;
        virtual void navigate(const plat::WString& url, int screenId, int mode, bool showBusy,
                              int busyState, int extra) = 0;
        virtual int currentScreenId() const = 0;
        virtual Screen* currentScreen() const = 0;
        virtual Item* findItemById(plat::WStringView id) const = 0;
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
