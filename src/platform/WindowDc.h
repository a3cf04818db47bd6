// A device context on a window: draws into the screen surface, clipped to the part of the
// window that can be seen. The Dc works in screen coordinates; origin() is where the
// window's client point (0, 0) lies, and the helpers below take client coordinates.
//
// Made by the window system for WM_PAINT, or by a program that draws on a window outside
// its paint (GetDC). When it goes, the windows stacked above the window are painted again
// where they overlap it.
#pragma once

#include "platform/Dc.h"
#include "platform/Gdi.h"

namespace plat {

class Window;

class WindowDc {
  public:
    explicit WindowDc(Window& window);
    ~WindowDc();
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    Dc& dc() { return dc_; }
    Window& window() { return window_; }
    Point origin() const { return origin_; }
    Rect clientRect() const;
    // Client rectangle to the Dc's screen coordinates.
    Rect toScreen(const Rect& client) const;

    void bitBlt(int x, int y, int w, int h, const Bitmap& src, int sx, int sy);
    void fillRect(const Rect& client, COLORREF color);

  private:
    Window& window_;
    Dc dc_;
    Point origin_;
};

}  // namespace plat
