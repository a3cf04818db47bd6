// Lines with GDI's rules: the end pixel is left out, wide pens are centred on the line and
// dashed pens keep their pattern running from one segment to the next.
#include <algorithm>
#include <cstdlib>

#include "platform/Dc.h"
#include "platform/DcRaster.h"

namespace plat {

namespace {

constexpr int kDashPeriod = kDashOn + kDashOff;

// Solid axis-aligned line as one box: the common case (grids, borders, gradient rows).
Rect axisBox(Point a, Point b, int width) {
    const int lo = width / 2;
    if (a.y == b.y) {
        const int x0 = a.x < b.x ? a.x : b.x + 1;
        const int x1 = a.x < b.x ? b.x : a.x + 1;
        return Rect{x0, a.y - lo, x1, a.y - lo + width};
    }
    const int y0 = a.y < b.y ? a.y : b.y + 1;
    const int y1 = a.y < b.y ? b.y : a.y + 1;
    return Rect{a.x - lo, y0, a.x - lo + width, y1};
}

}  // namespace

void Dc::strokeLine(Point a, Point b) {
    if (!target_ || pen_.style == PenStyle::Null) return;
    a = raster::clampPoint(a), b = raster::clampPoint(b);
    const int dx = b.x - a.x, dy = b.y - a.y;
    const int adx = std::abs(dx), ady = std::abs(dy);
    const int steps = adx > ady ? adx : ady;
    if (steps == 0) return;
    const int width = std::clamp(pen_.width, 1, raster::kCoordLimit);
    touch(Rect{std::min(a.x, b.x) - width, std::min(a.y, b.y) - width,
               std::max(a.x, b.x) + width + 1, std::max(a.y, b.y) + width + 1});
    const uint32_t px = Bitmap::toPixel(pen_.color);
    const bool dashed = pen_.style == PenStyle::Dash;
    if (!dashed && (dx == 0 || dy == 0)) {
        raster::fillBox(*target_, clip_, axisBox(a, b, width), px);
        return;
    }
    const bool xMajor = adx >= ady;
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const int lo = width / 2;
    // Only the steps whose major coordinate lies inside the clip can paint.
    const int major = xMajor ? a.x : a.y, dir = xMajor ? sx : sy;
    const int low = xMajor ? clip_.left : clip_.top, high = xMajor ? clip_.right : clip_.bottom;
    const int first = std::max(0, dir > 0 ? low - major : major - high + 1);
    const int last = std::min(steps, dir > 0 ? high - major : major - low + 1);
    for (int i = first; i < last; ++i) {
        if (dashed && (dashPhase_ + i) % kDashPeriod >= kDashOn) continue;
        int x, y;
        if (xMajor) {
            x = a.x + i * sx;
            y = a.y + sy * int((2LL * i * ady + adx) / (2LL * adx));
            if (width == 1) {
                raster::plot(*target_, clip_, x, y, px);
            } else {
                raster::fillBox(*target_, clip_, Rect{x, y - lo, x + 1, y - lo + width}, px);
            }
        } else {
            y = a.y + i * sy;
            x = a.x + sx * int((2LL * i * adx + ady) / (2LL * ady));
            raster::fillSpan(*target_, clip_, y, x - lo, x - lo + width, px);
        }
    }
    if (dashed) dashPhase_ = (dashPhase_ + steps) % kDashPeriod;
}

void Dc::moveTo(int x, int y) {
    pos_ = Point{x, y};
    dashPhase_ = 0;
}

void Dc::lineTo(int x, int y) {
    strokeLine(pos_, Point{x, y});
    pos_ = Point{x, y};
}

void Dc::polyline(const Point* pts, int count) {
    if (!pts || count < 2) return;
    const int phase = dashPhase_;
    dashPhase_ = 0;
    for (int i = 1; i < count; ++i) strokeLine(pts[i - 1], pts[i]);
    dashPhase_ = phase;  // Polyline neither uses nor moves the current position
}

}  // namespace plat
