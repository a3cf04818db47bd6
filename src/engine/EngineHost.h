// What the engine needs of the application shell above it: the program-wide message box
// and the splash screen it paints. The view that makes the engine hands itself over; an
// engine made without one (tests) gets defaultEngineHost(): plain platform boxes owned by
// the main window and a splash that paints only its background.
#pragma once

#include <memory>

#include "engine/SplashView.h"
#include "platform/Str.h"

class EngineHost {
  public:
    virtual ~EngineHost() = default;
    // A message box owned by the main window; any thread, modal for the caller.
    virtual int messageBox(plat::WStringView text, plat::WStringView caption, unsigned type) = 0;
    virtual std::unique_ptr<SplashView> createSplash(SplashLook look) = 0;
};

EngineHost& defaultEngineHost();
