// Start-up: the settings and the splash on the user-interface thread, then the start-up
// thread with the configuration step and either the host chooser or the connect flow.
#include "engine/ConfigStore.h"
#include "engine/EngineGlobals.h"
#include "engine/PageBrowser.h"
#include "engine/PageRecord.h"
#include "engine/SplashView.h"
#include "net/NetGlobals.h"
#include "page/StyleSheet.h"
#include "platform/CodePage.h"
#include "platform/ScreenSurface.h"
#include "platform/UiThread.h"
#include "ui/Background.h"
#include "ui/Display.h"
#include "ui/ImageCache.h"
#include "ui/UiMetrics.h"
#include "util/Colour.h"
#include "util/TextUtils.h"

namespace {

constexpr char16_t kDefaultStyleSheet[] = u"file://css//default.css";
constexpr char16_t kHostChooserPage[] = u"file://init.qdml";
// What the device reports as its OEM name; the platform here has no such record.
constexpr char16_t kDeviceName[] = u"QD Pilot Linux";
constexpr plat::COLORREF kSplashBackground = 0x807368;

}  // namespace

// Does nothing without a splash, so the start-up steps can report progress without testing for
// one.
void PageBrowser::splashStep(int progressValue, plat::WStringView status) {
    if (!splash) return;
    splash->setProgress(progressValue);
    splash->setStatusText(plat::WString(status));
}

void PageBrowser::splashStatus(plat::WStringView status) {
    if (splash) splash->setStatusText(plat::WString(status));
}

void PageBrowser::splashFinished() {
    if (splash) splash->setDone();
}

// The order matters: the start-up thread gives up at once if it finds no splash, and its steps
// read the settings loaded here.
void PageBrowser::start() {
    loadConfigAndSplash();
    startThread(&PageBrowser::runStartup);
}

void PageBrowser::loadConfigAndSplash() {
    const plat::WString& folder = resourceFolder();
    settingsStore.load(folder);
    plat::WString version = settingsStore.getSetting(u"sys-version");
    // Both colours get their default first, because parseColour writes through its argument and
    // its result is not looked at here.
    plat::COLORREF textColour = plat::RGB(255, 255, 255);
    parseColour(settingsStore.getSetting(u"sys-spcolor"), textColour);
    plat::COLORREF backColour = kSplashBackground;
    parseColour(settingsStore.getSetting(u"sys-sp-bg-color"), backColour);
    settingsStore.applyConfig(settingsStore.runningSettings());
    // Wider than the short side counts as landscape: with a shortSide of 240, a width of 320 is
    // landscape and 240 is portrait. The logo and the splash layout both follow this one value, so
    // they match.
    bool landscape = plat::getSystemMetrics(plat::SM_CXSCREEN) > uiMetrics().shortSide;
    ImagePtr logo = loadImage(folder + (landscape ? u"320_240logo.png" : u"logo.png"));
    splash = host.createSplash(SplashLook{
        kSplashTitle, logo, version, textColour, std::make_unique<ColorBackground>(backColour),
        textColour, landscape ? SplashView::kLandscape : SplashView::kPortrait});
    if (Display* display = theDisplay()) {
        display->setCurrent(splash.get(), true);
        fitCurrentScreen();
    }
}

// Runs on its own thread and hands each piece of work to the user-interface thread with
// plat::call, which returns when the work is done; the locals captured by reference rely on that.
// Separate calls leave that thread free between the steps, while connect runs directly on this
// one.
void PageBrowser::runStartup() {
    bool hasSplash = false;
    plat::call([&] { hasSplash = splash != nullptr; });
    if (!hasSplash) return;
    plat::call([&] { initConfig(splash.get()); });
    bool chooser = false;
    plat::call([&] {
        chooser = plat::equalsNoCase(settingsStore.getSetting(u"sys-hostset-show"), u"true");
    });
    if (chooser)
        plat::call([&] { showHostChooser(); });
    else
        connect();
}

void PageBrowser::showHostChooser() {
    // The chooser page has a file address, so its bytes come back from this call; without them no
    // page is shown.
    std::optional<Bytes> bytes = loadContent(kHostChooserPage, false);
    if (!bytes) return;
    if (PageRecord* page = parsePage(std::move(*bytes), kHostChooserPage))
        showPage(page, -1, 0, nullptr);
}

// The steps build on each other: the device name is put into the running settings before they are
// saved, and the font size is applied before the running settings are taken as the saved ones.
void PageBrowser::initConfig(SplashView*) {
    // A failure ends the step; start-up goes on with what was set up.
    try {
        defaultStyleSheetUrl = kDefaultStyleSheet;
        splashStep(9, u"设置配置信息");
        pageCtx.setPageBaseDirectory({});
        setConnectionTypeText(settingsStore.getSetting(u"sys-connecttype"));
        carrier = settingsStore.getSetting(u"sys-network");
        if (carrier.empty()) carrier = kCarrierCM;
        putSetting(settingsStore.runningSettings(), u"cli-machine", kDeviceName);
        settingsStore.saveSettings(settingsStore.runningSettings());
        splashStep(18, u"初始化联网设置");
        settingsStore.applyFontSize(settingsStore.getSetting(u"sys-fontsize"));
        settingsStore.takeRunningAsSaved();
        splashStep(27, u"设置默认样式");
        plat::WString css = settingsStore.getSetting(u"cli-defalut-css");
        if (css.empty()) css = defaultStyleSheetUrl;
        // A file address yields its bytes here. With any other address the result is empty and the
        // step goes on without a default sheet.
        if (std::optional<Bytes> bytes = loadContent(css, false)) {
            std::string_view utf8(reinterpret_cast<const char*>(bytes->data()), bytes->size());
            // The sheet is read as UTF-8 and reaches the parser as wide text by way of GBK. If the
            // conversion fails or gives nothing, no sheet is parsed.
            std::optional<std::string> gbk = convertCodePage(utf8, plat::CP_UTF8, plat::CP_GBK);
            if (gbk && !gbk->empty())
                StyleSheet::parseSheet(plat::multiByteToWide(plat::CP_GBK, *gbk));
        }
        settingsStore.loadWaitTime();
        // The transport gets a pointer to the browser's responseHandler, which must outlive it.
        // Until this line has run, fetchSync returns nullopt on a first start.
        transport = services.createTransport(&responseHandler);
        setCarrierName(carrier);
        // Cleared first, so that a failed read leaves both empty rather than with earlier values;
        // address resolution reads them through BrowserUrlContext.
        phoneImsi().clear();
        phoneImei().clear();
        PhoneIdentity identity;
        if (services.readPhoneIdentity(identity)) {
            phoneImsi() = identity.imsi;
            phoneImei() = identity.imei;
        }
    } catch (const QDException&) {
    } catch (const std::exception&) {
    }
}

// Starts the connect flow alone, without repeating the configuration step. It does nothing once
// the splash is gone or the connection has completed.
void PageBrowser::doConnect(const plat::WString&) {
    if (!splash || connectCompleted) return;
    if (Display* display = theDisplay()) {
        display->setCurrent(splash.get(), true);
        fitCurrentScreen();
    }
    startThread(&PageBrowser::connect);
}
