// The window system's own state: the registry of windows, the stacking order of top-level
// windows, activation, focus and capture, and the painting of windows into the screen
// surface. Internal to the platform layer; all of it runs on the user-interface thread
// except the registry look-ups, which take the registry lock.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/Window.h"

namespace plat {

class WindowManager {
  public:
    static WindowManager& instance();

    uint64_t newHandle();
    void add(Window* w);     // links a window being created into its parent or the stack
    void remove(Window* w);  // unlinks a window being destroyed
    Window* fromHandle(uint64_t handle);
    Window* find(std::optional<WStringView> className, std::optional<WStringView> title);
    // False when the title was already that.
    bool setTitle(Window* w, WStringView title);

    // Stacking of top-level windows, bottom first.
    std::vector<Window*> topLevels();
    void raise(Window* w);
    // The screen minus the visible task bar: where a maximised window goes.
    Rect workArea();

    Window* mainWindow() const { return main_; }
    void setMainWindow(Window* w) { main_ = w; }
    Window* foreground() const { return foreground_; }
    void setForeground(Window* w);
    Window* focus() const { return focus_; }
    void setFocus(Window* w) { focus_ = w; }
    Window* capture() const { return capture_; }
    void setCapture(Window* w) { capture_ = w; }
    bool hostActive() const { return hostActive_; }
    // The desktop gained or lost the program (window focus of the host, or a script).
    void setHostActive(bool active, bool byStylus);
    void windowHidden(Window* w);  // drops foreground, focus and capture inside w

    // Where key messages and a stylus press at a screen point go.
    Window* keyTarget();
    Window* stylusTarget(Point screen);
    Window* topModal();

    // Painting. A paint of one window is followed by the windows stacked above it that
    // overlap it, so that a lower window never covers a higher one.
    void paintAbove(Window* w, const Rect& screenArea);
    bool cascading() const { return cascadeDepth_ > 0; }
    void requestRecompose() { recompose_ = true; }
    // The loop's paint phase: a full recomposition when asked, else the invalid windows.
    void paintPending();
    void recomposeNow();

    // For tests: forget every window (they must all be destroyed already).
    void resetForTest();

  private:
    template <typename F>
    void forEachInPaintOrder(F&& f);
    Window* deepestAt(Window* w, Point screen);

    std::mutex mutex_;  // guards registry_, stack_ and titles for other threads
    std::unordered_map<uint64_t, Window*> registry_;
    std::vector<Window*> stack_;
    uint64_t nextHandle_ = 1;
    Window* main_ = nullptr;
    Window* foreground_ = nullptr;
    Window* focus_ = nullptr;
    Window* capture_ = nullptr;
    bool hostActive_ = true;
    bool recompose_ = false;
    int cascadeDepth_ = 0;
};

}  // namespace plat
