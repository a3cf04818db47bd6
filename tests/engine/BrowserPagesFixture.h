// The whole shell on the fake transport with pages arriving as response frames: the frame,
// view and Display of the program, a browser that start-up left on its splash, and
// helpers to feed frames into the browser's onData and to read the page shown.
#pragma once

#include <memory>
#include <string>

#include "ShellFixture.h"
#include "shell/CMainApp.h"

namespace shelltest {

class BrowserPages : public ShellTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A qdml page with that title and body content.
    static std::string page(const std::string& title, const std::string& body = "",
                            const std::string& bodyAttributes = "");
    // Feeds a stored frame as the transport's thread would; onData's answer.
    int feedFrame(int requestId, const std::string& data, int channel);
    // The title of the screen the Display shows ("" for none or the splash).
    std::string shownTitle() const;
    // Passes until the page titled `title` is shown.
    bool waitForTitle(const std::string& title);
    // An unsolicited frame with the page titled `title`, shown.
    bool showPageFrame(const std::string& title);
    Screen* shownScreen() const;

    std::unique_ptr<CMainApp> app;
    PageBrowser* browser = nullptr;
    int exits = 0;
};

}  // namespace shelltest
