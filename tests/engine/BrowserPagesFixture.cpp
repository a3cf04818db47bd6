#include "BrowserPagesFixture.h"

#include "engine/PageRecord.h"
#include "shell/CMainFrame.h"
#include "ui/Display.h"
#include "ui/Screen.h"

namespace shelltest {

void BrowserPages::SetUp() {
    ShellTest::SetUp();
    // No host chooser page: start-up stops at the splash without connecting.
    writeResource("QDConfigDefault.ini", "[info-system]\nsys-hostset-show = true\n");
    app = std::make_unique<CMainApp>(services);
    ASSERT_TRUE(app->InitInstance());
    browser = app->frame()->view().getBrowser();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return browser->workersRunning() == 0; }, 5000));
    browser->setExitHandler([this] { ++exits; });
}

void BrowserPages::TearDown() {
    app.reset();
    ShellTest::TearDown();
}

std::string BrowserPages::page(const std::string& title, const std::string& body,
                               const std::string& bodyAttributes) {
    return "<qd><head title=\"" + title + "\"/><body " + bodyAttributes + ">" + body +
           "</body></qd>";
}

int BrowserPages::feedFrame(int requestId, const std::string& data, int channel) {
    std::string frame = responseFrame(requestId, data, channel);
    return browser->onData(reinterpret_cast<const uint8_t*>(frame.data()), frame.size());
}

Screen* BrowserPages::shownScreen() const {
    Display* display = theDisplay();
    PageRecord* page = browser->getCurrentPage();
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
    return feedFrame(0, page(title), 6) == 1 && waitForTitle(title);
}

}  // namespace shelltest
