// Decoded pictures: PNG, JPEG, GIF (first frame) and BMP, from a file or a buffer, drawn
// stretched into a rectangle with their alpha. Malformed, truncated or oversized pictures
// are refused with a reason; decoding never aborts the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/Dc.h"
#include "platform/Gdi.h"

namespace plat {

class Image {
  public:
    // Pictures larger than this on either side, or with more pixels in all, are refused
    // before any pixel memory is allocated.
    static constexpr int kMaxSide = 4096;
    static constexpr long long kMaxPixels = 4096LL * 4096LL;

    // Null on failure; `error` (when given) then says why.
    static std::unique_ptr<Image> createFromFile(const std::string& hostPath,
                                                 std::string* error = nullptr);
    static std::unique_ptr<Image> createFromBuffer(const uint8_t* data, size_t size,
                                                   std::string* error = nullptr);
    // Takes a decoded bitmap (not null).
    explicit Image(Bitmap bitmap);

    Size size() const { return Size{bitmap_.width(), bitmap_.height()}; }
    int width() const { return bitmap_.width(); }
    int height() const { return bitmap_.height(); }
    const Bitmap& bitmap() const { return bitmap_; }
    // Hands the pixels over (the image is empty afterwards).
    Bitmap takeBitmap() { return std::move(bitmap_); }
    // True when some pixel is not fully opaque.
    bool hasAlpha() const { return hasAlpha_; }

    // Draws the whole picture stretched into dst (nearest neighbour), blending by alpha.
    void draw(Dc& dc, const Rect& dst) const;

  private:
    Bitmap bitmap_;
    bool hasAlpha_ = false;
};

// Writes the bitmap as an 8-bit RGB PNG (alpha dropped). False, with `error` set when
// given, when the file cannot be written.
bool writePng(const Bitmap& bitmap, const std::string& hostPath, std::string* error = nullptr);

}  // namespace plat
