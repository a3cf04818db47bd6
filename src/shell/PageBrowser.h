// The engine: one object, made by the view when the window is created and living until the
// process ends. It listens to page widgets, screens and the network session, keeps the
// settings and the server sites, and drives start-up (settings and splash on the
// user-interface thread, then a start-up thread for configuration and the connect flow)
// and shutdown (saveAndExit).
//
// The class is spread over several files by subject:
//   PageBrowser.cpp          construction, listeners, accessors
//   PageBrowserStartup.cpp   start, the start-up thread, initConfig, the "connect" action
//   PageBrowserConnect.cpp   the connect flow and the local index fallback
//   PageBrowserSettings.cpp  getSetting, setSetting, applyConfig and what they set
//   PageBrowserSites.cpp     the site list and the current host
//   PageBrowserExit.cpp      saveAndExit and the "exitapp" action
//   PageBrowserPages.cpp     loading local files, the synchronous fetch and its answer,
//                            building and showing a page
//
// Threads: all state belongs to the user-interface thread. The start-up and connect threads
// run their steps there with plat::call and wait on their own thread only for the network.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "net/NetListener.h"
#include "page/PageContext.h"
#include "platform/Dc.h"
#include "platform/Str.h"
#include "shell/SettingRecord.h"
#include "shell/SiteEntry.h"
#include "shell/SiteList.h"
#include "shell/Transport.h"
#include "ui/Event.h"
#include "util/QDException.h"

class Command;
class PageRecord;
class SplashScreen;

class PageBrowser : public EventListener,
                    public CommandListener,
                    public ItemStateListener,
                    public CancelListener,
                    public NavigationHandler,
                    public NetListener,
                    public PageContext {
  public:
    using Bytes = std::vector<uint8_t>;
    static constexpr char16_t kClientVersion[] = u"2.2.0.11";
    static constexpr char16_t kSplashTitle[] = u"Velaris移动版";

    explicit PageBrowser(TransportServices& services = netTransportServices());
    ~PageBrowser() override;
    PageBrowser(const PageBrowser&) = delete;
    PageBrowser& operator=(const PageBrowser&) = delete;

    // --- start-up ---
    // On the user-interface thread: settings, splash, then the start-up thread.
    void start();
    // start without the thread: the settings loaded and applied, the splash current.
    void loadConfigAndSplash();
    void runStartup();
    void initConfig(SplashScreen* splash);
    void connect();
    PageRecord* openLocalIndex(SplashScreen* splash);
    // "connect": runs the connect flow again from the splash, once.
    void doConnect(const plat::WString& call);
    // "exitapp": saveAndExit, without a question.
    void doExitApp(const plat::WString& call);

    // --- settings ---
    plat::WString getSetting(plat::WStringView key) const;
    // section of a new key: 0 "info-data", 1 "info-RegInfo", other "info-system"; mode
    // "all" also applies the setting to the running map.
    void setSetting(plat::WStringView key, const plat::WString& value, int section,
                    bool reloadSites, plat::WStringView mode);
    void applyConfig(SettingsMap& map);
    void loadWaitTime();
    void loadThemeColours(const SettingsMap& map);
    void applyFontSize(plat::WStringView sizeName);
    // This run's traffic (0 without a session).
    float receivedBytes() const;
    float sentBytes() const;
    // Saves a map to "QDConfig.ini" (and the traffic file); skipped when the settings
    // could not be loaded, so that a missing defaults file does not wipe the user's files.
    bool saveSettings(SettingsMap& map);

    // --- sites ---
    void loadSiteLists(bool flag);
    void chooseSite(int index);
    void setCurrentHost(const plat::WString& siteText);
    void saveCurrentHost();

    // --- shutdown: saves everything and ends the program; does not return ---
    void saveAndExit();
    // What ends the program after saveAndExit (the frame's quit); none ends the process.
    void setExitHandler(std::function<void()> handler) { exitHandler = std::move(handler); }

    // --- requests and pages ---
    // "file://" and "tempfile://" from the resource folder; "http://" through fetchSync
    // when synchronous.
    std::optional<Bytes> loadContent(const plat::WString& url, bool synchronous);
    // Sends the address (relative ones go to the current site) and waits for the answer
    // at most "cli-timeout" seconds (30 when 0); `url` becomes the request URL sent.
    std::optional<Bytes> fetchSync(plat::WString& url);
    // Builds a page of the markup; null when it cannot be built.
    PageRecord* parsePage(Bytes bytes, const plat::WString& url);
    void showPage(PageRecord* page, int screenId, int mode, std::atomic<int>* cancelCell);

    // --- listeners ---
    void handleEvent(Event* event) override;
    void commandAction(Command* command, Displayable* source) override;
    void itemStateChanged(Item*) override {}
    void cancel() override;
    int getRefreshMode() override;
    int onData(const uint8_t* bytes, size_t length) override;
    int onRequestTimeout(int32_t requestId) override;
    int onResend(const NetRequest& request) override;

    // --- what the page builder asks of the engine ---
    EventListener* eventListener() override { return this; }
    CommandListener* commandListener() override { return this; }
    CancelListener* cancelListener() override { return this; }
    // Resets the error latch, then runs the script's calls in order.
    void runAction(const plat::WString& script) override;
    plat::WString pageVariable(const plat::WString& name) override;
    void clearPageVariables() override {}
    void setPageKey(PageKey, const plat::WString&) override {}
    std::optional<std::string> loadContent(const plat::WString& url) override;
    plat::WString lastStyleHref() override { return styleHref; }
    void setLastStyleHref(const plat::WString& href) override { styleHref = href; }
    NavigationHandler* navigationHandler() override { return this; }
    plat::WString pageSetting(plat::WStringView key) override { return getSetting(key); }
    plat::WString currentPageBase() override { return pageBaseDirectory; }

    // --- state read by the shell and the tests ---
    RunningSettingsMap& runningSettings() { return running; }
    SavedSettingsMap& savedSettings() { return saved; }
    bool settingsLoaded() const { return configLoaded; }
    SplashScreen* getSplash() const { return splash.get(); }
    PageRecord* getCurrentPage() const { return currentPage; }
    const SiteList& getSiteList() const { return siteList; }
    const SiteEntry& getCurrentSite() const { return currentSite; }
    bool isConnectCompleted() const { return connectCompleted; }
    bool isParseFailed() const { return parseFailed; }
    bool isConnected() const { return connected; }
    Transport* getTransport() const { return transport.get(); }
    QDException& errors() { return errorCollector; }
    const plat::FontPtr& pageFont() const { return font; }
    const plat::WString& styleSheetUrl() const { return defaultStyleSheetUrl; }
    int getSyncWaitSeconds() const { return syncWaitSeconds; }
    Command* getBackCommand() const { return backCommand.get(); }
    Command* getExitCommand() const { return exitCommand.get(); }

    // Start-up and connect threads still running.
    int workersRunning() const { return activeWorkers.load(); }

    bool tapAndHold = false;  // the last stylus-down became a tap-and-hold
    // The page of the last navigation has been shown: the timing overlay may be drawn.
    bool timingShown = false;

  private:
    void splashStep(int progress, plat::WStringView status);
    void splashStatus(plat::WStringView status);
    void splashFinished();
    void showHostChooser();
    std::shared_ptr<Transport> transportRef() const;
    // One try of the connect flow; true when the site answered.
    bool trySite(int index, const plat::WString& initPath);
    void switchConnectionType();
    void setTransportModeFromType();
    void finishConnect(bool answered);
    void storeConnectionType();
    bool startThread(void (PageBrowser::*entry)());
    void completeSync(std::optional<Bytes> data, int32_t requestId);
    plat::WString siteRequestUrl(const plat::WString& path);
    double storedTotal(const plat::WString& key) const;
    plat::WString trafficTotal(const plat::WString& key, double thisRun) const;

    TransportServices& services;
    std::shared_ptr<Transport> transport;
    std::function<void()> exitHandler;
    RunningSettingsMap running;
    SavedSettingsMap saved;
    bool configLoaded = false;
    bool savedMapReady = false;  // the configuration step made the saved map
    std::unique_ptr<SplashScreen> splash;
    SiteList siteList;
    SiteEntry currentSite;
    PageRecord* currentPage = nullptr;     // owned until a page history takes over
    PageRecord* localIndexPage = nullptr;  // kept for reference
    plat::WString localIndexUrl;
    plat::WString carrier;  // "sys-network"
    plat::WString defaultStyleSheetUrl;
    plat::WString pageBaseDirectory;
    plat::WString styleHref;
    plat::FontPtr font;
    QDException errorCollector;
    std::unique_ptr<Command> backCommand;
    std::unique_ptr<Command> exitCommand;
    int32_t requestCounter = 0;
    int syncWaitSeconds = 0;
    bool connected = false;
    bool parseFailed = false;
    bool connectCompleted = false;
    std::atomic<int> activeWorkers{0};

    // The synchronous result slot: one fetch waits, the transport's thread hands over.
    struct SyncSlot {
        std::mutex mutex;
        std::condition_variable answered;
        bool waiting = false;
        int32_t awaitedId = -1;
        std::optional<Bytes> data;
    };
    SyncSlot sync;
};
