// Styles for layout tests: fixed-width fonts and chosen spacing, so sizes are exact.
#pragma once

#include <memory>

#include "support/FixedFont.h"
#include "support/ui/HeldStyles.h"
#include "ui/Style.h"

namespace uitest {

// Latin units 6 pixels wide, all others 12, lines 14 high.
inline plat::FontPtr fixedFont() {
    static const plat::FontPtr font = std::make_shared<FixedFont>(6, 12, 14);
    return font;
}

// A style with every margin and padding 0 except the two gaps, and the fixed font.
inline Style* plainStyle(int paddingVertical = 0, int paddingHorizontal = 0, int layout = 0) {
    Style* s = testsupport::heldForTest(new Style());
    s->font = fixedFont();
    s->fontColor = 0;
    s->paddingVertical = paddingVertical;
    s->paddingHorizontal = paddingHorizontal;
    s->layout = layout;
    return s;
}

}  // namespace uitest

#include "ui/Item.h"

namespace uitest {

// An item of a fixed content size.
struct SizedItem : Item {
    SizedItem(int w, int h, int appearance = PLAIN, int layoutFlags = 0)
        : Item(u"", layoutFlags, appearance, plainStyle(0, 0, layoutFlags)), w(w), h(h) {}
    void calcContentSize(int, int lineWidth) override {
        contentWidth = isLayoutExpand ? lineWidth : w;
        contentHeight = h;
    }
    void paintContent(int, int, int, int, Graphics*) override { ++paints; }
    int w, h;
    int paints = 0;
};

}  // namespace uitest
