// The phone's screen: one bitmap of the screen size that every window paints into and the
// backend shows, the screen metrics, and the text dump of what the screen shows.
#pragma once

#include <functional>
#include <string>

#include "platform/Gdi.h"

namespace plat {

class ScreenSurface {
  public:
    // Sized from QD_SCREEN ("WxH", default 240x320) on first use.
    static ScreenSurface& instance();

    Bitmap& bitmap() { return bitmap_; }
    int width() const { return bitmap_.width(); }
    int height() const { return bitmap_.height(); }
    Rect rect() const { return Rect{0, 0, width(), height()}; }

    // Set by every drawing on a window; the loop shows the surface when it was changed.
    void markChanged() { changed_ = true; }
    bool takeChanged();

    // Re-creates the surface at another size; only before windows exist (start-up, tests).
    void resize(int width, int height);

  private:
    ScreenSurface();
    Bitmap bitmap_;
    bool changed_ = true;
};

// "WxH" with both sides in 64..4096; false leaves `out` alone.
bool parseScreenSize(const char* text, Size& out);

// The logical resolution of the screen: 1 up to a short side of 479 pixels, 2 from 480 on
// (as a phone's 192-dpi screen against its 96-dpi one), and so on. The system font, the
// shell's bars and the boxes are that many times larger.
int screenScale();

// GetSystemMetrics: the screen's width and height.
enum : int { SM_CXSCREEN = 0, SM_CYSCREEN = 1 };
int getSystemMetrics(int index);

// The program registers how to describe its current screen as text (one item per line);
// the headless backend's "dump" and "until" read it. Until then the program's part is empty.
void setScreenDumpHook(std::function<std::string()> hook);
// The program's text followed by one line per open message box and shown bubble.
std::string screenDump();

}  // namespace plat
