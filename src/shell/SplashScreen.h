// The screen shown from the window's creation until the first page: the logo over the
// whole screen, the version text, a status line and a progress bar of blocks. The start-up
// steps report on it from their thread; the repaint runs on the user-interface thread.
#pragma once

#include <memory>

#include "platform/Dc.h"
#include "platform/Gdi.h"
#include "platform/Str.h"
#include "ui/Item.h"
#include "ui/Screen.h"

class Background;

class SplashScreen : public Screen {
  public:
    static constexpr int kPortrait = 1;
    static constexpr int kLandscape = 2;
    static constexpr plat::COLORREF kBlockColour = 0x231E97;

    // `background` fills the screen's background slot (owned).
    SplashScreen(const plat::WString& title, ImagePtr logo, const plat::WString& version,
                 plat::COLORREF versionColour, std::unique_ptr<Background> background,
                 plat::COLORREF statusColour, int layout);
    ~SplashScreen() override;

    void setProgress(int percent);
    void setStatusText(const plat::WString& text);
    void setDone() { finished = true; }

    void paint(Graphics* g) override;
    void showNotify() override { hidden = false; }
    void hideNotify(Displayable*, bool) override { hidden = true; }

    int getProgress() const { return progress; }
    const plat::WString& getStatusText() const { return statusText; }
    const plat::WString& getVersionText() const { return versionText; }
    bool isFinished() const { return finished; }
    bool isHidden() const { return hidden; }
    int getLayout() const { return layout; }
    const ImagePtr& getLogo() const { return logo; }

  private:
    bool ensureBackBuffer(int cx, int cy);
    int paintStatus(plat::Dc& dc, int y, int cx, int lineHeight);
    void paintProgressBar(plat::Dc& dc, float y, int cx, float sy);

    // Heights in pixels before scaling: gap between version and status text, one status
    // line, the bar, a further gap and the gap above the bar; together what is kept free
    // below the version text.
    static constexpr int kStatusGap = 5;
    static constexpr int kStatusLine = 15;
    static constexpr int kBarHeight = 10;
    static constexpr int kSpare = 10;
    static constexpr int kBarGap = 15;
    static constexpr int kReserved = kStatusGap + kStatusLine + kBarHeight + kSpare + kBarGap;
    static constexpr int kBlockWidth = 6;
    static constexpr int kBlockGap = 3;

    int layout;
    plat::WString splashTitle;
    ImagePtr logo;
    plat::WString versionText;
    plat::COLORREF versionColour;
    plat::WString statusText;
    plat::COLORREF statusColour;
    int progress = 0;
    bool finished = false;
    bool hidden = true;
    std::unique_ptr<Background> ownedBackground;
    std::unique_ptr<plat::Bitmap> backBitmap;
    std::unique_ptr<plat::Dc> backDc;
};
