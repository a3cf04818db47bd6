/*
 * Forwards each host call straight to the platform or to SplashView and keeps no state, so one
 * instance, built on first use, serves every caller.
 */
#include "engine/EngineHost.h"

#include "platform/MessageBox.h"
#include "platform/Window.h"

namespace {

class PlainHost : public EngineHost {
  public:
    int messageBox(plat::WStringView text, plat::WStringView caption, unsigned type) override {
        return plat::messageBox(plat::mainWindow(), text, caption, type);
    }
    std::unique_ptr<SplashView> createSplash(SplashLook look) override {
        return std::make_unique<SplashView>(std::move(look));
    }
};

}  // namespace

EngineHost& defaultEngineHost() {
    static PlainHost host;
    return host;
}
