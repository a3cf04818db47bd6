// The connect flow, on a worker thread (the ConnectThread) that runs each step on the
// user-interface thread and waits on its own only for the network: bring the data
// connection up, try every site of the working list in the configured mode and then in
// the other, show the first page that arrives, else (no answer, or an answer that is no
// page, whose error is shown) the local index page, else give up and exit. Its action,
// "connect", runs it again from the splash while it has not completed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ActionTable.h"
#include "engine/RequestTables.h"
#include "platform/Str.h"

class BrowserSettings;
class BrowserSites;
class EngineHost;
class PageRecord;
class SplashView;
class Transport;
class TransportServices;

class ConnectFlow {
  public:
    // What the flow needs of the engine.
    class Host {
      public:
        using Bytes = std::vector<uint8_t>;
        virtual ~Host() = default;
        virtual BrowserSettings& settings() = 0;
        virtual BrowserSites& sites() = 0;
        virtual SplashView* getSplash() const = 0;
        virtual const std::shared_ptr<Transport>& getTransport() const = 0;
        virtual std::optional<Bytes> fetchSync(plat::WString& url) = 0;
        virtual std::optional<Bytes> loadContent(const plat::WString& url, bool synchronous) = 0;
        virtual std::unique_ptr<PageRecord> parsePage(Bytes bytes, const plat::WString& url) = 0;
        virtual void showPage(std::unique_ptr<PageRecord> page, int screenId, int mode,
                              const CancelCell& cancelCell) = 0;
        // Set when the last page parse failed, or while the flow has shown no page.
        virtual bool isParseFailed() const = 0;
        virtual void setParseFailed(bool failed) = 0;
        virtual void saveAndExit() = 0;
        // Starts a worker thread the engine counts.
        virtual bool startThread(std::function<void()> entry) = 0;
    };

    ConnectFlow(Host& engine, TransportServices& services, EngineHost& shell)
        : engine(engine), services(services), shell(shell) {}
    void registerIn(ActionHandlers& table);

    // The ConnectThread's body.
    void connect();
    // "connect": starts the ConnectThread from the splash, once.
    void doConnect(const plat::WString& call);
    std::unique_ptr<PageRecord> openLocalIndex(SplashView* splash);

    bool isConnectCompleted() const { return connectCompleted; }
    bool isConnected() const { return connected; }

  private:
    // One try; true when the site answered.
    bool trySite(int index, const plat::WString& initPath);
    void switchConnectionType();
    void setTransportModeFromType();
    void storeConnectionType();
    void finishConnect();

    Host& engine;
    TransportServices& services;
    EngineHost& shell;
    plat::WString localIndexUrl;
    bool connected = false;
    bool connectCompleted = false;
};
