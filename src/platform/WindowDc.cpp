/*
 * Draws for one window into the shared screen bitmap: the constructor fixes clip and origin, the
 * helpers shift client coordinates by that origin, and the destructor repaints what is stacked
 * above.
 */
#include "platform/WindowDc.h"

#include "platform/ScreenSurface.h"
#include "platform/Window.h"
#include "platform/WindowManager.h"

namespace plat {

WindowDc::WindowDc(Window& window)
    : window_(window),
      dc_(&ScreenSurface::instance().bitmap()),
      origin_(window.clientToScreen(Point{0, 0})) {
    // A window that cannot be seen gets an empty clip: drawing on it changes nothing.
    const Rect visible = window.isShown() ? window.visibleScreenRect() : Rect{};
    dc_.setClipRect(visible);
    ScreenSurface::instance().markChanged();
}

WindowDc::~WindowDc() {
    auto& wm = WindowManager::instance();
    // A cascade already paints upwards in stacking order, so starting another for each window
    // painted in it would nest repaints.
    if (!wm.cascading() && window_.isShown()) wm.paintAbove(&window_, dc_.clipBox());
}

Rect WindowDc::clientRect() const {
    return window_.clientRect();
}

Rect WindowDc::toScreen(const Rect& client) const {
    Rect r = client;
    r.offset(origin_.x, origin_.y);
    return r;
}

void WindowDc::bitBlt(int x, int y, int w, int h, const Bitmap& src, int sx, int sy) {
    dc_.bitBlt(origin_.x + x, origin_.y + y, w, h, src, sx, sy);
}

void WindowDc::fillRect(const Rect& client, COLORREF color) {
    dc_.fillRect(toScreen(client), color);
}

}  // namespace plat
