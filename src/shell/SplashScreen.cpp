/*
 * Lays out the splash screen from the bottom edge: paint() derives a vertical scale from the
 * screen height, reserves room for the status text and the bar, and puts the version text just
 * above that room. The logo is drawn once into a back bitmap, which paint() copies to the screen
 * first, so text and bar go over a fresh picture. paintStatus() returns the position it reached
 * and paintProgressBar() starts from there, so more status lines push the bar down.
 */
#include "shell/SplashScreen.h"

#include "platform/ScreenSurface.h"
#include "ui/Background.h"
#include "ui/Graphics.h"
#include "ui/UiMetrics.h"
#include "util/TextWrap.h"

SplashScreen::SplashScreen(const plat::WString& title, ImagePtr logo, const plat::WString& version,
                           plat::COLORREF versionColour, std::unique_ptr<Background> background,
                           plat::COLORREF statusColour, int layout)
    : SplashView(SplashLook{title, std::move(logo), version, versionColour, std::move(background),
                            statusColour, layout}) {}

SplashScreen::SplashScreen(SplashLook look) : SplashView(std::move(look)) {}

SplashScreen::~SplashScreen() {
    // The context draws on the bitmap, so it has to go first.
    backDc.reset();
    backBitmap.reset();
}

bool SplashScreen::ensureBackBuffer(int cx, int cy) {
    if (backDc) return true;
    // Without a usable size nothing is created; paint() then draws nothing, and the next paint
    // tries again.
    if (cx <= 0 || cy <= 0) return false;
    // Made once at the first paint, with the logo in its own size; the rest stays as
    // created.
    backBitmap = std::make_unique<plat::Bitmap>(cx, cy);
    backDc = std::make_unique<plat::Dc>(backBitmap.get());
    if (const ImagePtr& logo = look.logo)
        backDc->alphaBlend(0, 0, logo->width(), logo->height(), *logo, 0, 0, logo->width(),
                           logo->height());
    return true;
}

// Horizontal distances and the status line step are pixels of the 240-pixel screen (the
// vertical ones follow the screen's height through sy).
int SplashScreen::paintStatus(plat::Dc& dc, int y, int cx, int lineHeight) {
    // Wrapping has to measure with the font that draws the text, or lines could run past the
    // width.
    const plat::FontPtr current = dc.font() ? dc.font() : plat::defaultFont();
    plat::WString text = statusText;
    dc.setTextColor(look.statusColour);
    const int width = cx - uiScaled(10);
    for (const plat::WString& line : wrapText(text, *current, width, width, 0)) {
        plat::Rect r{0, y, cx, y + lineHeight};
        dc.drawText(line, r, plat::DT_CENTER | plat::DT_VCENTER);
        y += uiScaled(kStatusLine);
    }
    return y;
}

void SplashScreen::paintProgressBar(plat::Dc& dc, float y, int cx, float sy) {
    const int k = uiMetrics().pixelScale;
    int top = int(float(kBarGap) * sy + y);
    int bottom = int(float(kBarHeight) * sy + float(top));
    plat::Pen oldPen = dc.selectPen(plat::Pen{plat::PenStyle::Solid, k, 0});
    plat::Brush oldBrush = dc.selectBrush(plat::Brush{false, plat::RGB(255, 255, 255)});
    drawRectangle(&dc, 20 * k, top, cx - 20 * k, bottom);
    // With k 1, cx 240 and progress 50 this is 50 * 200 / 900 = 11, and the loop below draws
    // blocks 0 to 11, twelve in all. Progress 0 already shows one block; a negative n shows none.
    int n = progress * (cx - 40 * k) / ((kBlockWidth + kBlockGap) * k * 100);
    int blockBottom = int(float(kBarHeight) * sy + float(top) - 2.0f * float(k));
    for (int i = 0; n >= 0 && i <= n; ++i) {
        int x = (21 + (kBlockWidth + kBlockGap) * i) * k;
        dc.fillRect(plat::Rect{x, top + 2 * k, x + kBlockWidth * k, blockBottom}, kBlockColour);
    }
    dc.selectBrush(oldBrush);
    dc.selectPen(oldPen);
}

void SplashScreen::paint(Graphics* g) {
    if (!g || !g->getDC()) return;
    plat::Dc& dc = *g->getDC();
    int cx = plat::getSystemMetrics(plat::SM_CXSCREEN);
    int cy = plat::getSystemMetrics(plat::SM_CYSCREEN);
    width = cx;
    fullHeight = availableHeight = cy;
    const float sy = float(double(cy) * (1.0 / 294));
    plat::COLORREF oldColour = dc.setTextColor(look.versionColour);
    int h = dc.textExtent(look.version).cy;
    // On a screen 588 pixels high sy is 2, so with a text height of 20 the version text starts at
    // 588 - 110 - 20 = 458.
    int y0 = int(float(cy) - float(kReserved) * sy - float(h));
    int oldMode = dc.setBkMode(plat::TRANSPARENT);
    if (ensureBackBuffer(cx, cy)) {
        dc.bitBlt(0, 0, cx, cy, *backBitmap, 0, 0);
        plat::Rect r{0, y0, cx, y0 + h};
        dc.drawText(look.version, r, plat::DT_CENTER | plat::DT_VCENTER);
        // Without status lines the bar is placed from the unrounded position.
        float y = float(y0 + h) + float(kStatusGap) * sy;
        if (!statusText.empty()) y = float(paintStatus(dc, int(y), cx, h));
        dc.setTextColor(oldColour);
        paintProgressBar(dc, y, cx, sy);
    }
    // Reached without a back buffer too, so the caller's text colour is put back on that path as
    // well.
    dc.setTextColor(oldColour);
    dc.setBkMode(oldMode);
}
