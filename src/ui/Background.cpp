/*
 * Fills boxes through the device context of the Graphics object: plain fills go straight to
 * fillRect, while framed and rounded shapes need a pen and a brush selected first. The context is
 * used by other painters afterwards, so whatever is selected here is put back before paint()
 * returns. Colours are stored as plain values at construction, while corner sizes are scaled only
 * at paint time.
 */
#include "ui/Background.h"

#include "ui/Graphics.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"

namespace {

// Selects a pen and a brush for one paint and puts back what was selected before.
class PenAndBrush {
  public:
    // Members are initialised in the order of their declaration, dc_ first. The context must
    // outlive this object, because the destructor uses it again.
    PenAndBrush(plat::Dc* dc, const plat::Pen& pen, const plat::Brush& brush)
        : dc_(dc), oldPen_(dc->selectPen(pen)), oldBrush_(dc->selectBrush(brush)) {}
    ~PenAndBrush() {
        dc_->selectPen(oldPen_);
        dc_->selectBrush(oldBrush_);
    }
    // A copy would put the old pen and brush back a second time, possibly in the middle of another
    // paint.
    PenAndBrush(const PenAndBrush&) = delete;
    PenAndBrush& operator=(const PenAndBrush&) = delete;

  private:
    plat::Dc* dc_;
    plat::Pen oldPen_;
    plat::Brush oldBrush_;
};

plat::Pen solidPen(plat::COLORREF color, int width = 1) {
    return plat::Pen{plat::PenStyle::Solid, width, color};
}

plat::Brush solidBrush(plat::COLORREF color) {
    return plat::Brush{false, color};
}

void line(plat::Dc* dc, int x1, int y1, int x2, int y2) {
    dc->moveTo(x1, y1);
    dc->lineTo(x2, y2);
}

// Reads the colour once, so later changes to the object do not reach the background; null gives 0,
// which is black.
plat::COLORREF valueOf(const ColorValue* v) {
    return v ? v->getValue() : 0;
}

}  // namespace

void Background::paint(int x, int y, int width, int height, Graphics* g) {
    g->getDC()->fillRect(plat::Rect{x, y, x + width, y + height}, 0xFFFFFF);
}

ColorBackground::ColorBackground(plat::COLORREF color) {
    color_ = color;
}

ColorBackground::ColorBackground(const ColorValue* color) {
    color_ = valueOf(color);
}

void ColorBackground::paint(int x, int y, int width, int height, Graphics* g) {
    g->getDC()->fillRect(plat::Rect{x, y, x + width, y + height}, color_);
}

BevelBackground::BevelBackground(plat::COLORREF fill, plat::COLORREF light, plat::COLORREF dark,
                                 int width)
    : light_(light), dark_(dark) {
    color_ = fill;
    width_ = width;
}

void BevelBackground::paint(int x, int y, int width, int height, Graphics* g) {
    plat::Dc* dc = g->getDC();
    dc->fillRect(plat::Rect{x, y, x + width, y + height}, color_);
    // The last column and row inside the box: x 10 and width 20 give right 29.
    int right = x + width - 1, bottom = y + height - 1;
    plat::Pen old = dc->selectPen(solidPen(light_, drawnWidth()));
    line(dc, x, y, right, y);
    line(dc, x, y, x, bottom);
    // The dark edges come last and so win the two corners they share with the light ones. The
    // result is not kept, as old already holds the caller's pen.
    dc->selectPen(solidPen(dark_, drawnWidth()));
    line(dc, x, bottom, right, bottom);
    line(dc, right, y, right, bottom);
    dc->selectPen(old);
}

FrameBackground::FrameBackground(plat::COLORREF fill, plat::COLORREF pen, int width) : pen_(pen) {
    color_ = fill;
    width_ = width;
}

FrameBackground::FrameBackground(const ColorValue* fill, const ColorValue* pen, int width)
    : FrameBackground(valueOf(fill), valueOf(pen), width) {}

void FrameBackground::paint(int x, int y, int width, int height, Graphics* g) {
    plat::Dc* dc = g->getDC();
    PenAndBrush objects(dc, solidPen(pen_, drawnWidth()), solidBrush(color_));
    drawRectangle(dc, x, y, x + width, y + height);
}

RoundRectBackground::RoundRectBackground(plat::COLORREF color, int arcWidth, int arcHeight)
    : arcWidth_(arcWidth), arcHeight_(arcHeight) {
    color_ = color;
}

void RoundRectBackground::paint(int x, int y, int width, int height, Graphics* g) {
    plat::Dc* dc = g->getDC();
    // The pen has the colour of the fill, so the outline does not show as an edge.
    PenAndBrush objects(dc, solidPen(color_), solidBrush(color_));
    dc->roundRect(x, y, x + width, y + height, uiScaled(arcWidth_), uiScaled(arcHeight_));
}

RoundTopBackground::RoundTopBackground(plat::COLORREF color, int arcWidth, int arcHeight)
    : RoundRectBackground(color, arcWidth, arcHeight) {}

void RoundTopBackground::paint(int x, int y, int width, int height, Graphics* g) {
    // This rounds all four corners. For height 21 at y 0 the fill below then covers rows 10 to 20,
    // which leaves only the top ones round.
    RoundRectBackground::paint(x, y, width, height, g);
    // Square off the lower corners; the fill stops at the box's last row.
    g->getDC()->fillRect(plat::Rect{x, y + height / 2, x + width, y + height}, color_);
}
