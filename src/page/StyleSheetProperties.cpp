// StyleSheet::applyProperty: one property of a rule or of an inline "class" value, by its
// long name or alias, routed to its family. Name tests: "is" ignores case, "starts with"
// ignores case, "contains" is case-sensitive (so the long names inside the families and the
// focus prefixes must be written in lower case).
#include <algorithm>
#include <array>
#include <optional>

#include "page/StyleSheet.h"
#include "ui/Background.h"
#include "ui/Border.h"
#include "ui/Fonts.h"
#include "ui/ImageBackground.h"
#include "ui/ScreenHost.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"
#include "util/Colour.h"
#include "util/TextUtils.h"
#include "widgets/InlinePainters.h"

namespace {

using View = plat::WStringView;
using Id = StylePropertyId;

bool is(View name, View what) {
    return plat::equalsNoCase(name, what);
}

bool isAny(View name, std::initializer_list<View> list) {
    for (View v : list)
        if (is(name, v)) return true;
    return false;
}

bool startsWith(View name, View prefix) {
    return startsWithNoCase(name, prefix);
}

bool contains(View name, View what) {
    return name.find(what) != View::npos;
}

// An empty result means the value is no colour; callers then leave the style as it was, so a bad
// value does not clear an earlier one.
std::optional<plat::COLORREF> colourOf(View value) {
    const plat::WString hex = StyleSheet::normalizeColor(value);
    if (hex.empty()) return std::nullopt;
    return parseHex(hex);
}

// Sizes and counts from a server stay far below what layout sums could overflow.
constexpr int kMaxNumber = 9999;

// Only the digits 0-9.
std::optional<int> decimalOf(View value) {
    if (!isDigits(value)) return std::nullopt;
    return std::min(plat::toInt(value), kMaxNumber);
}

// Hexadecimal digits only, read as a decimal number up to the first other character.
std::optional<int> hexCheckedOf(View value) {
    if (!isHexString(value)) return std::nullopt;
    return std::min(plat::toInt(value), kMaxNumber);
}

// Numbers and colours are stored as StyleIntValue, the switches set through setFlag as
// StyleBoxedInt; a property should keep the setter it has, since the two store different types.
void setInt(Style* style, Id id, int value) {
    style->setProperty(id, StyleIntValue{value});
}

void setFlag(Style* style, Id id, int value) {
    style->setProperty(id, StyleBoxedInt{value});
}

void setColourInt(Style* style, Id id, View value) {
    if (auto c = colourOf(value)) setInt(style, id, int(*c));
}

std::shared_ptr<Border> lineBorder(plat::COLORREF colour, int width) {
    return std::make_shared<LineBorder>(colour, width);
}

std::shared_ptr<Background> solidBackground(plat::COLORREF colour) {
    return std::make_shared<ColorBackground>(colour);
}

// Runs of rich text carry property 3000; their painters are the inline ones.
bool isInlineStyle(const Style* style) {
    // A marker that is missing or 0 means an ordinary style, painted through its background and
    // border fields instead.
    const std::optional<int> marker = style->getIntProperty(Id::InlineMarker);
    return marker && *marker != 0;
}

// The painters of rich-text runs, which cover a box over several lines.
std::shared_ptr<Background> makeInlineBackground(plat::COLORREF colour) {
    return std::make_shared<InlineBackgroundPainter>(colour);
}

std::shared_ptr<Border> makeInlineBorder(plat::COLORREF colour, int width) {
    // The painter takes the width first, the reverse of LineBorder in lineBorder, so the two
    // arguments must not be swapped to match.
    return std::make_shared<InlineBorderPainter>(width, colour);
}

// Copies the base font's description and creates a new font, so other holders of the base keep
// theirs. A weight or height of 0 means keep the base's value, and a null base stands for the
// system font.
plat::FontPtr fontWith(const plat::FontPtr& base, int weight, int height) {
    plat::LogFont lf = (base ? base : getSystemFont())->logFont();
    if (weight) lf.weight = weight;
    if (height) lf.height = height;
    return plat::Font::create(lf);
}

// "file://x/y" names a file of the resource folder.
plat::WString resourcePath(View value) {
    if (!contains(value, u"file://")) return plat::WString(value);
    plat::WString path = hostResourceFolder();
    path.append(value.substr(std::min<size_t>(7, value.size())));
    for (char16_t& c : path)
        if (c == u'/') c = u'\\';
    return path;
}

}  // namespace

plat::WString StyleSheet::normalizeColor(View value) {
    plat::WString hex =
        contains(value, u"#") ? plat::WString(value.substr(1)) : colourNameToHex(value);
    if (!isHexString(hex)) return {};
    return hex;
}

// Tests run from top to bottom and the first match decides, so a new name must not begin with a
// prefix tested earlier: one starting with "table" would not reach the combo family.
void StyleSheet::applyProperty(Style* style, View name, View value) {
    // Drops empty names, which parseRule gives to pieces without a colon, and empty values, so a
    // property cannot be cleared by leaving its value blank.
    if (!style || name.empty() || value.empty()) return;
    if (startsWith(name, u"font") || isAny(name, {u"fs", u"fi", u"fc", u"ff"})) {
        applyFontProperty(style, name, value);
    } else if (is(name, u"line-space")) {
    } else if (isAny(name, {u"text-indent", u"ti"})) {
        if (auto n = decimalOf(value)) setInt(style, Id::TextIndent, *n);
    } else if (startsWith(name, u"background") || isAny(name, {u"bi", u"bc", u"br"})) {
        applyBackgroundProperty(style, name, value);
    } else if (isAny(name, {u"color", u"c"})) {
        // Sets only fontColorValue, whereas "font-color" also writes fontColor.
        if (auto c = colourOf(value)) style->fontColorValue = ColorValue(*c);
    } else if (isAny(name, {u"align", u"an"})) {
        // Bits are only switched on, so "left" matches neither test and leaves the layout as it
        // was.
        if (contains(value, u"center"))
            style->layout |= 0x4;
        else if (contains(value, u"right"))
            style->layout |= 0x2;
    } else if (isAny(name, {u"vertical-align", u"va"})) {
        // The bits for middle (0x30) include the bit for bottom (0x20), so code that reads the
        // layout has to look at both bits to tell them apart.
        if (contains(value, u"bottom"))
            style->layout |= 0x20;
        else if (contains(value, u"middle"))
            style->layout |= 0x30;
    } else if (startsWith(name, u"border") || isAny(name, {u"brw", u"brs", u"brc", u"brsc"})) {
        applyBorderProperty(style, name, value);
    } else if (isAny(name, {u"height", u"h", u"width", u"w"})) {
    } else if (startsWith(name, u"table") ||
               isAny(name, {u"toc", u"thc", u"tcb", u"tec", u"tsc", u"tlc", u"trc", u"tvl", u"thl",
                            u"trb", u"trlc", u"thfc", u"trt"})) {
        applyTableProperty(style, name, value);
    } else if (isAny(name, {u"line-type", u"lp"})) {
        setInt(style, Id::LineType, is(value, u"dashed") ? 1 : 0);
    } else if (startsWith(name, u"focus") || startsWith(name, u"foc-")) {
        applyFocusProperty(style, name, value);
    } else if (startsWith(name, u"status") || isAny(name, {u"sbc", u"sfc", u"sfs"})) {
        applyStatusProperty(style, name, value);
    } else if (startsWith(name, u"menu") || isAny(name, {u"mbc", u"mfc", u"mfs"})) {
        applyMenuProperty(style, name, value);
    } else if (startsWith(name, u"grilmenu-lsize") || startsWith(name, u"gls")) {
        if (auto n = hexCheckedOf(value)) setInt(style, Id::Columns, *n);
    } else {
        applyComboProperty(style, name, value);
    }
}

// Rows 17 to 24: combo-box painters and colours, grid and choice-mark colours.
bool StyleSheet::applyComboProperty(Style* style, View name, View value) {
    if (isAny(name, {u"cbo-br-w", u"cbobrw"})) {
        const std::optional<int> width = hexCheckedOf(value);
        if (!width) return true;
        // Changing an existing border keeps its colour, and a new one starts white. In one rule
        // "cbo-br-c" sorts before "cbo-br-w", so the colour creates a border 2 wide and the width
        // then replaces the 2.
        if (Border* b = style->getBorderProperty(Id::ComboBorder))
            b->setWidth(*width);
        else
            style->setProperty(Id::ComboBorder, lineBorder(0xFFFFFF, *width));
        return true;
    }
    // Parsed once for the remaining names. A recognised name with a value that is no colour
    // changes nothing but still returns true, since the result tells whether the name is known.
    const std::optional<plat::COLORREF> colour = colourOf(value);
    if (isAny(name, {u"cbo-br-c", u"cbobrc"})) {
        if (!colour) return true;
        if (Border* b = style->getBorderProperty(Id::ComboBorder))
            b->setColor(*colour);
        else
            style->setProperty(Id::ComboBorder, lineBorder(*colour, 2));
    } else if (isAny(name, {u"cbo-bg-c", u"cbobgc"})) {
        if (!colour) return true;
        if (Background* b = style->getBackgroundProperty(Id::ComboBackground))
            b->setColor(*colour);
        else
            style->setProperty(Id::ComboBackground, solidBackground(*colour));
    } else if (isAny(name, {u"cbo-sc", u"cbosc"})) {
        if (colour) setInt(style, Id::ComboColor, int(*colour));
    } else if (isAny(name, {u"cbo-sbc", u"cbosbc"})) {
        if (colour) setInt(style, Id::ComboSelectedColor, int(*colour));
    } else if (isAny(name, {u"gril-foc-brc", u"gfbrc"})) {
        if (colour) setInt(style, Id::GridFocusBorderColor, int(*colour));
    } else if (isAny(name, {u"rado-fill-color", u"rfc"})) {
        if (colour) setInt(style, Id::ChoiceMarkFill, int(*colour));
    } else if (isAny(name, {u"rado-fill-in-color", u"rfic"})) {
        if (colour) setInt(style, Id::ChoiceMarkInnerFill, int(*colour));
    } else {
        return false;
    }
    return true;
}

void StyleSheet::applyFontProperty(Style* style, View name, View value) {
    if (contains(name, u"font-style") || is(name, u"fs")) {
        if (is(value, u"bold")) {
            // Weight 900 with height 0 keeps the current size. The focused sub-style, if there is
            // one, gets the same font object, so the text is bold in both states.
            style->font = fontWith(style->font, 900, 0);
            if (Style* focused = style->getStyleProperty(Id::FocusedStyle))
                focused->font = style->font;
        } else if (is(value, u"underline")) {
            setFlag(style, Id::Underline, 1);
        }
    } else if (contains(name, u"font-size") || is(name, u"fi")) {
        // With a font height of 20, "large" gives 24 (24.6 cut down), "medium" 20 and "small" 16
        // (16.6 cut down). Another word gives 0, which fontWith takes as the system font's own
        // height.
        const int h = uiMetrics().fontHeight;
        const int height = is(value, u"large")    ? int(h * 1.23)
                           : is(value, u"medium") ? h
                           : is(value, u"small")  ? int(h * 0.83)
                                                  : 0;
        // Starts from the system font, not the style's current one, so an earlier weight is
        // dropped. Within a rule the map's order puts "font-size" before "font-style" and "fi"
        // before "fs", so there bold is applied last and survives.
        style->font = fontWith(getSystemFont(), 0, height);
    } else if (contains(name, u"font-color") || is(name, u"fc")) {
        if (auto c = colourOf(value)) {
            style->fontColorValue = ColorValue(*c);
            style->fontColor = *c;
        }
    }
}

void StyleSheet::applyBackgroundProperty(Style* style, View name, View value) {
    if (contains(name, u"background-color") || is(name, u"bc")) {
        const std::optional<plat::COLORREF> c = colourOf(value);
        if (!c) return;
        // Rich-text runs keep their background as a property with an inline painter; the
        // background field is left untouched for them.
        if (!isInlineStyle(style)) {
            style->background = solidBackground(*c);
        } else if (Background* b = style->getBackgroundProperty(Id::InlineBackground)) {
            b->setColor(*c);
        } else {
            style->setProperty(Id::InlineBackground, makeInlineBackground(*c));
        }
    } else if (contains(name, u"background-image") || is(name, u"bi")) {
        const plat::WString path = resourcePath(value);
        // An image background already in place only gets the new path; any other background is
        // replaced by a tiled image. In one rule the names sort as colour, image, repeat, so the
        // repeat mode finds the image in place.
        if (auto* image = dynamic_cast<ImageBackground*>(style->background.get()))
            image->setImage(path);
        else
            style->background = std::make_shared<ImageBackground>(path, ImageBackground::kTile);
    } else if (contains(name, u"background-repeat") || is(name, u"br")) {
        const int mode = is(value, u"stretch") ? ImageBackground::kStretch : ImageBackground::kTile;
        if (auto* image = dynamic_cast<ImageBackground*>(style->background.get())) {
            image->setRepeatMode(mode);
            return;
        }
        // No image yet: an image background without a path holds the mode until a later
        // "background-image" fills it in, and it takes over the colour of the background it
        // replaces.
        auto image = std::make_shared<ImageBackground>(plat::WString(), mode);
        if (style->background) image->setColor(style->background->getColor());
        style->background = std::move(image);
    }
}

void StyleSheet::applyBorderProperty(Style* style, View name, View value) {
    const bool inlineStyle = isInlineStyle(style);
    if (contains(name, u"border-width") || is(name, u"brw")) {
        const std::optional<int> width = decimalOf(value);
        if (!width) return;
        if (inlineStyle) {
            if (Border* b = style->getBorderProperty(Id::InlineBorder))
                b->setWidth(*width);
            else
                style->setProperty(Id::InlineBorder, makeInlineBorder(0, *width));
        } else if (style->border) {
            // Changed in place: a style that shares this Border object through its pointer gets
            // the new width too.
            style->border->setWidth(*width);
        } else {
            style->border = lineBorder(0, *width);
        }
    } else if (contains(name, u"border-style") || is(name, u"brs")) {
        const plat::COLORREF colour = style->border ? style->border->getColor() : 0;
        const int width = style->border ? style->border->getWidth() : 1;
        // Values other than round and rect, such as "none", end here with no border.
        style->border.reset();
        if (contains(value, u"round"))
            style->border = std::make_shared<RoundBorder>(colour, width, 5, 5);
        else if (is(value, u"rect"))
            style->border = lineBorder(colour, width);
    } else if (contains(name, u"border-color") || is(name, u"brc")) {
        const std::optional<plat::COLORREF> c = colourOf(value);
        if (!c) return;
        if (inlineStyle) {
            if (Border* b = style->getBorderProperty(Id::InlineBorder))
                b->setColor(*c);
            else
                style->setProperty(Id::InlineBorder, makeInlineBorder(*c, 1));
            return;
        }
        if (!style->border) style->border = lineBorder(0, 1);
        style->border->setColor(*c);
    }
}

namespace {

struct TableFlagRow {
    View longName, alias;
    Id id;
};

// Tested by "is", before the colour rows.
constexpr std::array<TableFlagRow, 3> kTableFlags = {{
    {u"table-vertical-line", u"tvl", Id::TableVerticalLines},
    {u"table-row-choice", u"trc", Id::TableRowChoice},
    {u"table-horizontal-line", u"thl", Id::TableHorizontalLines},
}};

// Long names tested by "contains", aliases by "is", in this order.
constexpr std::array<TableFlagRow, 7> kTableColours = {{
    {u"table-head-color", u"thc", Id::TableHeadColor},
    {u"table-head-fc", u"thfc", Id::TableHeadFontColor},
    {u"table-odd-color", u"toc", Id::TableOddRowColor},
    {u"table-even-color", u"tec", Id::TableEvenRowColor},
    {u"table-cell-bc", u"tcb", Id::TableCellBackground},
    {u"table-line-color", u"tlc", Id::TableLineColor},
    {u"table-scroll-color", u"tsc", Id::TableScrollColor},
}};

}  // namespace

// Exact names are tried before the colour rows, whose long names match anywhere in the name; in
// each loop the first matching row ends the search.
void StyleSheet::applyTableProperty(Style* style, View name, View value) {
    for (const TableFlagRow& row : kTableFlags) {
        if (isAny(name, {row.longName, row.alias})) {
            // Everything except "true" stores 0 rather than removing the property, so a later rule
            // can switch a flag off again.
            setFlag(style, row.id, is(value, u"true") ? 1 : 0);
            return;
        }
    }
    if (isAny(name, {u"table-row-cbg", u"trb"})) {
        setColourInt(style, Id::TableSelectedRowBackground, value);
    } else if (isAny(name, {u"table-row-type", u"trt"})) {
        setFlag(style, Id::TableRowMarking, is(value, u"line") ? 1 : 0);
    } else if (isAny(name, {u"table-row-line-color", u"trlc"})) {
        setColourInt(style, Id::TableRowLineColor, value);
    } else {
        for (const TableFlagRow& row : kTableColours) {
            if (contains(name, row.longName) || is(name, row.alias)) {
                setColourInt(style, row.id, value);
                return;
            }
        }
    }
}

void StyleSheet::applyStatusProperty(Style* style, View name, View value) {
    if (contains(name, u"status-bgc") || is(name, u"sbc"))
        setColourInt(style, Id::StatusBackground, value);
    else if (contains(name, u"status-fcolor") || is(name, u"sfc"))
        setColourInt(style, Id::StatusFontColor, value);
}

void StyleSheet::applyMenuProperty(Style* style, View name, View value) {
    if (contains(name, u"menu-bgc") || is(name, u"mbc")) {
        // The menu background is stored as a Background object, unlike StatusBackground, which is
        // a plain colour number; each call puts a new object in place of the old one.
        if (auto c = colourOf(value)) style->setProperty(Id::MenuBackground, solidBackground(*c));
    } else if (contains(name, u"menu-fcolor") || is(name, u"mfc")) {
        setColourInt(style, Id::MenuFontColor, value);
    }
}

// "focus-bc" applies "bc" to the focused sub-style; nothing without one.
void StyleSheet::applyFocusProperty(Style* style, View name, View value) {
    Style* focused = style->getStyleProperty(Id::FocusedStyle);
    if (!focused) return;
    // The offsets are the lengths of the prefixes: "focus-bc" becomes "bc" after 6 characters,
    // "foc-bc" after 4. A bare "focus" is cut to an empty name, which applyProperty drops. The
    // shortened name goes through the whole routing again, so the other property families work
    // with the prefix as well.
    if (contains(name, u"focus"))
        applyProperty(focused, name.substr(std::min<size_t>(6, name.size())), value);
    else if (contains(name, u"foc-"))
        applyProperty(focused, name.substr(4), value);
}
