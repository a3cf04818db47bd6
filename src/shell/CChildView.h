// The frame's one child: it holds the Display (which covers it) and the engine, forwards
// the stylus to the current Displayable and keeps the Display at its size. It is the
// engine's host: the program's message box and the painted splash screen.
#pragma once

#include <functional>
#include <memory>

#include "engine/EngineHost.h"
#include "platform/Window.h"

class BrowserScreenHost;
class Display;
class Displayable;
class PageBrowser;
class TransportServices;

class CChildView : public plat::Window, public EngineHost {
  public:
    static constexpr int kControlId = 0xE900;

    // `quit` ends the program after the engine's exit path.
    CChildView(TransportServices& services, std::function<void()> quit);
    ~CChildView() override;

    void createBrowser();
    // Releases the shared caches and hides the view (the last step before the end).
    void shutdown();

    Display* getDisplay() const { return display.get(); }
    PageBrowser* getBrowser() const { return browser.get(); }
    // The Displayable the Display shows; null when none.
    Displayable* current() const;

    int messageBox(plat::WStringView text, plat::WStringView caption, unsigned type) override;
    std::unique_ptr<SplashView> createSplash(SplashLook look) override;

  protected:
    int onCreate() override;
    void onPaint(plat::WindowDc&) override {}  // the Display covers the view
    void onSize(unsigned type, int cx, int cy) override;
    void onStylusDown(int x, int y) override;
    void onStylusUp(int x, int y) override;
    void onStylusMove(int x, int y) override;

  private:
    TransportServices& services;
    std::function<void()> quitProgram;
    std::unique_ptr<Display> display;
    std::unique_ptr<BrowserScreenHost> screenHost;
    std::unique_ptr<PageBrowser> browser;  // lives until the process ends
};

// The stylus point as the page sees it: x and y as unsigned 16-bit values, y 2 pixels lower.
int stylusX(int x);
int stylusY(int y);
