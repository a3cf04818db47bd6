// Device context state: selections, colours, the clip rectangle, pixels and fills.
#include "platform/Dc.h"

#include "platform/DcRaster.h"

namespace plat {

namespace {
Rect boundsOf(const Bitmap* b) {
    // Without a bitmap the bounds, and so the clip, are empty.
    return b ? Rect{0, 0, b->width(), b->height()} : Rect{};
}
}  // namespace

Dc::Dc(Bitmap* target) : target_(target), font_(defaultFont()), clip_(boundsOf(target)) {}

Dc::~Dc() = default;

int Dc::width() const {
    return target_ ? target_->width() : 0;
}
int Dc::height() const {
    return target_ ? target_->height() : 0;
}

Pen Dc::selectPen(const Pen& pen) {
    Pen old = pen_;
    pen_ = pen;
    // A newly selected pen begins its dash pattern from the start, even in the middle of a path.
    dashPhase_ = 0;
    return old;
}

Brush Dc::selectBrush(const Brush& brush) {
    Brush old = brush_;
    brush_ = brush;
    return old;
}

FontPtr Dc::selectFont(FontPtr font) {
    FontPtr old = font_;
    // A null font is replaced here, so drawing code need not handle an empty selection.
    font_ = font ? std::move(font) : defaultFont();
    return old;
}

COLORREF Dc::setTextColor(COLORREF c) {
    const COLORREF old = textColor_;
    textColor_ = c;
    return old;
}

COLORREF Dc::setBkColor(COLORREF c) {
    const COLORREF old = bkColor_;
    bkColor_ = c;
    return old;
}

int Dc::setBkMode(int mode) {
    const int old = bkMode_;
    if (mode == TRANSPARENT || mode == OPAQUE) bkMode_ = mode;
    return old;
}

void Dc::setClipRect(const Rect& r) {
    // Replaces the old clip, where intersectClipRect can only narrow it. Cutting to the bitmap
    // lets the raster helpers write rows without a bounds check of their own: on a 240-pixel-wide
    // bitmap, a clip from 200 to 300 ends at 240.
    clip_ = raster::normalized(r.left, r.top, r.right, r.bottom).intersect(boundsOf(target_));
}

void Dc::intersectClipRect(const Rect& r) {
    clip_ = clip_.intersect(raster::normalized(r.left, r.top, r.right, r.bottom));
}

void Dc::resetClip() {
    clip_ = boundsOf(target_);
}

Rect Dc::takeTouched() {
    Rect r = touched_;
    touched_ = Rect{};
    return r;
}

void Dc::addTouched(const Rect& r) {
    touched_ = touched_.united(r);
}

void Dc::touchOutlined(const Rect& box) {
    // Grows the box by the full pen width on each side, more than a centred pen needs: width 3
    // turns 10..50 into 7..53. A width of 0 counts as 1.
    const int w = pen_.style == PenStyle::Null ? 0 : std::clamp(pen_.width, 1, raster::kCoordLimit);
    touch(raster::normalized(box.left - w, box.top - w, box.right + w, box.bottom + w));
}

void Dc::touchCopy(int dx, int dy, int dw, int dh) {
    using raster::clampCoord;
    // Clamped before the additions below, so dx + dw stays within 2^25 and cannot overflow.
    dx = clampCoord(dx), dy = clampCoord(dy), dw = clampCoord(dw), dh = clampCoord(dh);
    // A negative size must be skipped here, as normalized would swap the corners and report a box
    // that the copy never paints.
    if (dw > 0 && dh > 0) touch(raster::normalized(dx, dy, dx + dw, dy + dh));
}

void Dc::fillRect(const Rect& r, COLORREF color) {
    if (!target_) return;
    const Rect box = raster::clampRect(r);
    touch(box);
    raster::fillBox(*target_, clip_, box, Bitmap::toPixel(color));
}

void Dc::fillRect(const Rect& r, const Brush& brush) {
    if (!brush.null) fillRect(r, brush.color);
}

void Dc::setPixel(int x, int y, COLORREF c) {
    if (!target_) return;
    touch(Rect{x, y, x + 1, y + 1});
    raster::plot(*target_, clip_, x, y, Bitmap::toPixel(c));
}

COLORREF Dc::getPixel(int x, int y) const {
    // The clip lies within the bitmap, so this one test also keeps the read in bounds; a pixel
    // inside the bitmap but outside the clip gives CLR_INVALID too.
    if (!target_ || !clip_.contains(x, y)) return CLR_INVALID;
    return Bitmap::fromPixel(target_->pixel(x, y));
}

}  // namespace plat
