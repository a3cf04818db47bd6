/*
 * Brings the program from nothing shown to its first page or first connection. start runs
 * loadConfigAndSplash on the calling thread and then hands runStartup to a new thread, which goes
 * through plat::call for the splash, the configuration step and the host chooser. initConfig has
 * to come before the choice between chooser and connect, since it creates the session and sets the
 * carrier.
 */
#include "engine/StartupFlow.h"

#include "engine/ConfigStore.h"
#include "engine/EngineGlobals.h"
#include "engine/PageBrowser.h"
#include "engine/PageRecord.h"
#include "engine/SplashView.h"
#include "net/NetGlobals.h"
#include "page/StyleSheet.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/ScreenSurface.h"
#include "platform/UiThread.h"
#include "ui/Background.h"
#include "ui/Display.h"
#include "ui/ImageCache.h"
#include "ui/StringItem.h"
#include "ui/UiMetrics.h"
#include "util/CaughtError.h"
#include "util/Colour.h"
#include "util/QuickPaths.h"
#include "util/TextUtils.h"

namespace {

constexpr char16_t kDefaultStyleSheet[] = u"file://css//default.css";
constexpr char16_t kHostChooserPage[] = u"file://init.qdml";
constexpr char16_t kQuickPathFile[] = u"QuictPath.ini";  // so spelled
// What the device reports as its OEM name; the platform here has no such record.
constexpr char16_t kDeviceName[] = u"QD Pilot Linux";
// A COLORREF keeps red in the low byte, so this is red 0x68, green 0x73 and blue 0x80.
constexpr plat::COLORREF kSplashBackground = 0x807368;

}  // namespace

// Keeps references only, so all four arguments must outlive this object; transport is the caller's
// own pointer, which initConfig fills.
StartupFlow::StartupFlow(PageBrowser& engine, TransportServices& transportServices,
                         EngineHost& engineHost, std::shared_ptr<Transport>& session)
    : browser(engine), services(transportServices), shell(engineHost), transport(session) {}

void StartupFlow::start() {
    loadConfigAndSplash();
    browser.startThread([this] { runStartup(); });
}

void StartupFlow::loadConfigAndSplash() {
    const plat::WString& folder = resourceFolder();
    // What writes cut short by a killed run left beside the settings and user files.
    plat::removeStaleTempFiles(folder, true);
    plat::removeStaleTempFiles(BrowserUserData::kDataFolder, false);
    browser.settings().load(folder);
    plat::WString version = browser.settings().getSetting(u"sys-version");
    plat::COLORREF textColour = plat::RGB(255, 255, 255);
    parseColour(browser.settings().getSetting(u"sys-spcolor"), textColour);
    plat::COLORREF backColour = kSplashBackground;
    parseColour(browser.settings().getSetting(u"sys-sp-bg-color"), backColour);
    browser.settings().applyConfig(browser.settings().runningSettings());
    // One flag picks both the logo file and the layout: with a short side of 240, a width of 320
    // means landscape and 320_240logo.png, a width of 240 portrait and logo.png.
    bool landscape = plat::getSystemMetrics(plat::SM_CXSCREEN) > uiMetrics().shortSide;
    ImagePtr logo = getImage(folder + (landscape ? u"320_240logo.png" : u"logo.png"));
    splash = shell.createSplash(SplashLook{
        kSplashTitle, logo, version, textColour, std::make_unique<ColorBackground>(backColour),
        textColour, landscape ? SplashView::kLandscape : SplashView::kPortrait});
    if (Display* display = theDisplay()) {
        display->setCurrent(splash.get(), true);
        fitCurrentScreen();
    }
}

void StartupFlow::runStartup() {
    bool hasSplash = false;
    // The flag is read right after the call, which therefore has to finish before runStartup goes
    // on. Without a splash neither the configuration step nor the connect is run.
    plat::call([&] { hasSplash = splash != nullptr; });
    if (!hasSplash) return;
    plat::call([&] { initConfig(splash.get()); });
    bool chooser = false;
    plat::call([&] {
        chooser = plat::equalsNoCase(browser.settings().getSetting(u"sys-hostset-show"), u"true");
    });
    if (chooser)
        plat::call([&] { showHostChooser(); });
    else
        browser.connectFlow().connect();
}

void StartupFlow::showHostChooser() {
    // Content that cannot be loaded or parsed leaves the current screen as it is, and no connect
    // is started from here.
    std::optional<PageBrowser::Bytes> bytes = browser.loadContent(kHostChooserPage, false);
    if (!bytes) return;
    if (auto page = browser.parsePage(std::move(*bytes), kHostChooserPage))
        browser.showPage(std::move(page), -1, 0, nullptr);
}

void StartupFlow::initConfig(SplashView*) {
    // A failure ends the step; start-up goes on with what was set up.
    try {
        defaultStyleSheetUrl = kDefaultStyleSheet;
        loginFlag = false;
        splashStep(splash.get(), 9, u"设置配置信息");
        browser.pageContext().setPageBaseDirectory({});
        setConnectionTypeText(browser.settings().getSetting(u"sys-connecttype"));
        carrier = browser.settings().getSetting(u"sys-network");
        if (carrier.empty()) carrier = kCarrierCM;
        // Put in before the save so that the device name is part of what is saved.
        putSetting(browser.settings().runningSettings(), u"cli-machine", kDeviceName);
        browser.settings().saveSettings(browser.settings().runningSettings());
        splashStep(splash.get(), 18, u"初始化联网设置");
        browser.settings().applyFontSize(browser.settings().getSetting(u"sys-fontsize"));
        browser.settings().takeRunningAsSaved();
        splashStep(splash.get(), 27, u"设置默认样式");
        plat::WString css = browser.settings().getSetting(u"cli-defalut-css");
        if (css.empty()) css = defaultStyleSheetUrl;
        // The sheet is taken as UTF-8 and goes through GBK before it is widened. A missing file or
        // a failed or empty conversion skips the parsing, and the step goes on.
        if (std::optional<PageBrowser::Bytes> bytes = browser.loadContent(css, false)) {
            std::string_view utf8(reinterpret_cast<const char*>(bytes->data()), bytes->size());
            std::optional<std::string> gbk = convertCodePage(utf8, plat::CP_UTF8, plat::CP_GBK);
            if (gbk && !gbk->empty())
                StyleSheet::parseSheet(plat::multiByteToWide(plat::CP_GBK, *gbk));
        }
        loadQuickPaths(resourceFolder() + kQuickPathFile);
        browser.settings().loadWaitTime();
        browser.userData().loadFavourites(browser.settings().runningSettings());
        browser.userData().loadRecentList(browser.settings().runningSettings());
        // Assigning through the reference gives the engine its session. An exception thrown
        // earlier in this step skips this line and leaves transport as it was.
        transport = services.createTransport(&browser.responses());
        setCarrierName(carrier);
        // Cleared first, so that a failed read leaves both empty instead of holding earlier
        // values.
        phoneImsi().clear();
        phoneImei().clear();
        PhoneIdentity identity;
        if (services.readPhoneIdentity(identity)) {
            phoneImsi() = identity.imsi;
            phoneImei() = identity.imei;
        }
    } catch (const QDException&) {
        logCaughtError("the start-up's configuration step failed");
    } catch (const std::exception&) {
        logCaughtError("the start-up's configuration step failed");
    }
}
