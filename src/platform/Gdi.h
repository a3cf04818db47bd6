// Basic drawing types shared by the whole platform layer and the system above it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace plat {

// Colours as the system holds them: 0x00BBGGRR.
using COLORREF = uint32_t;
constexpr COLORREF RGB(int r, int g, int b) {
    return COLORREF((r & 0xff) | ((g & 0xff) << 8) | ((b & 0xff) << 16));
}
constexpr int GetRValue(COLORREF c) {
    return int(c & 0xff);
}
constexpr int GetGValue(COLORREF c) {
    return int((c >> 8) & 0xff);
}
constexpr int GetBValue(COLORREF c) {
    return int((c >> 16) & 0xff);
}

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    int cx = 0, cy = 0;
    bool operator==(const Size&) const = default;
};

// GDI rectangle: right and bottom are exclusive.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    Rect intersect(const Rect& o) const {
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
               std::min(bottom, o.bottom)};
        if (r.isEmpty()) return Rect{};
        return r;
    }
    // The smallest rectangle holding both (an empty one adds nothing).
    Rect united(const Rect& o) const {
        if (o.isEmpty()) return *this;
        if (isEmpty()) return o;
        return Rect{std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                    std::max(bottom, o.bottom)};
    }
    void offset(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
    bool operator==(const Rect&) const = default;
};

// 32-bit top-down pixel buffer. Pixels are stored 0xAARRGGBB (the host's XRGB8888), not
// as COLORREF; use toPixel/fromPixel to convert. Alpha is 0xff for opaque pixels.
class Bitmap {
  public:
    Bitmap() = default;
    Bitmap(int width, int height, uint32_t fill = 0xff000000u)
        : width_(std::max(0, width)),
          height_(std::max(0, height)),
          pixels_(size_t(width_) * size_t(height_), fill) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool isNull() const { return width_ == 0 || height_ == 0; }
    uint32_t* data() { return pixels_.data(); }
    const uint32_t* data() const { return pixels_.data(); }
    uint32_t* row(int y) { return pixels_.data() + size_t(y) * size_t(width_); }
    const uint32_t* row(int y) const { return pixels_.data() + size_t(y) * size_t(width_); }
    uint32_t pixel(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
    void setPixel(int x, int y, uint32_t p) { pixels_[size_t(y) * size_t(width_) + size_t(x)] = p; }

    static constexpr uint32_t toPixel(COLORREF c) {
        return 0xff000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) |
               uint32_t(GetBValue(c));
    }
    static constexpr COLORREF fromPixel(uint32_t p) {
        return RGB(int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff));
    }

  private:
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> pixels_;
};

}  // namespace plat
