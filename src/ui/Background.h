// Background painters: each fills the box of an item or a screen inside its margins.
// Styles share them (std::shared_ptr). Every painter creates the GDI objects it needs for
// one paint and keeps no other state than the values it was made with and, for gradients,
// the colour ramp of its last height.
#pragma once

#include "platform/Gdi.h"
#include "ui/PainterFrame.h"

class Graphics;
class ColorValue;

// The width is that of the frame of bevel and frame backgrounds (items inset by it when
// their style has no border); the colour is the fill of solid, bevel, frame and round ones.
class Background : public PainterFrame {
  public:
    Background() : PainterFrame(0, 0) {}
    virtual ~Background() = default;
    // The plain background fills the box with white.
    virtual void paint(int x, int y, int width, int height, Graphics* g);
};

// Fills the box with one colour.
class ColorBackground : public Background {
  public:
    explicit ColorBackground(plat::COLORREF color);
    // Takes the value of a colour object (which stays the caller's).
    explicit ColorBackground(const ColorValue* color);
    void paint(int x, int y, int width, int height, Graphics* g) override;
};

// A fill with a light top and left edge and a dark bottom and right edge.
class BevelBackground : public Background {
  public:
    BevelBackground(plat::COLORREF fill, plat::COLORREF light, plat::COLORREF dark, int width);
    void paint(int x, int y, int width, int height, Graphics* g) override;

  private:
    plat::COLORREF light_, dark_;
};

// A fill framed by a pen kept inside the box.
class FrameBackground : public Background {
  public:
    FrameBackground(plat::COLORREF fill, plat::COLORREF pen, int width);
    // Takes the values of two colour objects (which stay the caller's); null reads as black.
    FrameBackground(const ColorValue* fill, const ColorValue* pen, int width);
    void paint(int x, int y, int width, int height, Graphics* g) override;
    plat::COLORREF getPenColor() const { return pen_; }

  private:
    plat::COLORREF pen_;
};

// A filled rounded rectangle over the whole box.
class RoundRectBackground : public Background {
  public:
    RoundRectBackground(plat::COLORREF color, int arcWidth, int arcHeight);
    void paint(int x, int y, int width, int height, Graphics* g) override;

  protected:
    int arcWidth_, arcHeight_;
};

// A rounded rectangle whose lower half is filled square: round top corners only.
class RoundTopBackground : public RoundRectBackground {
  public:
    RoundTopBackground(plat::COLORREF color, int arcWidth, int arcHeight);
    void paint(int x, int y, int width, int height, Graphics* g) override;
};
