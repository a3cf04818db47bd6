// Border painters: each outlines the box of an item inside its margins. Styles share them
// (std::shared_ptr). Items inset their content by insets() on every side.
#pragma once

#include "platform/Gdi.h"
#include "ui/PainterFrame.h"

class Graphics;

class Border : public PainterFrame {
  public:
    explicit Border(int width = 1) : PainterFrame(width, 0) {}
    virtual ~Border() = default;
    // The base border paints nothing.
    virtual void paint(int x, int y, int width, int height, Graphics* g);

  protected:
    Border(plat::COLORREF color, int width) : PainterFrame(width, color) {}
};

// Four solid lines of the width, kept inside the box; nothing for width 0 or less.
class LineBorder : public Border {
  public:
    LineBorder(plat::COLORREF color, int width);
    void paint(int x, int y, int width, int height, Graphics* g) override;
};

// A dashed outline; the inside is left as it is.
class DashedBorder : public Border {
  public:
    DashedBorder(plat::COLORREF color, int width);
    void paint(int x, int y, int width, int height, Graphics* g) override;
};

// A rounded outline kept inside the box; nothing for width 0 or less.
class RoundBorder : public Border {
  public:
    RoundBorder(plat::COLORREF color, int width, int arcWidth, int arcHeight);
    void paint(int x, int y, int width, int height, Graphics* g) override;

  private:
    int arcWidth_, arcHeight_;
};

// `width` rows of the colour along the bottom edge of the box.
class UnderlineBorder : public Border {
  public:
    UnderlineBorder(plat::COLORREF color, int width);
    void paint(int x, int y, int width, int height, Graphics* g) override;
};
