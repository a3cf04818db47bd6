// The shared styles and the factories of the plain widget kinds.
#include "ui/DefaultStyles.h"

#include "ui/ScreenHost.h"
#include "ui/StyleBuilder.h"

using namespace stylebuild;
using Id = StylePropertyId;

namespace {

// The built-in theme colours the factories fall back to without settings.
constexpr plat::COLORREF kLabelColour = 0xFFFFFF;  // "sys-label-fc" #ffffff

// Puts the colour in twice, as the plain value and as the colour object, so that both agree
// whichever one is read.
StyleRef labelStyle(plat::COLORREF colour) {
    return make({0, 2, 2, 2, 1, 1, 1, 1, 1, 1}, {.layout = 0x1,
                                                 .colour = colour,
                                                 .colourValue = ColorValue(colour),
                                                 .font = getDefaultFont()});
}

StyleRef tabBarStyleMade(std::shared_ptr<Background> bg, std::shared_ptr<Border> border) {
    return make({1, 1, 0, 0, 4, 4, 3, 3, 4, 4}, {.colour = 0,
                                                 .colourValue = ColorValue(0),
                                                 .font = getDefaultFont(),
                                                 .background = std::move(bg),
                                                 .border = std::move(border)});
}

// A text style with the default font and white text; the most common row of the tables.
StyleRef whiteText(const Spacing& s, int layout, StyleProperties props = {}) {
    return make(s, {.layout = layout, .colour = kWhite, .font = getDefaultFont()},
                std::move(props));
}

// The same white text style with a solid background: the focused look of many kinds.
StyleRef whiteTextOn(const Spacing& s, int layout, plat::COLORREF background) {
    return make(s, {.layout = layout,
                    .colour = kWhite,
                    .font = getDefaultFont(),
                    .background = solid(background)});
}

}  // namespace

// --- shared styles: each made once, on first use, and kept for the process ---

Style* defaultItemStyle() {
    // Made on the first call, not at program start, so getDefaultFont runs no earlier than that.
    // The plain pointer leads to an object shared with its other users, which the caller must not
    // release.
    static Style* s = Style::keepForever(make({}, {.colour = kWhite, .font = getDefaultFont()}));
    return s;
}

Style* defaultFocusedStyle() {
    // The plain colour is never seen: the colour object makes texts white.
    static Style* s =
        Style::keepForever(make({0, 0, 0, 0, 1, 1, 1, 1, 1, 5}, {.layout = 0x801,
                                                                 .colour = 0x1E5556,
                                                                 .colourValue = ColorValue(kWhite),
                                                                 .font = getDefaultFont(),
                                                                 .border = line(0, 1)}));
    return s;
}

// Theme colours do not reach this style; createLabelStyle is the variant that reads them.
Style* defaultLabelStyle() {
    // Made before the settings are read, so with the built-in colour.
    static Style* s = Style::keepForever(labelStyle(kLabelColour));
    return s;
}

Style* softKeyBarStyle() {
    static Style* s = Style::keepForever(make({0, 0, 0, 0, 0, 0, 3, 0, 0, 0}, {.layout = 0x801}));
    return s;
}

Style* comboPopupScreenStyle() {
    static Style* s = Style::keepForever(
        make({10, 10, 10, 0, 5, 5, 5, 5, 5, 5},
             {.colour = kWhite, .font = getDefaultFont(), .background = solid(0xEEEEEE)},
             {flagProp(Id::ScreenFlag116, 1)}));
    return s;
}

Style* tabPageStyle() {
    // The focused style repeats the plain one, so focus leaves the look of a page as it is, and
    // the page has one of its own instead of defaultFocusedStyle with its frame.
    static Style* s = Style::keepForever(
        make({}, {.font = getDefaultFont()}, {focusedProp(make({}, {.font = getDefaultFont()}))}));
    return s;
}

Style* tabBarStyle(int which) {
    // The first call makes all three together, in the order of the index.
    static Style* const styles[] = {
        Style::keepForever(tabBarStyleMade(solid(kWhite), line(0, 1))),
        Style::keepForever(tabBarStyleMade(solid(0x00B3FF), line(0, 1))),
        Style::keepForever(tabBarStyleMade(nullptr, nullptr)),
    };
    static_assert(std::size(styles) == 3, "one style per tab-bar state");
    // Other numbers fall back to the bare style: -1 and 3 both give entry 2.
    return styles[which >= 0 && which < 3 ? which : 2];
}

Style* gifItemStyle() {
    static Style* s = Style::keepForever(
        make({0, 0, 0, 0, 1, 1, 1, 1, 1, 1}, {.layout = 0x1, .border = line(0, 1)}));
    return s;
}

Style* defaultInlineStyle() {
    // One spacing serves both looks, so an inline child keeps its margins when focus comes or
    // goes.
    constexpr Spacing sp{0, 0, 0, 0, 1, 0, 0, 0, 4, 0};
    static Style* s = Style::keepForever(make(sp, {}, {focusedProp(make(sp, {}))}));
    return s;
}

// Callers get a pointer to the same object, so a change to it would show in each style that holds
// it.
std::shared_ptr<Background> textFieldRoundBackground() {
    static const std::shared_ptr<Background> bg =
        std::make_shared<RoundRectBackground>(0xC0C0C0, 10, 10);
    return bg;
}

// --- factories of the plain kinds ---

StyleRef createStringItemStyle() {
    return whiteText({0, 0, 0, 0, 1, 1, 1, 1, 2, 1}, 0);
}

StyleRef createHyperlinkStyle() {
    // The focused look keeps this spacing and the layout and adds just a background, so a link
    // does not push the text around it.
    constexpr Spacing sp{0, 0, 0, 0, 3, 3, 1, 3, 3, 1};
    return whiteText(sp, 0x801, {focusedProp(whiteTextOn(sp, 0x801, 0x707070))});
}

StyleRef createImageItemStyle() {
    return whiteText({0, 0, 0, 0, 2, 1, 2, 1, 1, 1}, 0);
}

StyleRef createRuleStyle() {
    return whiteText({0, 0, 0, 0, 2, 1, 2, 1, 1, 1}, 0x800);
}

StyleRef createFormStyle() {
    return whiteText({0, 0, 0, 0, 4, 4, 4, 0, 1, 1}, 0);
}

StyleRef createMarqueeStyle() {
    // Each call asks for the theme's colours anew, with the second argument as the fallback. Text
    // and background follow the theme; the frame colour is fixed.
    plat::COLORREF text = hostThemeColour(u"sys-marquee-fc", 0xABA6A9);
    plat::COLORREF back = hostThemeColour(u"sys-marquee-bc", 0x231009);
    return make({0, 0, 0, 0, 1, 1, 0, 1, 0, 0}, {.layout = 0x800,
                                                 .colour = text,
                                                 .font = getDefaultFont(),
                                                 .background = solid(back),
                                                 .border = line(0x0000FF, 1)});
}

StyleRef createProgressBarStyle() {
    constexpr Spacing sp{0, 0, 0, 0, 1, 1, 1, 1, 1, 1};
    // Focus swaps the colour alone; spacing and font stay the same as in the plain look.
    StyleRef focused = make(sp, {.colour = 0x00CAFF, .font = getDefaultFont()});
    return whiteText(sp, 0, {focusedProp(focused)});
}

StyleRef createSimpleTableStyle() {
    return whiteText({0, 0, 0, 0, 2, 2, 1, 1, 0, 0}, 0);
}

StyleRef createRichTextStyle() {
    // createRuleStyle has the same spacing, layout, colour and font as the plain look, so focus
    // shows no difference. Being made anew, this copy can be changed without touching the style of
    // a rule.
    return whiteText({0, 0, 0, 0, 2, 1, 2, 1, 1, 1}, 0x800, {focusedProp(createRuleStyle())});
}

StyleRef createAlertStyle() {
    // The background is fixed here, unlike in createMarqueeStyle, where the same value is merely
    // the fallback.
    return make({}, {.colour = kWhite, .font = getDefaultFont(), .background = solid(0x231009)});
}

StyleRef createDeleteListStyle() {
    return make({0, 0, 0, 0, 1, 1, 1, 0, 1, 0},
                {.colour = kWhite, .font = getDefaultFont(), .background = solid(0x231009)});
}

StyleRef createLabelStyle() {
    // Without a theme colour the result looks like defaultLabelStyle, but it is a separate style
    // the caller may change.
    return labelStyle(hostThemeColour(u"sys-label-fc", kLabelColour));
}
