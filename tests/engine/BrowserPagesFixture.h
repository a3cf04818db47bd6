// The engine on the fake transport with pages arriving as response frames, shown as the
// program's view shows it: a window covered by the Display, keys handed to the current
// Displayable, the engine's screen host installed, and a browser that start-up left on its
// splash; helpers feed frames into the browser's onData and read the page shown.
#pragma once

#include <memory>
#include <string>

#include "ShellFixture.h"
#include "engine/BrowserScreenHost.h"

class Display;

namespace shelltest {

// The window the engine draws in: the Display over its whole client area.
class PageWindow : public plat::Window {
  public:
    ~PageWindow() override;
    Display* display() const { return display_.get(); }

  protected:
    int onCreate() override;
    void onKeyDown(unsigned vk, unsigned repeatCount, unsigned flags) override;
    void onKeyUp(unsigned vk, unsigned repeatCount, unsigned flags) override;

  private:
    std::unique_ptr<Display> display_;
};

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

    std::unique_ptr<PageWindow> window;
    std::unique_ptr<PageBrowser> browserObject;
    std::unique_ptr<BrowserScreenHost> screenHostObject;
    PageBrowser* browser = nullptr;
    int exits = 0;
};

}  // namespace shelltest
