// Filled and outlined shapes: rectangles, rounded rectangles, ellipses and polygons.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Dc.h"
#include "platform/DcRaster.h"

namespace plat {

namespace {

// A box with elliptic corners of cw x ch (an ellipse when they equal the box). Rows are
// sampled at pixel centres, so the shape is symmetric and stays inside the box.
struct RoundBox {
    Rect box;
    int cw = 0, ch = 0;

    RoundBox(const Rect& b, int cornerW, int cornerH)
        : box(b),
          cw(std::clamp(cornerW, 0, std::max(0, b.width()))),
          ch(std::clamp(cornerH, 0, std::max(0, b.height()))) {}

    bool empty() const { return box.isEmpty(); }

    // Columns [x0, x1) of row y; false when the row is outside.
    bool span(int y, int& x0, int& x1) const {
        if (y < box.top || y >= box.bottom || box.isEmpty()) return false;
        x0 = box.left, x1 = box.right;
        if (cw == 0 || ch == 0) return true;
        const int half = ch / 2;
        int ey;
        if (y - box.top < half) {
            ey = y - box.top;
        } else if (box.bottom - 1 - y < half) {
            ey = ch - (box.bottom - y);
        } else {
            return true;
        }
        const double rx = cw / 2.0, ry = ch / 2.0;
        const double d = (ey + 0.5 - ry) / ry;
        const double hx = rx * std::sqrt(std::max(0.0, 1.0 - d * d));
        const int inset = std::max(0, int(std::ceil(rx - hx - 0.5)));
        x0 += inset, x1 -= inset;
        return x0 < x1;
    }
};

Rect inset(const Rect& r, int n) {
    return Rect{r.left + n, r.top + n, r.right - n, r.bottom - n};
}

}  // namespace

// Outline of the rectangle path (l, t)-(r - 1, b - 1) of `path`, the pen centred on it.
void Dc::strokeBox(const Rect& path) {
    if (pen_.style == PenStyle::Null || path.isEmpty()) return;
    const int l = path.left, t = path.top, r = path.right - 1, b = path.bottom - 1;
    if (pen_.style == PenStyle::Dash) {
        const Point saved = pos_;
        moveTo(l, t);
        lineTo(r, t), lineTo(r, b), lineTo(l, b), lineTo(l, t);
        pos_ = saved;
        return;
    }
    const int w = std::clamp(pen_.width, 1, raster::kCoordLimit), lo = w / 2;
    const Rect outer{l - lo, t - lo, r - lo + w, b - lo + w};
    const uint32_t px = Bitmap::toPixel(pen_.color);
    raster::fillBox(*target_, clip_, Rect{outer.left, outer.top, outer.right, outer.top + w}, px);
    raster::fillBox(*target_, clip_, Rect{outer.left, outer.bottom - w, outer.right, outer.bottom},
                    px);
    raster::fillBox(*target_, clip_,
                    Rect{outer.left, outer.top + w, outer.left + w, outer.bottom - w}, px);
    raster::fillBox(*target_, clip_,
                    Rect{outer.right - w, outer.top + w, outer.right, outer.bottom - w}, px);
}

void Dc::rectangle(int left, int top, int right, int bottom) {
    if (!target_) return;
    const Rect box = raster::normalized(left, top, right, bottom);
    touchOutlined(box);
    if (!brush_.null) {
        Rect fill = box;
        if (pen_.style == PenStyle::Null) fill.right -= 1, fill.bottom -= 1;
        raster::fillBox(*target_, clip_, fill, Bitmap::toPixel(brush_.color));
    }
    strokeBox(box);
}

namespace {

// Paints the ring between `outer` and `inner` with the pen colour and the inside of
// `inner` with the brush colour (either may be absent).
void paintRing(Bitmap& bmp, const Rect& clip, const RoundBox& outer, const RoundBox* inner,
               const uint32_t* penPx, const uint32_t* brushPx) {
    const int y0 = std::max(outer.box.top, clip.top), y1 = std::min(outer.box.bottom, clip.bottom);
    for (int y = y0; y < y1; ++y) {
        int a0, a1, b0, b1;
        if (!outer.span(y, a0, a1)) continue;
        const bool hasInner = inner && inner->span(y, b0, b1);
        if (!hasInner) {
            if (penPx)
                raster::fillSpan(bmp, clip, y, a0, a1, *penPx);
            else if (brushPx && !inner)
                raster::fillSpan(bmp, clip, y, a0, a1, *brushPx);
            continue;
        }
        if (penPx) {
            raster::fillSpan(bmp, clip, y, a0, std::max(a0, b0), *penPx);
            raster::fillSpan(bmp, clip, y, std::min(a1, b1), a1, *penPx);
        }
        if (brushPx) raster::fillSpan(bmp, clip, y, b0, b1, *brushPx);
    }
}

}  // namespace

void Dc::roundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
    if (!target_) return;
    const Rect box = raster::normalized(left, top, right, bottom);
    touchOutlined(box);
    const uint32_t brushPx = Bitmap::toPixel(brush_.color);
    const uint32_t* brush = brush_.null ? nullptr : &brushPx;
    const int cw = std::abs(raster::clampCoord(ellipseWidth));
    const int ch = std::abs(raster::clampCoord(ellipseHeight));
    if (pen_.style == PenStyle::Null) {
        if (brush)
            paintRing(*target_, clip_,
                      RoundBox(Rect{box.left, box.top, box.right - 1, box.bottom - 1}, cw, ch),
                      nullptr, nullptr, brush);
        return;
    }
    // Round outlines are drawn solid, also with a dashed pen.
    const int w = std::clamp(pen_.width, 1, raster::kCoordLimit), lo = w / 2;
    const Rect outerBox{box.left - lo, box.top - lo, box.right - 1 - lo + w,
                        box.bottom - 1 - lo + w};
    const RoundBox outer(outerBox, cw + w - 1, ch + w - 1);
    const RoundBox inner(inset(outerBox, w), cw - w - 1, ch - w - 1);
    const uint32_t penPx = Bitmap::toPixel(pen_.color);
    paintRing(*target_, clip_, outer, &inner, &penPx, brush);
}

void Dc::ellipse(int left, int top, int right, int bottom) {
    // Corners as large as the box make the ellipse (they are clamped to the box).
    const Rect box = raster::normalized(left, top, right, bottom);
    roundRect(box.left, box.top, box.right, box.bottom, box.width(), box.height());
}

void Dc::polygon(const Point* given, int count) {
    if (!target_ || !given || count < 2) return;
    std::vector<Point> pts(given, given + count);
    for (Point& p : pts) p = raster::clampPoint(p);
    if (!brush_.null && count >= 3) {
        Rect box{pts[0].x, pts[0].y, pts[0].x + 1, pts[0].y + 1};
        for (const Point& p : pts)
            box = Rect{std::min(box.left, p.x), std::min(box.top, p.y),
                       std::max(box.right, p.x + 1), std::max(box.bottom, p.y + 1)};
        touch(box);
        int minY = pts[0].y, maxY = pts[0].y;
        for (int i = 1; i < count; ++i)
            minY = std::min(minY, pts[i].y), maxY = std::max(maxY, pts[i].y);
        minY = std::max(minY, clip_.top), maxY = std::min(maxY, clip_.bottom);
        const uint32_t px = Bitmap::toPixel(brush_.color);
        // Rows are sampled at integer coordinates, the pixel positions of GDI, so a fill
        // meets its outline; a crossing opens a span at its pixel and closes one before it.
        std::vector<double> xs;
        for (int y = minY; y < maxY; ++y) {
            xs.clear();
            for (int i = 0; i < count; ++i) {
                const Point& p = pts[i];
                const Point& q = pts[(i + 1) % count];
                if (y < std::min(p.y, q.y) || y >= std::max(p.y, q.y)) continue;
                xs.push_back(p.x + (y - p.y) * double(q.x - p.x) / double(q.y - p.y));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t k = 0; k + 1 < xs.size(); k += 2) {
                raster::fillSpan(*target_, clip_, y, int(std::ceil(xs[k])),
                                 int(std::ceil(xs[k + 1])), px);
            }
        }
    }
    const Point savedPos = pos_;
    const int savedPhase = dashPhase_;
    dashPhase_ = 0;
    for (int i = 0; i < count; ++i) strokeLine(pts[i], pts[(i + 1) % count]);
    pos_ = savedPos, dashPhase_ = savedPhase;
}

}  // namespace plat
