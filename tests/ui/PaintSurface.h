// A tiny bitmap with a device context and a Graphics for pixel-exact painter tests, and
// the bitmap as art: one character per pixel.
#pragma once

#include <string>
#include <vector>

#include "platform/Dc.h"
#include "support/PixelArt.h"
#include "ui/Graphics.h"

namespace uitest {

using pixelart::join;
using pixelart::kBlack;
using pixelart::kBlue;
using pixelart::kGreen;
using pixelart::kRed;
using pixelart::kWhite;

struct PaintSurface {
    explicit PaintSurface(int w = 10, int h = 10)
        : bitmap(w, h, plat::Bitmap::toPixel(kWhite)), dc(&bitmap), g(w, h, &dc) {}
    PaintSurface(const PaintSurface&) = delete;

    plat::COLORREF at(int x, int y) const { return plat::Bitmap::fromPixel(bitmap.pixel(x, y)); }
    std::string art() const { return pixelart::render(bitmap); }

    plat::Bitmap bitmap;
    plat::Dc dc;
    Graphics g;
};

}  // namespace uitest
