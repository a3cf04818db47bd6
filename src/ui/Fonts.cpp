#include "ui/Fonts.h"

#include <algorithm>

#include "ui/UiMetrics.h"

namespace {

// The system font's description at another cell height.
plat::FontPtr systemFontOfHeight(int height) {
    plat::LogFont lf = plat::defaultFont()->logFont();
    lf.height = height;
    return plat::Font::create(lf);
}

}  // namespace

// Each cache is filled once; C++ guards the first creation against two threads.
plat::FontPtr getDefaultFont() {
    static const plat::FontPtr font = plat::defaultFont();
    return font;
}

plat::FontPtr getSystemFont() {
    static const plat::FontPtr font = plat::defaultFont();
    return font;
}

plat::FontPtr getSmallFont() {
    static const plat::FontPtr font = systemFontOfHeight(int(uiMetrics().fontHeight * 0.83));
    return font;
}

plat::FontPtr getLargeFont() {
    static const plat::FontPtr font = systemFontOfHeight(uiMetrics().fontHeight + 1);
    return font;
}

int smallestFontStep(int height) {
    const int k = uiScaled(1);
    return std::max(1, uiScaled((height / k * 3 + 3) / 4));
}

plat::FontPtr fontOfCell(const plat::FontPtr& font, int height) {
    plat::LogFont lf = font->logFont();
    lf.height = height;
    return plat::Font::create(lf);
}

plat::FontPtr fittingFont(const plat::FontPtr& font, plat::WStringView text, int room) {
    if (!font) return nullptr;
    if (font->textExtent(text).cx <= room) return font;
    // Steps of one pixel of the 240-pixel screen, so a larger screen steps as the small one.
    const int k = uiScaled(1);
    const int height = font->metrics().height / k * k;
    for (int h = height - k; h >= smallestFontStep(font->metrics().height); h -= k) {
        plat::FontPtr step = fontOfCell(font, h);
        if (step->textExtent(text).cx <= room) return step;
    }
    return nullptr;
}
