// Pixel-exact checks of tiny bitmaps against ASCII art: one character per pixel.
#pragma once

#include <string>
#include <vector>

#include "platform/Dc.h"

namespace pixelart {

// The colours the art names: '.' white, '#' black, 'R' red, 'G' green, 'B' blue; any other
// colour shows as '?'.
constexpr plat::COLORREF kWhite = plat::RGB(255, 255, 255);
constexpr plat::COLORREF kBlack = plat::RGB(0, 0, 0);
constexpr plat::COLORREF kRed = plat::RGB(255, 0, 0);
constexpr plat::COLORREF kGreen = plat::RGB(0, 255, 0);
constexpr plat::COLORREF kBlue = plat::RGB(0, 0, 255);

// The bitmap as art, rows separated by "\n".
std::string render(const plat::Bitmap& b);
// Rows joined the same way, for comparison with render().
std::string join(const std::vector<std::string>& rows);

// A white bitmap of the size.
plat::Bitmap canvas(int width, int height);

// Bounding box of the pixels that differ from `background`; empty when none.
plat::Rect inkBox(const plat::Bitmap& b, plat::COLORREF background);

}  // namespace pixelart
