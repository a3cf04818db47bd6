// The splash screen as the program paints it: the logo over the whole screen, the version
// text, the status lines and a progress bar of blocks.
#pragma once

#include <memory>

#include "engine/SplashView.h"
#include "platform/Dc.h"
#include "platform/Gdi.h"
#include "platform/Str.h"

class SplashScreen : public SplashView {
  public:
    static constexpr plat::COLORREF kBlockColour = 0x231E97;

    // `background` fills the screen's background slot (owned).
    SplashScreen(const plat::WString& title, ImagePtr logo, const plat::WString& version,
                 plat::COLORREF versionColour, std::unique_ptr<Background> background,
                 plat::COLORREF statusColour, int layout);
    explicit SplashScreen(SplashLook look);
    ~SplashScreen() override;

    void paint(Graphics* g) override;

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

    std::unique_ptr<plat::Bitmap> backBitmap;
    std::unique_ptr<plat::Dc> backDc;
};
