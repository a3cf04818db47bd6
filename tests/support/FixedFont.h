// A font with fixed advance widths for layout tests: units below 0x100 are `latin` pixels
// wide, all others (CJK) `wide` pixels.
#pragma once

#include "platform/Dc.h"

class FixedFont : public plat::Font {
  public:
    explicit FixedFont(int latin = 6, int wide = 12, int height = 14) : latin_(latin), wide_(wide) {
        lf_.height = -height;
        tm_.height = tm_.ascent = height;
        tm_.aveCharWidth = latin;
        tm_.maxCharWidth = wide;
    }
    const plat::LogFont& logFont() const override { return lf_; }
    const plat::TextMetrics& metrics() const override { return tm_; }
    int charWidth(char16_t c) const override { return c < 0x100 ? latin_ : wide_; }
    plat::Size textExtent(plat::WStringView text) const override {
        int w = 0;
        for (char16_t c : text) w += charWidth(c);
        return {w, tm_.height};
    }
    void paintLine(plat::Bitmap&, const plat::Rect&, int, int, plat::WStringView,
                   plat::COLORREF) const override {}

  private:
    int latin_, wide_;
    plat::LogFont lf_;
    plat::TextMetrics tm_;
};
