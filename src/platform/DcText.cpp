// Text output: TextOut, DrawText with its alignment and wrapping flags, text extents.
#include <algorithm>

#include "platform/Dc.h"
#include "platform/DcRaster.h"
#include "platform/TextLayout.h"

namespace plat {

Size Dc::textExtent(WStringView text) const {
    return font_->textExtent(text);
}

TextMetrics Dc::textMetrics() const {
    return font_->metrics();
}

// One line at the top-left of its cell; with OPAQUE the cell is filled first.
void Dc::drawTextLine(const Rect& clip, int x, int y, WStringView line, int lineWidth,
                      unsigned flags) {
    const int h = font_->metrics().height;
    // Glyphs may reach out of their cells (bearings, shear): a line's height around it.
    addTouched(clip.intersect(Rect{x - h, y - h, x + lineWidth + h, y + 2 * h}));
    if (bkMode_ == OPAQUE) {
        raster::fillBox(*target_, clip, Rect{x, y, x + lineWidth, y + h},
                        Bitmap::toPixel(bkColor_));
    }
    if (!(flags & DT_EXPANDTABS) || line.find(u'\t') == WStringView::npos) {
        font_->paintLine(*target_, clip, x, y, line, textColor_);
        return;
    }
    // Each run between tabs starts at the next tab stop.
    const int tab = tabStopWidth(*font_);
    int pen = 0;
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find(u'\t', start);
        if (end == WStringView::npos) end = line.size();
        const WStringView run = line.substr(start, end - start);
        font_->paintLine(*target_, clip, x + pen, y, run, textColor_);
        pen += font_->textExtent(run).cx;
        if (end == line.size()) break;
        pen = (pen / tab + 1) * tab;
        start = end + 1;
    }
}

void Dc::textOut(int x, int y, WStringView text) {
    if (!target_) return;
    drawTextLine(clip_, raster::clampCoord(x), raster::clampCoord(y), text,
                 font_->textExtent(text).cx, 0);
}

int Dc::drawText(WStringView text, Rect& given, unsigned flags) {
    Rect r = raster::clampRect(given);
    const int lineHeight = font_->metrics().height;
    const bool single = flags & DT_SINGLELINE;
    if (text.empty()) {
        if (flags & DT_CALCRECT) {
            given = Rect{r.left, r.top, r.left, r.top + (single ? lineHeight : 0)};
        }
        return 0;
    }
    if (single && !(flags & (DT_END_ELLIPSIS | DT_CALCRECT))) {
        // One line as it is: no layout to make (table cells, labels).
        const TextLineView line{text, lineWidth(*font_, text, flags & DT_EXPANDTABS)};
        return drawLines(&line, 1, r, flags);
    }
    const std::vector<TextLine> lines = layoutText(*font_, text, flags, r.right - r.left);
    const int total = int(lines.size()) * lineHeight;
    if (flags & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine& l : lines) widest = std::max(widest, l.width);
        given = Rect{r.left, r.top, r.left + widest, r.top + total};
        return total;
    }
    std::vector<TextLineView> views;
    views.reserve(lines.size());
    for (const TextLine& line : lines) views.push_back(TextLineView{line.text, line.width});
    return drawLines(views.data(), views.size(), r, flags);
}

// Places the lines in r by the flags and draws them; the result is DrawText's.
int Dc::drawLines(const TextLineView* lines, size_t count, const Rect& r, unsigned flags) {
    const int lineHeight = font_->metrics().height;
    const bool single = flags & DT_SINGLELINE;
    const int total = int(count) * lineHeight;
    int y = r.top;
    if (single && (flags & DT_VCENTER))
        y = r.top + (r.bottom - r.top) / 2 - lineHeight / 2;
    else if (single && (flags & DT_BOTTOM))
        y = r.bottom - lineHeight;
    const int result = y + total - r.top;
    if (!target_) return result;
    const Rect clip =
        (flags & DT_NOCLIP)
            ? clip_
            : clip_.intersect(Rect{std::min(r.left, r.right), std::min(r.top, r.bottom),
                                   std::max(r.left, r.right), std::max(r.top, r.bottom)});
    for (size_t i = 0; i < count; ++i) {
        const TextLineView& line = lines[i];
        if (y >= clip.bottom) break;
        int x = r.left;
        if (flags & DT_CENTER)
            x = (r.left + r.right - line.width) / 2;
        else if (flags & DT_RIGHT)
            x = r.right - line.width;
        if (y + lineHeight > clip.top) drawTextLine(clip, x, y, line.text, line.width, flags);
        y += lineHeight;
    }
    return result;
}

}  // namespace plat
