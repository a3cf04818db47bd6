/*
 * Fills the frame with the Display and keeps the engine running behind it. Creating the window
 * makes the Display, then the resource folder, widget factory and screen metrics, and last the
 * browser, which starts at once. After that, size changes and stylus events go to whichever
 * Displayable the Display shows at that moment. The browser calls back here for message boxes and
 * its splash, and ends the program through the handler passed to the constructor.
 */
#include "shell/CChildView.h"

#include "engine/BrowserScreenHost.h"
#include "engine/EngineGlobals.h"
#include "engine/PageBrowser.h"
#include "platform/DevicePath.h"
#include "platform/ScreenSurface.h"
#include "shell/ShowMessageBox.h"
#include "shell/SplashScreen.h"
#include "ui/Display.h"
#include "ui/Displayable.h"
#include "ui/ImageCache.h"
#include "ui/Screen.h"
#include "ui/UiMetrics.h"
#include "widgets/WidgetLibrary.h"

// Keeps the low 16 bits, so a point left of the edge comes out large, not negative: -1 gives
// 65535.
int stylusX(int x) {
    return int(unsigned(x) & 0xffff);
}

int stylusY(int y) {
    return int(unsigned(y) & 0xffff) + 2;
}

CChildView::CChildView(TransportServices& transportServices, std::function<void()> quit)
    : services(transportServices), quitProgram(std::move(quit)) {}

// Not reached in a normal run, which ends the process with the browser alive.
CChildView::~CChildView() {
    // Clears the global only while it still points to this view's host; one installed since then
    // stays.
    if (::screenHost() == screenHost.get()) setScreenHost(nullptr);
    browser.reset();  // before the screen host and the display it works with
}

Displayable* CChildView::current() const {
    return display ? display->getCurrent() : nullptr;
}

int CChildView::messageBox(plat::WStringView text, plat::WStringView caption, unsigned type) {
    return showMessageBox(plat::mainWindow(), text, caption, type);
}

std::unique_ptr<SplashView> CChildView::createSplash(SplashLook look) {
    return std::make_unique<SplashScreen>(std::move(look));
}

int CChildView::onCreate() {
    const int width = plat::getSystemMetrics(plat::SM_CXSCREEN);
    const int height = plat::getSystemMetrics(plat::SM_CYSCREEN);
    display = std::make_unique<Display>();
    if (!display->createIn(this, plat::Rect{0, 0, width, height})) return -1;
    plat::WString module = plat::moduleFileName();
    size_t slash = module.rfind(u'\\');
    // For a module "\App\qd.exe" the last backslash is at 4, so the folder becomes "\App\QD
    // Resource\". The closing backslash matters: file paths are appended to it directly.
    resourceFolder() = module.empty() || slash == plat::WString::npos
                           ? plat::WString(u"\\windows\\")
                           : module.substr(0, slash + 1) + u"QD Resource\\";
    // This and the metrics must come before createBrowser, which starts the engine before onCreate
    // returns.
    installWidgetFactory();
    initScreenMetrics(width, height);
    createBrowser();
    return 0;
}

void CChildView::createBrowser() {
    browser = std::make_unique<PageBrowser>(services, *this);
    browser->setExitHandler(quitProgram);
    screenHost = std::make_unique<BrowserScreenHost>(*browser);
    setScreenHost(screenHost.get());
    reportingErrors([&] { browser->start(); });
}

// The browser and the Display stay alive here; CMainFrame::quit ends the process right after.
void CChildView::shutdown() {
    clearImageCache();
    show(plat::SW_HIDE);
}

void CChildView::onSize(unsigned type, int cx, int cy) {
    plat::Window::onSize(type, cx, cy);
    if (!display || cx <= 0 || cy <= 0) return;
    if (Displayable* d = current()) {
        const int w = d->getWidth(), h = d->getHeight();
        if (w > 0 && h > 0) {
            // A rotation is a change in opposite directions: 240x320 to 320x240 sets landscape,
            // while a shorter height alone, 240x268, keeps the buffers and the orientation. The
            // comparison needs the old size, so it comes before setBounds.
            if (cx < w && cy > h) {
                display->invalidateBuffers();
                uiMetrics().landscape = false;
            } else if (cx > w && cy < h) {
                display->invalidateBuffers();
                uiMetrics().landscape = true;
            }
        }
        d->setBounds(plat::Rect{0, 0, cx, cy});
        d->sizeChanged(cx, cy);
    }
    displayRect() = plat::Rect{0, 0, cx, cy};
    display->move(plat::Rect{0, 0, cx, cy}, true);
}

void CChildView::onStylusDown(int x, int y) {
    reportingErrors([&] {
        if (Displayable* d = current()) d->pointerPressed(stylusX(x), stylusY(y));
    });
}

void CChildView::onStylusUp(int x, int y) {
    reportingErrors([&] {
        if (Displayable* d = current()) d->pointerReleased(stylusX(x), stylusY(y));
    });
}

void CChildView::onStylusMove(int x, int y) {
    reportingErrors([&] {
        if (Displayable* d = current()) d->pointerDragged(stylusX(x), stylusY(y));
    });
}
