// A frame window: a top-level window whose view child fills its client area, as the class
// library's frame does when it is resized.
#pragma once

#include "platform/Window.h"

namespace plat {

class FrameWindow : public Window {
  public:
    void setView(Window* view);
    Window* view() const { return view_; }

  protected:
    // Keeps the view over the whole client area (not while minimised).
    void onSize(unsigned type, int cx, int cy) override;
    void onDestroy() override;

  private:
    Window* view_ = nullptr;
};

}  // namespace plat
