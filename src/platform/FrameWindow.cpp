/*
 * Holds a view window it does not own and moves it over the client area when attached and when
 * resized.
 */
#include "platform/FrameWindow.h"

namespace plat {

void FrameWindow::setView(Window* view) {
    view_ = view;
    if (view_ && view_->isCreated()) view_->move(clientRect());
}

void FrameWindow::onSize(unsigned type, int cx, int cy) {
    if (type == SIZE_MINIMIZED || !view_ || !view_->isCreated()) return;
    view_->move(Rect{0, 0, cx, cy});
}

void FrameWindow::onDestroy() {
    view_ = nullptr;
}

}  // namespace plat
