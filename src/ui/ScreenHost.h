// What screens need of the engine above the toolkit: theme colours, the resource folder,
// the engine's current page screen, the requests a screen waits for, the main window's
// caption and the debug timing overlay. The engine installs its host with setScreenHost;
// without one, screens use the defaults noted below.
#pragma once

#include "platform/Gdi.h"
#include "platform/Str.h"

class Screen;

class ScreenHost {
  public:
    virtual ~ScreenHost() = default;
    // A theme colour by its settings key ("sys-menu-bc", "sys-progress-bc", ...).
    virtual plat::COLORREF themeColour(plat::WStringView key, plat::COLORREF fallback) = 0;
    // The resource folder ("...\QD Resource\"), with its trailing backslash.
    virtual plat::WString resourceFolder() = 0;
    // Whether s is the screen of the engine's current page record.
    virtual bool isCurrentPageScreen(const Screen* s) = 0;
    // s is being hidden: drop the outstanding requests that were made for s once it is no
    // longer the current page (only those: a popup shown over a page must not lose the
    // page's requests).
    virtual void screenHidden(Screen* s) = 0;
    virtual void setWindowCaption(const plat::WString& title) = 0;
    // The two lines of the debug timing overlay; false when it is off.
    virtual bool timingOverlay(plat::WString& line1, plat::WString& line2) = 0;
};

void setScreenHost(ScreenHost* host);
ScreenHost* screenHost();

// Defaults without a host: the fallback colour and the folder "\QD Pilot\QD Resource\".
plat::COLORREF hostThemeColour(plat::WStringView key, plat::COLORREF fallback);
plat::WString hostResourceFolder();
