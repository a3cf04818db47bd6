#include "ui/Fonts.h"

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
