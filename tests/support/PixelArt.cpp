/*
 * Turns small bitmaps into text and back-to-basics measurements for comparison. A test draws on a
 * canvas, then compares render's output with the expected rows put through join, or checks the
 * extent with inkBox. render and join both put the line break before every row but the first, so
 * equal pictures give equal strings.
 */
#include "support/PixelArt.h"

#include <algorithm>

namespace pixelart {

std::string render(const plat::Bitmap& b) {
    std::string out;
    for (int y = 0; y < b.height(); ++y) {
        if (y) out += '\n';
        for (int x = 0; x < b.width(); ++x) {
            // The named colours are COLORREF values, so the stored pixel is converted before
            // matching.
            switch (plat::Bitmap::fromPixel(b.pixel(x, y))) {
                case kWhite:
                    out += '.';
                    break;
                case kBlack:
                    out += '#';
                    break;
                case kRed:
                    out += 'R';
                    break;
                case kGreen:
                    out += 'G';
                    break;
                case kBlue:
                    out += 'B';
                    break;
                default:
                    out += '?';
                    break;
            }
        }
    }
    return out;
}

std::string join(const std::vector<std::string>& rows) {
    std::string out;
    for (size_t i = 0; i < rows.size(); ++i) out += (i ? "\n" : "") + rows[i];
    return out;
}

plat::Bitmap canvas(int width, int height) {
    return plat::Bitmap(width, height, plat::Bitmap::toPixel(kWhite));
}

// The box starts inverted, so the first differing pixel sets all four sides. Right and bottom are
// exclusive: a single pixel at (3, 2) gives 3, 2, 4, 3.
plat::Rect inkBox(const plat::Bitmap& b, plat::COLORREF background) {
    const uint32_t bg = plat::Bitmap::toPixel(background);
    plat::Rect r{b.width(), b.height(), 0, 0};
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            if (b.pixel(x, y) == bg) continue;
            r.left = std::min(r.left, x), r.top = std::min(r.top, y);
            r.right = std::max(r.right, x + 1), r.bottom = std::max(r.bottom, y + 1);
        }
    }
    // With no ink the box is still inverted, so a zero rectangle is returned instead.
    return r.isEmpty() ? plat::Rect{} : r;
}

}  // namespace pixelart
