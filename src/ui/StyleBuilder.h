// Helpers for writing default styles as rows of a table: the spacing numbers in the order
// the tables give them, then the look, then the property bag.
#pragma once

#include <memory>
#include <optional>

#include "ui/Background.h"
#include "ui/Border.h"
#include "ui/Fonts.h"
#include "ui/Style.h"

namespace stylebuild {

// Margins left, right, top, bottom; paddings left, right, top, bottom, vertical, horizontal.
struct Spacing {
    int marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    int paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    int paddingVertical = 0, paddingHorizontal = 0;
};

struct Look {
    int layout = 0;
    plat::COLORREF colour = 0;
    std::optional<ColorValue> colourValue;
    plat::FontPtr font;
    std::shared_ptr<Background> background;
    std::shared_ptr<Border> border;
};

// The look by value: its shared pointers move into the style instead of being counted twice.
inline StyleRef make(const Spacing& s, Look l, StyleProperties props = {}) {
    return StyleRef(new Style(s.marginLeft, s.marginRight, s.marginTop, s.marginBottom,
                              s.paddingLeft, s.paddingRight, s.paddingTop, s.paddingBottom,
                              s.paddingVertical, s.paddingHorizontal, l.layout, l.colour,
                              l.colourValue, std::move(l.font), std::move(l.background),
                              std::move(l.border), std::move(props)));
}

inline std::shared_ptr<Background> solid(plat::COLORREF c) {
    return std::make_shared<ColorBackground>(c);
}

inline std::shared_ptr<Border> line(plat::COLORREF c, int width) {
    return std::make_shared<LineBorder>(c, width);
}

inline StyleProperty intProp(StylePropertyId id, int v) {
    return {id, StyleIntValue{v}};
}
inline StyleProperty flagProp(StylePropertyId id, int v) {
    return {id, StyleBoxedInt{v}};
}
inline StyleProperty textProp(StylePropertyId id, const plat::WString& v) {
    return {id, v};
}
inline StyleProperty styleProp(StylePropertyId id, StyleRef v) {
    return {id, std::move(v)};
}
inline StyleProperty focusedProp(StyleRef v) {
    return {StylePropertyId::FocusedStyle, std::move(v)};
}

constexpr plat::COLORREF kWhite = 0xFFFFFF;

}  // namespace stylebuild
