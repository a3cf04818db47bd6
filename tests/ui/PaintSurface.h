// A tiny bitmap with a device context and a Graphics for pixel-exact painter tests, and
// the bitmap as art: one character per pixel.
#pragma once

#include <string>
#include <vector>

#include "platform/Dc.h"
#include "ui/Graphics.h"

namespace uitest {

// Art characters: '.' white, '#' black, 'R' red, 'G' green, 'B' blue, '?' anything else.
constexpr plat::COLORREF kWhite = 0xFFFFFF;
constexpr plat::COLORREF kBlack = 0x000000;
constexpr plat::COLORREF kRed = 0x0000FF;
constexpr plat::COLORREF kGreen = 0x00FF00;
constexpr plat::COLORREF kBlue = 0xFF0000;

struct PaintSurface {
    explicit PaintSurface(int w = 10, int h = 10)
        : bitmap(w, h, plat::Bitmap::toPixel(kWhite)), dc(&bitmap), g(w, h, &dc) {}
    PaintSurface(const PaintSurface&) = delete;

    plat::COLORREF at(int x, int y) const { return plat::Bitmap::fromPixel(bitmap.pixel(x, y)); }
    std::string art() const {
        std::string out;
        for (int y = 0; y < bitmap.height(); ++y) {
            if (y) out += '\n';
            for (int x = 0; x < bitmap.width(); ++x) {
                switch (at(x, y)) {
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

    plat::Bitmap bitmap;
    plat::Dc dc;
    Graphics g;
};

inline std::string join(const std::vector<std::string>& rows) {
    std::string out;
    for (size_t i = 0; i < rows.size(); ++i) out += (i ? "\n" : "") + rows[i];
    return out;
}

}  // namespace uitest
