/*
 * Runs the start-up connection sequence from dialling to the first page. connect brings the
 * connection up and loops over trySite, then finishConnect either ends the splash or falls back to
 * openLocalIndex. Engine state is touched inside plat::call blocks, which hand results to the
 * worker through captured locals, and the splash is fetched anew in each block because it may be
 * gone by then. The engine's parse-failed flag links the stages: it is raised before the first try
 * and read at the end.
 */
#include "engine/actions/ConnectFlow.h"

#include "engine/BrowserSettings.h"
#include "engine/BrowserSites.h"
#include "engine/EngineHost.h"
#include "engine/PageRecord.h"
#include "engine/SplashView.h"
#include "engine/Transport.h"
#include "net/NetGlobals.h"
#include "platform/MessageBox.h"
#include "platform/UiThread.h"
#include "ui/Display.h"
#include "ui/Screen.h"
#include "util/CaughtError.h"
#include "util/QDException.h"

namespace {

using Bytes = ConnectFlow::Host::Bytes;

bool isGatewayType(plat::WStringView type) {
    return plat::equalsNoCase(type, u"wap");
}

}  // namespace

void ConnectFlow::registerIn(ActionHandlers& table) {
    table.add(ActionId::Connect, [this](const plat::WString& call) { doConnect(call); });
}

void ConnectFlow::doConnect(const plat::WString&) {
    SplashView* splash = engine.getSplash();
    // connectCompleted is set by finishConnect on success and failure alike, so the action has no
    // effect after a finished run.
    if (!splash || connectCompleted) return;
    if (Display* display = theDisplay()) {
        display->setCurrent(splash, true);
        fitCurrentScreen();
    }
    engine.startThread([this] { connect(); });
}

void ConnectFlow::setTransportModeFromType() {
    // Any text but "wap", an empty one included, gives mode 1; the carrier matters only for "wap".
    if (!isGatewayType(connectionTypeText()))
        transportMode = 1;
    else
        transportMode = engine.sites().getSiteList().carrierName() == kCarrierCT ? 6 : 2;
}

void ConnectFlow::switchConnectionType() {
    setConnectionTypeText(isGatewayType(connectionTypeText()) ? u"net" : u"wap");
    // The mode is derived from the type, so it has to be worked out again whenever the type
    // changes.
    setTransportModeFromType();
}

void ConnectFlow::storeConnectionType() {
    // Called once a site has answered, so both setting sets receive the type that worked, which
    // may be the switched one and not the configured one.
    plat::WString type = connectionTypeText();
    putSetting(engine.settings().runningSettings(), u"sys-connecttype", type);
    putSetting(engine.settings().savedSettings(), u"sys-connecttype", type);
}

void ConnectFlow::connect() {
    bool go = false;
    bool up = false;
    plat::call([&] {
        go = engine.getSplash() != nullptr;
        if (!go) return;
        engine.sites().loadSiteLists(true);
        splashStep(engine.getSplash(), 36, u"联网自动检测");
        // If dialling throws, up keeps this value, so a connection made by an earlier run still
        // counts.
        up = connected;
    });
    if (!go) return;
    try {
        std::shared_ptr<Transport> t;
        plat::call([&] { t = engine.getTransport(); });
        // With no transport object, or one already connected, there is nothing to dial.
        if (!t || t->isConnected()) {
            up = true;
        } else {
            plat::call([&] {
                splashStatus(engine.getSplash(), u"正在拨号...");
                if (SplashView* splash = engine.getSplash()) splash->setProgress(45);
            });
            // Runs on the worker, outside plat::call, so that the splash can still repaint while
            // this waits.
            up = services.connectInternet();
        }
    } catch (...) {
        logCaughtError("bringing up the data connection failed");
        plat::call([&] {
            if (SplashView* splash = engine.getSplash()) splash->repaint();
        });
    }
    int count = 0, start = 0;
    plat::WString initPath;
    plat::call([&] {
        connected = up;
        // Raised in advance: if the loop below is skipped or no site answers, finishConnect still
        // finds it set and opens the local index.
        engine.setParseFailed(true);
        if (SplashView* splash = engine.getSplash()) splash->setProgress(63);
        setTransportModeFromType();
        initPath = engine.settings().getSetting(u"sys-initpath");
        count = engine.sites().getSiteList().count();
        start = engine.sites().getSiteList().startIndex();
    });
    bool answered = false;
    if (up && !initPath.empty()) {
        // Goes round the list twice, switching the type after the first round. With 3 sites and
        // start 2 it tries 2, 0, 1, switches, then tries 2, 0, 1 again. An empty list never enters
        // the loop, so the remainder is never taken by zero.
        for (int i = 0; i < 2 * count && !answered; ++i) {
            answered = trySite((start + i) % count, initPath);
            if (!answered && i == count - 1) plat::call([&] { switchConnectionType(); });
        }
    }
    finishConnect();
}

bool ConnectFlow::trySite(int index, const plat::WString& initPath) {
    plat::call([&] {
        SiteEntry site = engine.sites().getSiteList().siteAt(index);
        bool gateway = isGatewayType(connectionTypeText());
        splashStatus(
            engine.getSplash(),
            plat::format(gateway ? u"有代理尝试连接%s" : u"无代理尝试连接%s", site.displayName));
        if (const std::shared_ptr<Transport>& transport = engine.getTransport()) transport->close();
        engine.sites().setCurrentSite(site);
    });
    // fetchSync takes the address by non-const reference, so each try works on a copy and initPath
    // stays intact for the next site. The page is parsed with the address as fetchSync left it.
    plat::WString url = initPath;
    std::optional<Bytes> answer = engine.fetchSync(url);
    if (!answer) return false;
    plat::call([&] {
        splashStatus(engine.getSplash(), u"正在解析数据");
        if (SplashView* splash = engine.getSplash()) splash->setProgress(81);
        // A round of the error latch of its own, as an action's: a first page that does not
        // parse shows its error as a later page's would, and the local index follows.
        QDException::showLatchedError(true, false, 0, u"");
        if (auto page = engine.parsePage(std::move(*answer), url))
            engine.showPage(std::move(page), -1, 0, nullptr);
        else if (engine.isParseFailed())
            QDException::showLatchedError(false, true, 0, u"");
        // Reached even when the answer was no page: an answer alone is enough to keep this site
        // and type, and it also ends the loop in connect.
        storeConnectionType();
        engine.sites().saveCurrentHost();
    });
    return true;
}

void ConnectFlow::finishConnect() {
    bool local = false;
    plat::call([&] {
        putSetting(engine.settings().runningSettings(), u"sys-netspeed", u"30000",
                   SettingSection::kData);
        if (SplashView* splash = engine.getSplash()) splash->setProgress(81);
        connectCompleted = true;
        // No site answered, or the answer was no page: the local index page.
        local = engine.isParseFailed();
        if (!local) splashFinished(engine.getSplash());
    });
    if (!local) return;
    bool shown = false;
    plat::call([&] {
        splashStatus(engine.getSplash(), u"正在打开页面");
        std::unique_ptr<PageRecord> page = openLocalIndex(engine.getSplash());
        if (!page) return;
        engine.showPage(std::move(page), -1, 0, nullptr);
        shown = true;
        splashFinished(engine.getSplash());
    });
    if (shown) return;
    // Called from the worker outside plat::call; the exit below follows only when it returns.
    shell.messageBox(u"网络连接失败，将退出程序", u"", plat::MB_ICONQUESTION);
    plat::call([&] {
        splashFinished(engine.getSplash());
        engine.saveAndExit();
    });
}

std::unique_ptr<PageRecord> ConnectFlow::openLocalIndex(SplashView* splash) {
    // Exceptions are turned into null here because finishConnect has no handler around its call;
    // it treats null as "no page to show" and goes on to the exit message.
    try {
        localIndexUrl = engine.settings().getSetting(u"sys-index");
        if (localIndexUrl.empty()) localIndexUrl = u"file://index_s.qdml";
        splashStatus(splash, u"读取页面文件");
        std::optional<Bytes> bytes = engine.loadContent(localIndexUrl, false);
        if (!bytes) return nullptr;
        splashStep(splash, 90, u"解析本地数据");
        std::unique_ptr<PageRecord> page = engine.parsePage(std::move(*bytes), localIndexUrl);
        if (splash) splash->setProgress(93);
        return page;
    } catch (const QDException&) {
        logCaughtError("the local index page could not be opened");
    } catch (const std::exception&) {
        logCaughtError("the local index page could not be opened");
    }
    return nullptr;
}
