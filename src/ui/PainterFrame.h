// The width and main colour that background and border painters share.
#pragma once

#include "platform/Gdi.h"

class PainterFrame {
  public:
    // Width of what the painter draws inside the box, on this screen (the width is given in
    // pixels of the 240-pixel screen); items inset their content by it. Never negative.
    int insets() const { return width_ > 0 ? drawnWidth() : 0; }
    int drawnWidth() const;
    int getWidth() const { return width_; }
    void setWidth(int width) { width_ = width; }
    plat::COLORREF getColor() const { return color_; }
    void setColor(plat::COLORREF color) { color_ = color; }

  protected:
    PainterFrame(int width, plat::COLORREF color) : width_(width), color_(color) {}

    int width_;
    plat::COLORREF color_;
};
