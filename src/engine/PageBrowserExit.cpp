// Shutdown: every exit path of the program ends in saveAndExit.
#include "engine/EngineGlobals.h"
#include "engine/PageBrowser.h"
#include "engine/PageRecord.h"
#include "engine/SplashView.h"
#include "page/StyleSheet.h"
#include "platform/UiThread.h"
#include "ui/AnimationTicker.h"
#include "ui/DataHandler.h"
#include "ui/Display.h"
#include "ui/Screen.h"
#include "ui/WidgetInterfaces.h"

namespace {

// What the Display holds once the last screen is gone, so that nothing it shows is freed.
class EmptyScreen : public Canvas {
  public:
    void showNotify() override {}
    void hideNotify(Displayable*, bool) override {}
};

Canvas& emptyScreen() {
    static EmptyScreen* canvas = new EmptyScreen;
    return *canvas;
}

void leaveDisplay(Displayable* going) {
    Display* display = theDisplay();
    if (display && going && display->getCurrent() == going)
        display->setCurrent(&emptyScreen(), false);
}

}  // namespace

void PageBrowser::saveAndExit() {
    // The exit empties the running settings: the recent list's file name is read first.
    const plat::WString recentPath =
        BrowserUserData::recentFilePath(settingsStore.runningSettings());
    settingsStore.closeForExit();
    userStore.saveFavourites(settingsStore.savedSettings());
    settingsStore.saveSettings(settingsStore.savedSettings());
    userStore.saveRecentList(recentPath);
    if (currentPage) {
        if (currentPage->screen) {
            currentPage->screen->getTicker()->stop();
            leaveDisplay(currentPage->screen.get());
        }
        pages.deleteAll();
        currentPage = nullptr;
    }
    if (std::unique_ptr<SplashView> splash = startFlow.takeSplash()) {
        splash->setDone();
        leaveDisplay(splash.get());
    }
    destroyStatusBar();
    services.releaseDataConnection();
    transport.reset();
    dataChannelMap().clear();
    globalStyleRules().clear();
    if (exitHandler)
        exitHandler();
    else
        endProcess(0);
}
