// The factories of the widget kinds with focused, pressed or other sub-styles.
#include "ui/DefaultStyles.h"
#include "ui/ScreenHost.h"
#include "ui/StyleBuilder.h"

using namespace stylebuild;
using Id = StylePropertyId;

namespace {

// Shared base of the normal and the focused text field, which differ in spacing, border, flag132
// and the extra properties.
StyleRef textFieldLook(const Spacing& sp, std::shared_ptr<Border> border, int flag132,
                       StyleProperties extra = {}) {
    // Each helper must suit the id's kind in the property table: Flag132 is a Flag, TextField285
    // and Value305 are Int. The Style constructor ignores setProperty's result, so a value of the
    // wrong kind would vanish without an error.
    StyleProperties props = {flagProp(Id::Flag132, flag132),
                             {Id::TextFieldColor, ColorValue(0xFF00FF)},
                             intProp(Id::TextField285, 1),
                             {Id::TextFieldBackground, textFieldRoundBackground()},
                             intProp(Id::Value305, 3)};
    // Extras go last, so one with the same id as a fixed property replaces it when the constructor
    // fills the bag.
    for (auto& p : extra) props.push_back(std::move(p));
    return make(sp,
                {.layout = 0x1,
                 .colour = 0x4F4F4F,
                 .font = getDefaultFont(),
                 .background = solid(0xFFFFFF),
                 .border = std::move(border)},
                std::move(props));
}

// getColor gives white either way. The flag only decides whether fontColorValue is set, which
// matters to code that reads that field directly.
StyleRef tableLook(bool withColourObject) {
    Look look{.layout = 0x800, .colour = kWhite, .font = getSmallFont()};
    if (withColourObject) look.colourValue = ColorValue(kWhite);
    return make({}, look);
}

// The table properties sit on the outer style alone. The focused style is a bare tableLook with an
// empty bag, so a lookup of TableRowChoice there finds nothing.
StyleRef quoteTableLook(int rowChoice) {
    return make(
        {},
        {.layout = 0x800,
         .colour = kWhite,
         .colourValue = ColorValue(kWhite),
         .font = getSmallFont()},
        {focusedProp(tableLook(false)), flagProp(Id::TableRowChoice, rowChoice),
         intProp(Id::TableSelectedRowBackground, 0xFFFFFF), flagProp(Id::TableVerticalLines, 0),
         flagProp(Id::TableHorizontalLines, 0), intProp(Id::TableHeadFontColor, 0xFFFF52),
         intProp(Id::TableCellBackground, 0x5252FF), intProp(Id::TableScrollColor, 0x5252FF),
         flagProp(Id::TableRowMarking, 1)});
}

// Sets the plain colour and the ColorValue to the same number. getColor prefers the ColorValue, so
// changing fontColor alone on such a style has no effect on it.
StyleRef commandLook(const Spacing& sp, int layout, plat::COLORREF colour, plat::FontPtr font,
                     std::shared_ptr<Background> bg, StyleProperties props = {}) {
    return make(sp,
                {.layout = layout,
                 .colour = colour,
                 .colourValue = ColorValue(colour),
                 .font = std::move(font),
                 .background = std::move(bg)},
                std::move(props));
}

}  // namespace

StyleRef createTextFieldStyle() {
    // The border is 4 wide here against 1 in the normal style, and the paddings are 4 smaller on
    // each side: left 2 instead of 6, the others 0 instead of 4. Colours are written blue, green,
    // red, so 0x00B3FF is #FFB300.
    StyleRef focused = textFieldLook({3, 3, 3, 3, 2, 0, 0, 0, 1, 3}, line(0x00B3FF, 4), 0);
    return textFieldLook({3, 3, 3, 3, 6, 4, 4, 4, 1, 3}, line(0xA39C99, 1), 1,
                         {focusedProp(focused)});
}

StyleRef createChoiceGroupStyle() {
    // Spacing lists left, right, top, bottom, so the paddings here are left 1, right 2, top 2,
    // bottom 1, then 2 and 2 for vertical and horizontal.
    return make({0, 0, 0, 0, 1, 2, 2, 1, 2, 2},
                {.layout = 0x801, .colour = kWhite, .font = getDefaultFont()});
}

StyleRef createChoiceItemStyle(int extraLayout) {
    constexpr Spacing sp{0, 0, 0, 0, 0, 3, 3, 3, 3, 3};
    // The caller's bits are added to 0x1 and cannot clear it: 0x800 gives 0x801. Both styles below
    // use the result, so focus does not change the layout.
    int layout = extraLayout | 0x1;
    StyleRef focused = make(sp,
                            {.layout = layout,
                             .colour = kWhite,
                             .colourValue = ColorValue(kWhite),
                             .font = getDefaultFont(),
                             .background = solid(0x707070)},
                            {flagProp(Id::ScreenFlag116, 1)});
    // The image names are on the normal style only. A bag lookup does not fall back from the
    // focused style to this one, so they must be read here.
    return make(sp,
                {.layout = layout,
                 .colour = kWhite,
                 .colourValue = ColorValue(kWhite),
                 .font = getDefaultFont()},
                {textProp(Id::ChoiceSelectedImage, u"/selected.png"),
                 textProp(Id::ChoiceUnselectedImage, u"none"), textProp(Id::IconFile, u"/dog.png"),
                 focusedProp(focused)});
}

StyleRef createChoicePopupStyle() {
    return make({0, 0, 0, 0, 1, 1, 1, 1, 0, 0},
                {.layout = 0x800, .colour = kWhite, .font = getDefaultFont()});
}

StyleRef createComboBoxStyle() {
    constexpr Spacing sp{0, 0, 0, 0, 0, 0, 3, 3, 3, 3};
    // No font is given, so the focused style's font is null, which stands for the widget's own
    // default. Its layout also differs from the normal style's by the bit 0x1.
    StyleRef focused =
        make(sp, {.layout = 0x801, .colour = 0xFFD796, .background = solid(0x707070)});
    // The border and background go into the bag under the combo ids, not into the style's own
    // fields, which stay null. The popup screen's style is held by the bag too, so it lives at
    // least as long as this style.
    return make(sp, {.layout = 0x800, .colour = 0xFFD796, .font = getDefaultFont()},
                {{Id::ComboBorder, line(0xFFFFFF, 2)},
                 {Id::ComboBackground, solid(0x707070)},
                 flagProp(Id::CaretBlink, 0),
                 flagProp(Id::Flag150, 0),
                 flagProp(Id::Flag132, 1),
                 styleProp(Id::PopupListScreenStyle, comboPopupScreenStyle()),
                 focusedProp(focused)});
}

StyleRef createComboListStyle() {
    constexpr Spacing sp{0, 0, 0, 0, 1, 1, 1, 1, 1, 1};
    // Here the image names belong to the focused style and the normal one has none, the reverse of
    // createChoiceItemStyle.
    StyleRef focused = make(sp,
                            {.layout = 0x800,
                             .colour = 0x00CAFF,
                             .font = getDefaultFont(),
                             .background = solid(0x666666)},
                            {textProp(Id::ChoiceSelectedImage, u"/checked.png"),
                             textProp(Id::ChoiceUnselectedImage, u"none"),
                             textProp(Id::ChoiceCheckedImage, u"/checked.png"),
                             textProp(Id::ChoiceUncheckedImage, u"none")});
    return make(sp, {.layout = 0x800, .colour = kWhite, .font = getDefaultFont()},
                {focusedProp(focused)});
}

StyleRef createGridMenuStyle() {
    Look look{.layout = 0x834, .colour = 0, .font = getLargeFont(), .background = solid(0x231009)};
    // make takes the look by value, so this call copies it and both styles share one background
    // painter. Moving it in here would leave the second style without font and background.
    StyleRef focused = make({}, look);
    return make({}, look, {intProp(Id::GridFocusBorderColor, 0xFFFFFF), focusedProp(focused)});
}

StyleRef createListStyle() {
    constexpr Spacing sp{0, 0, 0, 0, 2, 2, 0, 0, 4, 4};
    // The focused style repeats the normal one but is a separate object, so a property set on one
    // does not show in the other. Both have a null font.
    return make(sp, {.colour = kWhite}, {focusedProp(make(sp, {.colour = kWhite}))});
}

StyleRef createTabbedFormStyle() {
    constexpr Spacing sp{0, 0, 0, 0, 4, 4, 4, 4, 4, 4};
    Look look{.layout = 0x811, .colour = kWhite, .font = getDefaultFont()};
    StyleRef focused = make(sp, look);
    return make(sp, look,
                {intProp(Id::Value153, 1), intProp(Id::Value154, 1), focusedProp(focused)});
}

StyleRef createTabStyle() {
    constexpr Spacing sp{1, 1, 0, 0, 4, 4, 2, 0, 2, 2};
    // This one object is held by both the tabs style and the returned style. A change to it shows
    // in both, and it is deleted when the last holder lets go.
    StyleRef focused =
        make(sp, {.layout = 0x800, .font = getSmallFont(), .background = solid(0xF5F5F5)});
    StyleRef tabs = make({1, 1, 0, 0, 8, 8, 7, 3, 3, 3},
                         {.layout = 0x800,
                          .colour = kWhite,
                          .font = getDefaultFont(),
                          .background = solid(0x999999)},
                         {focusedProp(focused)});
    // The styles nest two deep: the tabs style is found under TabStyle, and its own focused style
    // under FocusedStyle in that style's bag.
    return make(
        sp, {.layout = 0x800, .font = getDefaultFont(), .background = solid(0xDEDEDE)},
        {focusedProp(focused), styleProp(Id::TabStyle, tabs), intProp(Id::TabColor, 0xFFFFFF)});
}

// The pages of a tab control show the page's widgets, whose text is white: a dark panel,
// where the light #EEFFEE left their text unreadable (the tab strip keeps its own light
// band).
constexpr plat::COLORREF kTabPanel = 0x4F2D1E;  // #1E2D4F

StyleRef createTabItemStyle() {
    // No focused style is set, so getStyleProperty(FocusedStyle) gives null for this style.
    return make(
        {0, 0, 0, 0, 2, 2, 4, 4, 4, 4},
        {.layout = 0x11,
         .colour = kWhite,
         .font = getDefaultFont(),
         .background = solid(kTabPanel)},
        {textProp(Id::TabArrowUp, u"/arrowU.png"), textProp(Id::TabArrowDown, u"/arrowD.png"),
         intProp(Id::Value153, 1), intProp(Id::Value154, 1)});
}

StyleRef createCommandItemStyle() {
    constexpr Spacing sp{0, 0, 0, 0, 0, 0, 2, 2, 0, 0};
    // The theme colours are read once and stored as numbers, so a later theme change does not
    // reach a style already made.
    plat::COLORREF text = hostThemeColour(u"sys-menu-fc", 0xFFFFFF);
    plat::COLORREF pressedText = hostThemeColour(u"sys-menu-p-fc", 0x222222);
    plat::COLORREF pressedBack = hostThemeColour(u"sys-menu-p-bc", 0xFFFFFF);
    StyleRef focused = commandLook(sp, 0x31, text, getLargeFont(), nullptr);
    // Only the pressed style has a background, and its layout lacks the bits 0x30 of the other
    // two. The focused style has the same look as the normal one.
    StyleRef pressed = commandLook(sp, 0x1, pressedText, getLargeFont(), solid(pressedBack));
    return commandLook(sp, 0x31, text, getLargeFont(), nullptr,
                       {focusedProp(focused), styleProp(Id::PressedStyle, pressed)});
}

StyleRef createMenuCommandStyle() {
    constexpr Spacing sp{0, 0, 0, 0, 2, 0, 2, 2, 2, 2};
    // Focus turns the text from black to white, adds a background and drops the layout bits 0x30.
    StyleRef focused = commandLook(sp, 0x1, 0xFFFFFF, getDefaultFont(), solid(0x696969));
    return commandLook(sp, 0x31, 0, getDefaultFont(), nullptr, {focusedProp(focused)});
}

StyleRef createSoftKeyCommandStyle() {
    constexpr Spacing sp{0, 0, 0, 0, 1, 1, 1, 1, 1, 1};
    // Each call builds a new Look, so the two styles get their own background and border painters,
    // unlike the shared ones in createGridMenuStyle.
    auto look = [] {
        // The plain colour stays 0, but getColor returns 0x111111 because the ColorValue wins.
        return Look{.colourValue = ColorValue(0x111111),
                    .background = solid(0xEEEEEE),
                    .border = line(0, 1)};
    };
    return make(sp, look(), {focusedProp(make(sp, look()))});
}

StyleRef createTreeStyle() {
    // The file names are appended directly, so any path separator must already end the folder
    // string.
    plat::WString folder = hostResourceFolder();
    return make({10, 0, 0, 0, 1, 1, 1, 1, 1, 1}, {.colour = kWhite, .font = getDefaultFont()},
                {textProp(Id::TreeCollapseImage, folder + u"del.png"),
                 textProp(Id::TreeExpandImage, folder + u"add.png")});
}

StyleRef createTreeItemStyle() {
    constexpr Spacing sp{1, 1, 1, 1, 3, 3, 1, 3, 1, 1};
    // Differs from the normal style only in its background; the equal spacing keeps the item's
    // margins and paddings the same when focus moves.
    StyleRef focused = make(sp, {.layout = 0x801,
                                 .colour = kWhite,
                                 .font = getDefaultFont(),
                                 .background = solid(0x707070)});
    return make(sp, {.layout = 0x801, .colour = kWhite, .font = getDefaultFont()},
                {focusedProp(focused)});
}

StyleRef createFixTableStyle() {
    StyleRef s = tableLook(true);
    // Accepted because FocusedStyle has the kind SubStyle and the value is a StyleRef. The focused
    // look has no ColorValue, while the outer one does.
    s->setProperty(Id::FocusedStyle, tableLook(false));
    return s;
}

// Differs from createTrustTableStyle only in TableRowChoice, 1 here and 0 there; a change in
// quoteTableLook reaches both tables.
StyleRef createQuoteTableStyle() {
    return quoteTableLook(1);
}

StyleRef createTrustTableStyle() {
    return quoteTableLook(0);
}
