#include "engine/SplashView.h"

#include "ui/Background.h"

SplashView::SplashView(SplashLook splashLook)
    : Screen(plat::WString(), nullptr, false), look(std::move(splashLook)) {
    if (look.background) background = look.background.get();
}

SplashView::~SplashView() = default;

void SplashView::setProgress(int percent) {
    progress = percent;
    repaint();
}

void SplashView::setStatusText(const plat::WString& text) {
    statusText = text;
    repaint();
}
