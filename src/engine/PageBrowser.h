// The engine: one object, made by the view when the window is created and living until the
// process ends. It owns the pages (requests, the history, the shown page) and the parts
// that do the rest, each in a file of its own:
//   BrowserSettings, BrowserSites   the settings and the server sites
//   BrowserVariables                memory and page variables, host sessions
//   BrowserUserData                 the favourites and the recent list with their files
//   BrowserPageContext              what the page builder and page widgets ask of it
//   ResponseHandler                 the session's answers, time-outs and re-sends
//   StartupFlow                     settings and splash, the start-up thread, the session
//   actions/ConnectFlow             the connect flow and its "connect" action
//   actions/ActionGroups            the action handlers in their groups
// Its own files: PageBrowser.cpp (construction), PageBrowserNavigate.cpp (addresses,
// requests, the synchronous fetch, local files), PageBrowserHistory.cpp (building pages,
// showing them through the history), PageBrowserActions.cpp (action scripts, events and
// commands) and PageBrowserExit.cpp (saveAndExit).
//
// The action groups and the connect flow see the engine through the narrow interfaces
// they declare (their Host classes), which the engine implements.
//
// Threads: all state belongs to the user-interface thread. The start-up and connect threads
// run their steps there with plat::call and wait on their own thread only for the network.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/BrowserPageContext.h"
#include "engine/BrowserSettings.h"
#include "engine/BrowserSites.h"
#include "engine/BrowserUserData.h"
#include "engine/BrowserVariables.h"
#include "engine/EngineHost.h"
#include "engine/PageHistory.h"
#include "engine/RequestTables.h"
#include "engine/ResponseHandler.h"
#include "engine/StartupFlow.h"
#include "engine/Transport.h"
#include "engine/actions/ActionGroups.h"
#include "engine/actions/ConnectFlow.h"
#include "platform/Str.h"
#include "ui/Event.h"
#include "ui/LoadingTask.h"
#include "util/QDException.h"

class Command;
class Item;
class PageRecord;
class Screen;

class PageBrowser : public EventListener,
                    public CommandListener,
                    public CancelListener,
                    public NavigationActions::Host,
                    public PageActions::Host,
                    public virtual PageAccess,
                    public PhoneSystemActions::Host,
                    public SettingsActions::Host,
                    public TableActions::Host,
                    public ConnectFlow::Host {
  public:
    using Bytes = std::vector<uint8_t>;

    explicit PageBrowser(TransportServices& services = netTransportServices(),
                         EngineHost& host = defaultEngineHost());
    ~PageBrowser() override;
    PageBrowser(const PageBrowser&) = delete;
    PageBrowser& operator=(const PageBrowser&) = delete;

    // --- start-up and shutdown ---
    // On the user-interface thread: settings, splash, then the start-up thread.
    void start() { startFlow.start(); }
    StartupFlow& startup() { return startFlow; }
    ConnectFlow& connectFlow() { return connector; }
    SplashView* getSplash() const override { return startFlow.getSplash(); }
    // Saves everything and ends the program; does not return.
    void saveAndExit() override;
    // What ends the program after saveAndExit (the frame's quit); none ends the process.
    void setExitHandler(std::function<void()> handler) { exitHandler = std::move(handler); }
    // Starts a worker thread (start-up, connect) counted by workersRunning.
    bool startThread(std::function<void()> entry) override;
    int workersRunning() const { return activeWorkers.load(); }

    // --- the parts ---
    BrowserSettings& settings() override { return settingsStore; }
    BrowserSites& sites() override { return siteStore; }
    BrowserVariables& variables() override { return vars; }
    BrowserUserData& userData() { return userStore; }
    FavouriteStore& favouriteStore() override { return userStore.favourites(); }
    // Writes the favourites and the recent list when a page or an action changed them, so
    // that a crash or a kill loses none of it.
    void saveUserDataChanges() override;
    BrowserPageContext& pageContext() { return pageCtx; }
    // The view's services: message boxes and the splash screen.
    EngineHost& engineHost() { return host; }
    ResponseHandler& responses() { return responseHandler; }

    // --- input: events, commands, action scripts, the cancel of a load ---
    void handleEvent(Event* event) override;
    void commandAction(Command* command, Displayable* source) override;
    // Resets the error latch, then runs the script's calls in order.
    void runAction(const plat::WString& script) override;
    void cancel() override;
    // The widget that raised the event being handled.
    Item* getEventItem() const override { return eventItem; }

    // --- requests (PageBrowserNavigate.cpp) ---
    void navigate(const plat::WString& url, int screenId, int mode, bool showBusy, int busyState,
                  int extra = 0) override;
    plat::WString resolveUrl(const plat::WString& url);
    // The request URL of a resolved address, with the counter's id and the current screen.
    plat::WString buildRequestUrl(const plat::WString& resolvedUrl);
    void sendRequest(const plat::WString& requestUrl, int screenId, int mode,
                     const CancelCell& cell, int extra = 0);
    // Sends the address (relative ones go to the current site) and waits for the answer
    // at most "cli-timeout" seconds (30 when 0); `url` becomes the request URL sent.
    std::optional<Bytes> fetchSync(plat::WString& url) override;
    // "file://" and "tempfile://" from the resource folder; "http://" through fetchSync
    // when synchronous.
    std::optional<Bytes> loadContent(const plat::WString& url, bool synchronous) override;
    void openTemplateFile(const plat::WString& url, int screenId, int mode);
    bool beginLoading(int blocking, int32_t requestId);
    void showProgress(int delta, int32_t requestId);
    DataBlock waitForSyncAnswer(int timeoutMs, const CancelCell& cell);
    RequestTables& requestTables() { return requests; }
    const std::shared_ptr<Transport>& getTransport() const override { return transport; }
    QDException& errors() override { return errorCollector; }
    CommandListener* pageCommandListener() override { return this; }

    // --- pages and the history (PageBrowserHistory.cpp) ---
    // Builds a page of the markup; null when it cannot be built.
    std::unique_ptr<PageRecord> parsePage(Bytes bytes, const plat::WString& url) override;
    // Takes the page: the history keeps it, a page that is not shown goes.
    void showPage(std::unique_ptr<PageRecord> page, int screenId, int mode,
                  const CancelCell& cancelCell) override;
    void switchPage(PageRecord* record) override;
    bool holdsPage(const PageRecord* record) const override;
    // A page opened over a transient page (PageRecord::returnPage) goes back to that page.
    void goHistory(int steps) override;
    std::unique_ptr<PageRecord> takeTransientPage() override;
    PageHistory& history() override { return pages; }
    PageRecord* getCurrentPage() const override { return currentPage; }
    Screen* currentScreen() const override;
    // The current page's screen id; -1 without one.
    int currentScreenId() const override;
    Item* findItemById(plat::WStringView id) const override;
    bool isParseFailed() const override { return parseFailed; }
    void setParseFailed(bool failed) override { parseFailed = failed; }
    Command* getBackCommand() const { return backCommand.get(); }
    Command* getExitCommand() const { return exitCommand.get(); }

    bool tapAndHold = false;  // the last stylus-down became a tap-and-hold
    // The page of the last navigation has been shown: the timing overlay may be drawn.
    bool timingShown = false;
    // The page being shown came from a server (set by the answer, read by the switch).
    bool networkPage = false;

  private:
    void showPageWhenMenuCloses(std::unique_ptr<PageRecord> page, int screenId,
                                const CancelCell& cell);

    TransportServices& services;
    EngineHost& host;
    std::shared_ptr<Transport> transport;
    std::function<void()> exitHandler;
    BrowserSettings settingsStore{transport};
    BrowserSites siteStore{settingsStore};
    BrowserVariables vars;
    BrowserUserData userStore;
    QDException errorCollector;
    std::unique_ptr<Command> backCommand;
    std::unique_ptr<Command> exitCommand;
    std::atomic<int> activeWorkers{0};

    RequestTables requests;
    PageHistory pages;
    PageRecord* currentPage = nullptr;  // the shown page; the history owns it
    bool parseFailed = false;
    std::unique_ptr<LoadingTask> loadingTask;
    plat::WString lastUrl;      // the address last given to navigate
    plat::WString lastKeyName;  // of the last key event
    Item* eventItem = nullptr;  // the widget that raised the event being handled; not owned
    int loadState = 0;          // 2 while a blocking load runs
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    BrowserPageContext pageCtx{*this};
    ResponseHandler responseHandler{*this, host};
    StartupFlow startFlow{*this, services, host, transport};
    ConnectFlow connector{*this, services, host};
    ActionGroups actionGroups{*this, host};
};
