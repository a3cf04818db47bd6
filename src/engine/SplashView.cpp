/*
 * Stores what the start-up steps report and repaints only while the splash is shown; the free
 * functions forward those reports and do nothing for a null splash.
 */
#include "engine/SplashView.h"

#include "ui/Background.h"

SplashView::SplashView(SplashLook splashLook)
    : Screen(plat::WString(), nullptr, false), look(std::move(splashLook)) {
    // look keeps the ownership and the screen's slot gets only a bare pointer; splashLook is
    // already moved from here.
    if (look.background) background = look.background.get();
}

SplashView::~SplashView() = default;

// Once the first page has replaced it, the start-up's last steps change nothing shown.
void SplashView::setProgress(int percent) {
    progress = percent;
    if (isShown()) repaint();
}

void SplashView::setStatusText(const plat::WString& text) {
    statusText = text;
    if (isShown()) repaint();
}

void splashStep(SplashView* splash, int percent, plat::WStringView status) {
    if (!splash) return;
    splash->setProgress(percent);
    splash->setStatusText(plat::WString(status));
}

void splashStatus(SplashView* splash, plat::WStringView status) {
    if (splash) splash->setStatusText(plat::WString(status));
}

void splashFinished(SplashView* splash) {
    if (splash) splash->setDone();
}
