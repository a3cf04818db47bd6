/*
 * Gives each test its own device folders and resets the engine's process-wide values, which would
 * otherwise carry over from the test before. Resource and data files are written and read on the
 * host side, converted between the tests' UTF-8 and the code page on the way. BrowserTest adds a
 * browser whose start-up steps run on the calling thread.
 */
#include "ShellFixture.h"

#include <filesystem>

#include "engine/EngineGlobals.h"
#include "engine/ThemeColourTable.h"
#include "net/NetGlobals.h"
#include "net/RequestTable.h"
#include "platform/CodePage.h"
#include "platform/DevicePath.h"
#include "util/QDException.h"

// The platform tests' fixture, built into this binary too.
#include "platform/WindowFixture.cpp"

namespace shelltest {

std::string gbk(std::string_view utf8) {
    return plat::wideToMultiByte(plat::CP_GBK, plat::fromUtf8(utf8));
}

std::string fromGbk(std::string_view bytes) {
    return plat::toUtf8(plat::multiByteToWide(plat::CP_GBK, bytes));
}

void ShellTest::SetUp() {
    WindowTest::SetUp();
    plat::setProgramFolder(program.path());
    plat::setDataFolder(data.path());
    std::filesystem::create_directories(program / "QD Resource");
    resourceFolder() = u"\\QD Pilot\\QD Resource\\";
    backend->answer = plat::IDOK;
    // The error latch is process-wide: a test that made connecting fail leaves error 10 in it.
    QDException::resetLatchForTesting();
    ThemeColourTable::shared().reset();
    transportMode = 1;
    requestTimeoutMs = kDefaultRequestTimeoutMs;
    setConnectionTypeText(u"");
    // Requests held unanswered by an earlier test would still count as outstanding.
    pendingRequests().clear();
}

void ShellTest::TearDown() {
    WindowTest::TearDown();
    resourceFolder() = u"\\windows\\";
    plat::setProgramFolder("");
    plat::setDataFolder("");
}

void ShellTest::writeResource(const std::string& name, std::string_view utf8Text) {
    testsupport::writeHostFile(program / ("QD Resource/" + name), gbk(utf8Text));
}

std::string ShellTest::readResource(const std::string& name) const {
    return fromGbk(testsupport::readHostFile(program / ("QD Resource/" + name)));
}

void ShellTest::writeData(const std::string& name, std::string_view utf8Text) {
    testsupport::writeHostFile(data / name, gbk(utf8Text));
}

std::string ShellTest::readData(const std::string& name) const {
    return fromGbk(testsupport::readHostFile(data / name));
}

bool ShellTest::resourceExists(const std::string& name) const {
    return std::filesystem::exists(program / ("QD Resource/" + name));
}

void BrowserTest::TearDown() {
    // The browser refers to services and the window system, so it goes before either is taken
    // down.
    browser.reset();
    ShellTest::TearDown();
}

PageBrowser& BrowserTest::startBrowser() {
    browser = std::make_unique<PageBrowser>(services);
    browser->setExitHandler([this] { ++exits; });
    // The order matters: the configuration step is handed the splash, which has to exist by then.
    // Both have finished when this returns.
    browser->startup().loadConfigAndSplash();
    browser->startup().initConfig(browser->getSplash());
    return *browser;
}

}  // namespace shelltest
