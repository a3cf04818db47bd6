// Small pictures made in memory for the decoder tests, with the encoders of libpng,
// libjpeg and giflib, and BMP files written by hand.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Gdi.h"

namespace samples {

using Bytes = std::vector<uint8_t>;

// The 3 x 2 test picture: red green blue / white black grey (opaque).
plat::Bitmap picture();

Bytes pngOf(const plat::Bitmap& b, bool withAlpha);
Bytes jpegOf(const plat::Bitmap& b, bool gray);
// An 8-bit GIF of `indices` (w x h) at (left, top) on a screen of screenW x screenH, with
// the palette, an optional transparent index (-1 none) and interlaced rows when asked.
Bytes gifOf(int screenW, int screenH, int left, int top, int w, int h,
            const std::vector<uint8_t>& indices, const std::vector<plat::COLORREF>& palette,
            int transparent, bool interlace);
// picture() as a BMP of the bit depth (1, 4, 8, 24, 32), rows bottom-up or top-down. The
// 1-bit form shows black and white only: red, green and blue become black there.
Bytes bmpOf(int bpp, bool topDown);

}  // namespace samples
