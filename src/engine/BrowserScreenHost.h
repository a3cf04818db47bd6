// The engine's side of what screens ask of it (ScreenHost): theme colours, the resource
// folder, the current page's screen, the requests of a screen being left, the window
// caption and the timing overlay.
#pragma once

#include "ui/ScreenHost.h"

class PageBrowser;

class BrowserScreenHost : public ScreenHost {
  public:
    explicit BrowserScreenHost(PageBrowser& browser) : browser_(browser) {}

    plat::COLORREF themeColour(plat::WStringView key, plat::COLORREF fallback) override;
    plat::WString resourceFolder() override;
    bool isCurrentPageScreen(const Screen* s) override;
    void screenHidden(Screen* s) override;
    void setWindowCaption(const plat::WString& title) override;
    bool timingOverlay(plat::WString& line1, plat::WString& line2) override;

  private:
    PageBrowser& browser_;
};
