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
//   PageBrowserNavigate.cpp  addresses, requests, the synchronous fetch, local files
//   PageBrowserFrames.cpp    answers, time-outs and re-sends (the transport's half is in
//                            FrameRouter)
//   PageBrowserHistory.cpp   building pages, showing them through the history
//   actions/PageBrowserActions.cpp   action scripts, events and commands
//   actions/PageBrowserPageActions.cpp  the navigation and page actions
//
// Threads: all state belongs to the user-interface thread. The start-up and connect threads
// run their steps there with plat::call and wait on their own thread only for the network.
#pragma once

#include <atomic>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/BrowserPageContext.h"
#include "engine/BrowserSettings.h"
#include "engine/BrowserSites.h"
#include "engine/BrowserVariables.h"
#include "engine/EngineHost.h"
#include "engine/PageHistory.h"
#include "engine/RequestTables.h"
#include "engine/ResponseHandler.h"
#include "engine/SettingRecord.h"
#include "engine/Transport.h"
#include "engine/actions/ActionGroups.h"
#include "platform/Dc.h"
#include "platform/Str.h"
#include "ui/Event.h"
#include "ui/LoadingTask.h"
#include "util/QDException.h"

class Command;
class Item;
class PageRecord;
class Screen;
class SplashView;

class PageBrowser : public EventListener,
                    public CommandListener,
                    public ItemStateListener,
                    public CancelListener,
                    public NavigationActions::Host,
                    public PageActions::Host,
                    public TableActions::Host,
                    public PhoneSystemActions::Host,
                    public SettingsActions::Host {
  public:
    using Bytes = std::vector<uint8_t>;
    static constexpr char16_t kSplashTitle[] = u"Velaris移动版";

    explicit PageBrowser(TransportServices& services = netTransportServices(),
                         EngineHost& host = defaultEngineHost());
    ~PageBrowser() override;
    PageBrowser(const PageBrowser&) = delete;
    PageBrowser& operator=(const PageBrowser&) = delete;

    // --- start-up ---
    // On the user-interface thread: settings, splash, then the start-up thread.
    void start();
    // start without the thread: the settings loaded and applied, the splash current.
    void loadConfigAndSplash();
    void runStartup();
    void initConfig(SplashView* splash);
    void connect();
    PageRecord* openLocalIndex(SplashView* splash);
    // "connect": runs the connect flow again from the splash, once.
    void doConnect(const plat::WString& call);

    // --- settings ---
    BrowserSettings& settings() override { return settingsStore; }

    // --- sites ---
    BrowserSites& sites() { return siteStore; }

    // --- shutdown: saves everything and ends the program; does not return ---
    void saveAndExit() override;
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
    // Takes the page: the history keeps it, a page that is not shown is deleted.
    void showPage(PageRecord* page, int screenId, int mode, const CancelCell& cancelCell);

    // --- listeners ---
    void handleEvent(Event* event) override;
    void commandAction(Command* command, Displayable* source) override;
    void itemStateChanged(Item*) override {}
    void cancel() override;
    // The session's answers, time-outs and re-sends.
    ResponseHandler& responses() { return responseHandler; }

    // Resets the error latch, then runs the script's calls in order.
    void runAction(const plat::WString& script) override;
    // What the page builder and page widgets ask of the engine.
    BrowserPageContext& pageContext() { return pageCtx; }
    BrowserVariables& variables() override { return vars; }

    // --- state read by the shell and the tests ---
    SplashView* getSplash() const { return splash.get(); }
    PageRecord* getCurrentPage() const override { return currentPage; }
    bool isConnectCompleted() const { return connectCompleted; }
    bool isParseFailed() const { return parseFailed; }
    bool isConnected() const { return connected; }
    Transport* getTransport() const { return transport.get(); }
    QDException& errors() { return errorCollector; }
    const plat::WString& styleSheetUrl() const { return defaultStyleSheetUrl; }
    Command* getBackCommand() const { return backCommand.get(); }
    Command* getExitCommand() const { return exitCommand.get(); }

    // Start-up and connect threads still running.
    int workersRunning() const { return activeWorkers.load(); }

    bool tapAndHold = false;  // the last stylus-down became a tap-and-hold
    // The page of the last navigation has been shown: the timing overlay may be drawn.
    bool timingShown = false;
    // The page being shown came from a server (set by the answer, read by the switch).
    bool networkPage = false;

    // --- requests, answers, history and actions ---
    // PageBrowserNavigate.cpp: addresses, requests, local files and templates
    void navigate(const plat::WString& url, int screenId, int mode, bool showBusy, int busyState,
                  int extra = 0) override;
    plat::WString resolveUrl(const plat::WString& url);
    // The request URL of a resolved address, with the counter's id and the current screen.
    plat::WString buildRequestUrl(const plat::WString& resolvedUrl);
    void sendRequest(const plat::WString& requestUrl, int screenId, int mode,
                     const CancelCell& cell, int extra = 0);
    void cancelRequest();
    void openTemplateFile(const plat::WString& url, int screenId, int mode);
    bool beginLoading(int blocking, int32_t requestId);
    void showProgress(int delta, int32_t requestId);
    // PageBrowserFrames.cpp: the user-interface half of answers
    // PageBrowserHistory.cpp: pages and the history
    void switchPage(PageRecord* record);
    void goHistory(int steps) override;
    // PageBrowserActions.cpp: action scripts
    void handleEventScripts(Event* event);

    Screen* currentScreen() const override;
    // The current page's screen id; -1 without one.
    int currentScreenId() const override;
    Item* findItemById(plat::WStringView id) const override;
    PageHistory& history() override { return pages; }
    RequestTables& requestTables() { return requests; }
    const plat::WString& lastNavigatedUrl() const { return lastUrl; }
    Item* getEventItem() const override { return eventItem; }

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

    TransportServices& services;
    EngineHost& host;
    std::shared_ptr<Transport> transport;
    std::function<void()> exitHandler;
    BrowserSettings settingsStore{transport};
    std::unique_ptr<SplashView> splash;
    BrowserSites siteStore{settingsStore};
    PageRecord* currentPage = nullptr;     // the shown page; the history owns it
    PageRecord* localIndexPage = nullptr;  // kept for reference
    plat::WString localIndexUrl;
    plat::WString carrier;  // "sys-network"
    plat::WString defaultStyleSheetUrl;
    QDException errorCollector;
    std::unique_ptr<Command> backCommand;
    std::unique_ptr<Command> exitCommand;
    bool connected = false;
    bool parseFailed = false;
    bool connectCompleted = false;
    std::atomic<int> activeWorkers{0};

    // --- requests, answers, history and actions ---
    friend class BrowserUrlContext;
    void showPageWhenMenuCloses(std::unique_ptr<PageRecord> page, int screenId,
                                const CancelCell& cell);

    RequestTables requests;
    PageHistory pages;
    std::unique_ptr<LoadingTask> loadingTask;
    BrowserVariables vars;
    BrowserPageContext pageCtx{*this};
    ResponseHandler responseHandler{*this, host};
    ActionGroups actionGroups{*this, host};
    plat::WString lastUrl;      // the address last given to navigate
    plat::WString lastKeyName;  // of the last key event
    Item* eventItem = nullptr;  // the widget that raised the event being handled; not owned
    int loadState = 0;          // 2 while a blocking load runs
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
