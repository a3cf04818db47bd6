// A fresh window system (the platform tests' fixture) with the device folders in
// temporary host folders, the resource folder set as the view sets it, and the engine's
// process-wide values back at their start.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "FakeTransport.h"
#include "engine/PageBrowser.h"
#include "platform/WindowFixture.h"
#include "support/TempDir.h"

namespace shelltest {

// UTF-8 text in the settings files' code page (936).
std::string gbk(std::string_view utf8);
std::string fromGbk(std::string_view bytes);

class ShellTest : public wintest::WindowTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Files of the resource folder and the data folder ("\windows\"), host side.
    void writeResource(const std::string& name, std::string_view utf8Text);
    std::string readResource(const std::string& name) const;
    void writeData(const std::string& name, std::string_view utf8Text);
    std::string readData(const std::string& name) const;
    bool resourceExists(const std::string& name) const;

    testsupport::TempDir program;  // the executable's folder
    testsupport::TempDir data;     // "\windows\"
    FakeServices services;
};

// An engine on the fake transport, started on the test's thread: settings and splash, then
// the configuration step (no start-up thread). Its exit path only counts.
class BrowserTest : public ShellTest {
  protected:
    void TearDown() override;
    PageBrowser& startBrowser();

    std::unique_ptr<PageBrowser> browser;
    int exits = 0;
};

}  // namespace shelltest
