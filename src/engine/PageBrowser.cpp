/*
 * Sets the engine up, takes it down and starts its worker threads. The constructor empties the
 * pending requests and has a changed site list reload the sites; startThread keeps the count that
 * workersRunning reports.
 */
#include "engine/PageBrowser.h"

#include "engine/PageRecord.h"
#include "engine/SplashView.h"
#include "net/RequestTable.h"
#include "platform/Thread.h"
#include "ui/Command.h"

PageBrowser::PageBrowser(TransportServices& transportServices, EngineHost& engineHost)
    : services(transportServices),
      host(engineHost),
      backCommand(std::make_unique<Command>(u"返", Command::BACK, 1)),
      exitCommand(std::make_unique<Command>(u"退", Command::BACK, 1)) {
    pendingRequests().clear();
    settingsStore.onSiteListChanged = [this] { siteStore.loadSiteLists(false); };
}

// Not reached by the exit path, which ends the process; tests and a failed start do.
PageBrowser::~PageBrowser() {
    transport.reset();
    pages.deleteAll();
}

bool PageBrowser::startThread(std::function<void()> entry) {
    // Counted before the start, so that a worker ending at once cannot take the count below zero;
    // a failed start takes it back.
    ++activeWorkers;
    bool started = plat::startThread([this, entry = std::move(entry)] {
        struct Done {
            std::atomic<int>& count;
            ~Done() { --count; }
        } done{activeWorkers};
        entry();
    });
    if (!started) --activeWorkers;
    return started;
}
