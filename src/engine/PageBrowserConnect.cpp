// The connect flow: bring the data connection up, try every site of the working list in
// the configured mode and then in the other, show the first page that arrives, else the
// local index page, else give up and exit.
#include "engine/PageBrowser.h"
#include "engine/PageRecord.h"
#include "engine/SplashView.h"
#include "net/NetGlobals.h"
#include "platform/MessageBox.h"
#include "platform/UiThread.h"
#include "platform/Window.h"

namespace {

bool isGatewayType(plat::WStringView type) {
    return plat::equalsNoCase(type, u"wap");
}

}  // namespace

// Any type but "wap", an empty one too, gives mode 1. The carrier matters only for "wap", so the
// site lists must be loaded first.
void PageBrowser::setTransportModeFromType() {
    if (!isGatewayType(connectionTypeText()))
        transportMode = 1;
    else
        transportMode = siteStore.getSiteList().carrierName() == kCarrierCT ? 6 : 2;
}

void PageBrowser::switchConnectionType() {
    setConnectionTypeText(isGatewayType(connectionTypeText()) ? u"net" : u"wap");
    setTransportModeFromType();
}

// trySite calls this only after an answer, so a type that failed at every site is not stored.
void PageBrowser::storeConnectionType() {
    plat::WString type = connectionTypeText();
    putSetting(settingsStore.runningSettings(), u"sys-connecttype", type);
    putSetting(settingsStore.savedSettings(), u"sys-connecttype", type);
}

// Runs on a worker thread: engine state is touched inside plat::call, while dialling and fetching
// wait out here and leave the user interface free. Without a splash it ends at once.
void PageBrowser::connect() {
    bool go = false;
    bool up = false;
    plat::call([&] {
        go = splash != nullptr;
        if (!go) return;
        siteStore.loadSiteLists(true);
        splashStep(36, u"联网自动检测");
        up = connected;
    });
    if (!go) return;
    try {
        std::shared_ptr<Transport> t = transportRef();
        // Only a transport that exists and is not connected needs dialling.
        if (!t || t->isConnected()) {
            up = true;
        } else {
            plat::call([&] {
                splashStatus(u"正在拨号...");
                if (splash) splash->setProgress(45);
            });
            up = services.connectInternet();
        }
    } catch (...) {
        // A throw while dialling leaves `up` as it was read from `connected`, and the flow goes
        // on.
        plat::call([&] {
            if (splash) splash->repaint();
        });
    }
    int count = 0, start = 0;
    plat::WString initPath;
    plat::call([&] {
        connected = up;
        parseFailed = true;
        if (splash) splash->setProgress(63);
        setTransportModeFromType();
        initPath = settingsStore.getSetting(u"sys-initpath");
        count = siteStore.getSiteList().count();
        start = siteStore.getSiteList().startIndex();
    });
    bool answered = false;
    if (up && !initPath.empty()) {
        // Two rounds over the list, beginning at the start index. With count 3 and start 1 the
        // sites are 1, 2, 0; after i = 2 the type switches and 1, 2, 0 follow again. An empty list
        // skips the loop, so the modulo never sees zero.
        for (int i = 0; i < 2 * count && !answered; ++i) {
            answered = trySite((start + i) % count, initPath);
            if (!answered && i == count - 1) plat::call([&] { switchConnectionType(); });
        }
    }
    finishConnect(answered);
}

bool PageBrowser::trySite(int index, const plat::WString& initPath) {
    plat::call([&] {
        SiteEntry site = siteStore.getSiteList().siteAt(index);
        bool gateway = isGatewayType(connectionTypeText());
        splashStatus(
            plat::format(gateway ? u"有代理尝试连接%s" : u"无代理尝试连接%s", site.displayName));
        // Closed before the site changes, so that the next fetch does not begin on the previous
        // site's connection.
        if (transport) transport->close();
        siteStore.setCurrentSite(site);
    });
    // A fresh copy for each site, because fetchSync replaces it with the request URL it sent.
    plat::WString url = initPath;
    std::optional<Bytes> answer = fetchSync(url);
    if (!answer) return false;
    plat::call([&] {
        splashStatus(u"正在解析数据");
        if (splash) splash->setProgress(81);
        // A null page still counts as an answer: the type and host are stored and the search ends.
        if (PageRecord* page = parsePage(std::move(*answer), url)) showPage(page, -1, 0, nullptr);
        storeConnectionType();
        siteStore.saveCurrentHost();
    });
    return true;
}

void PageBrowser::finishConnect(bool answered) {
    bool local = false;
    plat::call([&] {
        putSetting(settingsStore.runningSettings(), u"sys-netspeed", u"30000",
                   SettingSection::kData);
        if (splash) splash->setProgress(81);
        connectCompleted = true;
        // The local page is needed only if no site answered and parseFailed, set by connect before
        // the tries, still holds.
        local = parseFailed && !answered;
        if (!local) splashFinished();
    });
    if (!local) return;
    PageRecord* page = nullptr;
    plat::call([&] {
        splashStatus(u"正在打开页面");
        page = openLocalIndex(splash.get());
        localIndexPage = page;
        if (!page) return;
        showPage(page, -1, 0, nullptr);
        splashFinished();
    });
    // Without a local page the splash is still up, so it is ended here before the exit, back on
    // the user-interface thread.
    if (page) return;
    host.messageBox(u"网络连接失败，将退出程序", u"", plat::MB_ICONQUESTION);
    plat::call([&] {
        splashFinished();
        saveAndExit();
    });
}

// Must run on the user-interface thread, as finishConnect does it. No bytes, a failed parse and a
// thrown error all come back as null, which makes the caller exit.
PageRecord* PageBrowser::openLocalIndex(SplashView*) {
    try {
        localIndexUrl = settingsStore.getSetting(u"sys-index");
        if (localIndexUrl.empty()) localIndexUrl = u"file://index_s.qdml";
        splashStatus(u"读取页面文件");
        // With false an http address is not fetched; waiting for one would block the
        // user-interface thread.
        std::optional<Bytes> bytes = loadContent(localIndexUrl, false);
        if (!bytes) return nullptr;
        splashStep(90, u"解析本地数据");
        PageRecord* page = parsePage(std::move(*bytes), localIndexUrl);
        if (splash) splash->setProgress(93);
        return page;
    } catch (const QDException&) {
    } catch (const std::exception&) {
    }
    return nullptr;
}
