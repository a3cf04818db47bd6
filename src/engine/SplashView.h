// The screen shown from the window's creation until the first page: what the engine sets
// on it (its look from the settings, the start-up steps' progress and status line) and its
// states. The application shell paints it (SplashScreen); this class alone paints nothing
// but the screen's background.
#pragma once

#include <memory>

#include "platform/Gdi.h"
#include "platform/Str.h"
#include "ui/Background.h"
#include "ui/Item.h"
#include "ui/Screen.h"

struct SplashLook {
    plat::WString title;
    ImagePtr logo;
    plat::WString version;
    plat::COLORREF versionColour = 0;
    std::unique_ptr<Background> background;  // fills the screen's background slot
    plat::COLORREF statusColour = 0;
    int layout = 1;  // SplashView::kPortrait or kLandscape
};

class SplashView : public Screen {
  public:
    static constexpr int kPortrait = 1;
    static constexpr int kLandscape = 2;

    explicit SplashView(SplashLook look);
    ~SplashView() override;

    void setProgress(int percent);
    void setStatusText(const plat::WString& text);
    void setDone() { finished = true; }

    void showNotify() override { hidden = false; }
    void hideNotify(Displayable*, bool) override { hidden = true; }

    int getProgress() const { return progress; }
    const plat::WString& getStatusText() const { return statusText; }
    const plat::WString& getVersionText() const { return look.version; }
    bool isFinished() const { return finished; }
    bool isHidden() const { return hidden; }
    int getLayout() const { return look.layout; }
    const ImagePtr& getLogo() const { return look.logo; }

  protected:
    SplashLook look;
    plat::WString statusText;
    int progress = 0;
    bool finished = false;
    bool hidden = true;
};

// The start-up steps' reports, for a splash that may already be gone (null).
void splashStep(SplashView* splash, int percent, plat::WStringView status);
void splashStatus(SplashView* splash, plat::WStringView status);
void splashFinished(SplashView* splash);
