/*
 * Puts a browser in a window over the fake transport and lets a test push pages at it as response
 * frames. SetUp makes the window with its Display, then the browser, then the screen host, and
 * starts the engine only when all three are in place. A fed frame enters through onData, and the
 * title helpers pass messages until the Display shows the current page's own screen.
 */
#include "BrowserPagesFixture.h"

#include "engine/PageRecord.h"
#include "platform/ScreenSurface.h"
#include "ui/Display.h"
#include "ui/Screen.h"
#include "ui/ScreenHost.h"

namespace shelltest {

PageWindow::~PageWindow() {
    // Destroyed here, while display_ and this class's overrides still exist; by the time the base
    // destructor runs, both are gone.
    destroy();
}

int PageWindow::onCreate() {
    const int width = plat::getSystemMetrics(plat::SM_CXSCREEN);
    const int height = plat::getSystemMetrics(plat::SM_CYSCREEN);
    display_ = std::make_unique<Display>();
    if (!display_->createIn(this, plat::Rect{0, 0, width, height})) return -1;
    initScreenMetrics(width, height);
    return 0;
}

void PageWindow::onKeyDown(unsigned vk, unsigned repeatCount, unsigned flags) {
    if (Displayable* d = display_ ? display_->getCurrent() : nullptr)
        d->keyPressed(int(vk), int(repeatCount), flags);
}

void PageWindow::onKeyUp(unsigned vk, unsigned repeatCount, unsigned flags) {
    if (Displayable* d = display_ ? display_->getCurrent() : nullptr)
        d->keyReleased(int(vk), int(repeatCount), flags);
}

void BrowserPages::SetUp() {
    ShellTest::SetUp();
    // No host chooser page: start-up stops at the splash without connecting.
    writeResource("QDConfigDefault.ini", "[info-system]\nsys-hostset-show = true\n");
    window = std::make_unique<PageWindow>();
    ASSERT_TRUE(window->create(u"PageWindow", u"QD Pilot", plat::Rect{}, nullptr, 0, false));
    plat::setMainWindow(window.get());
    window->show(plat::SW_SHOWMAXIMIZED);
    browserObject = std::make_unique<PageBrowser>(services);
    browser = browserObject.get();
    browser->setExitHandler([this] { ++exits; });
    screenHostObject = std::make_unique<BrowserScreenHost>(*browser);
    setScreenHost(screenHostObject.get());
    browser->start();
    // A test begins only once the start-up workers have ended, so none of them runs beside it.
    ASSERT_TRUE(pumpUntil([&] { return browser->workersRunning() == 0; }, 5000));
}

void BrowserPages::TearDown() {
    // The installed pointer goes first, so nothing that runs during the teardown below can reach
    // the host through it.
    setScreenHost(nullptr);
    browserObject.reset();
    screenHostObject.reset();
    window.reset();
    ShellTest::TearDown();
}

std::string BrowserPages::page(const std::string& title, const std::string& body,
                               const std::string& bodyAttributes) {
    return "<qd><head title=\"" + title + "\"/><body " + bodyAttributes + ">" + body +
           "</body></qd>";
}

int BrowserPages::feedFrame(int requestId, const std::string& data, int channel) {
    std::string frame = responseFrame(requestId, data, channel);
    return browser->responses().onData(reinterpret_cast<const uint8_t*>(frame.data()),
                                       frame.size());
}

Screen* BrowserPages::shownScreen() const {
    Display* display = theDisplay();
    PageRecord* page = browser->getCurrentPage();
    // A page can be current before the Display has switched to it; until both agree there is no
    // shown screen, and shownTitle answers "".
    if (!display || !page || display->getCurrent() != page->screen.get()) return nullptr;
    return page->screen.get();
}

std::string BrowserPages::shownTitle() const {
    Screen* s = shownScreen();
    return s ? plat::toUtf8(s->getTitle()) : "";
}

bool BrowserPages::waitForTitle(const std::string& title) {
    return pumpUntil([&] { return shownTitle() == title; }, 3000);
}

bool BrowserPages::showPageFrame(const std::string& title) {
    // A frame that onData does not answer with 1 fails at once, without the three-second wait for
    // a title that cannot come.
    return feedFrame(0, page(title), 6) == 1 && waitForTitle(title);
}

}  // namespace shelltest
