// Start-up: the settings and the splash on the user-interface thread, then the start-up
// thread with the configuration step and either the host chooser or the connect flow.
// It makes and owns the splash and makes the engine's session.
#pragma once

#include <memory>

#include "engine/SplashView.h"
#include "platform/Str.h"

class EngineHost;
class PageBrowser;
class Transport;
class TransportServices;

class StartupFlow {
  public:
    static constexpr char16_t kSplashTitle[] = u"Velaris移动版";

    // `transport` is the engine's session, made by the configuration step.
    StartupFlow(PageBrowser& browser, TransportServices& services, EngineHost& shell,
                std::shared_ptr<Transport>& transport);

    // On the user-interface thread: settings, splash, then the start-up thread.
    void start();
    // start without the thread: the settings loaded and applied, the splash current.
    void loadConfigAndSplash();
    // The start-up thread's body.
    void runStartup();
    void initConfig(SplashView* splash);

    SplashView* getSplash() const { return splash.get(); }
    // The splash, given up at exit.
    std::unique_ptr<SplashView> takeSplash() { return std::move(splash); }
    const plat::WString& styleSheetUrl() const { return defaultStyleSheetUrl; }

  private:
    void showHostChooser();

    PageBrowser& browser;
    TransportServices& services;
    EngineHost& shell;
    std::shared_ptr<Transport>& transport;
    std::unique_ptr<SplashView> splash;
    plat::WString carrier;  // "sys-network"
    plat::WString defaultStyleSheetUrl;
};
