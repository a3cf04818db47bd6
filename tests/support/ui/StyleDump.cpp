/*
 * Turns a style into text by testing its fields in a fixed order and appending a line for each one
 * that is set. Small helpers word the backgrounds, borders and property values. A property that
 * holds another style leads back into dumpStyle with a deeper indent, so the recursion follows the
 * nesting of the styles. The order and wording of the lines are what golden texts compare, so a
 * change to either changes the expected texts too.
 */
#include "StyleDump.h"

#include <cstdio>
#include <sstream>

#include "ui/Background.h"
#include "ui/Border.h"
#include "ui/ImageBackground.h"
#include "ui/Style.h"

namespace testsupport {

namespace {

std::string backgroundText(const Background* b) {
    if (!b) return "none";
    if (auto* image = dynamic_cast<const ImageBackground*>(b)) {
        return "image \"" + plat::toUtf8(image->getPath()) + "\" mode " +
               std::to_string(image->getRepeatMode()) + " " + colourText(b->getColor());
    }
    const char* kind = dynamic_cast<const ColorBackground*>(b) ? "solid" : "other";
    return std::string(kind) + " " + colourText(b->getColor());
}

std::string borderText(const Border* b) {
    if (!b) return "none";
    // The first cast that succeeds names the kind, so a class derived from another one in this
    // chain has to be tested before its base.
    const char* kind = dynamic_cast<const RoundBorder*>(b)    ? "round"
                       : dynamic_cast<const DashedBorder*>(b) ? "dashed"
                       : dynamic_cast<const LineBorder*>(b)   ? "line"
                                                              : "other";
    return std::string(kind) + " " + colourText(b->getColor()) + " width " +
           std::to_string(b->getWidth());
}

// The line break goes before each line except the first, so a dump never ends in one and an empty
// style gives an empty string.
void line(std::ostringstream& out, int indent, const std::string& text) {
    if (out.tellp() > 0) out << '\n';
    out << std::string(size_t(indent), ' ') << text;
}

// Returns the text for the property's own line; nested is filled just for a sub-style, whose lines
// the caller writes below.
std::string valueText(const StyleValue& v, int indent, std::string& nested) {
    if (std::holds_alternative<std::monostate>(v)) return "present";
    if (auto* i = std::get_if<StyleIntValue>(&v)) return "int " + std::to_string(i->value);
    if (auto* f = std::get_if<StyleBoxedInt>(&v)) return "flag " + std::to_string(f->value);
    if (auto* t = std::get_if<plat::WString>(&v)) return "text \"" + plat::toUtf8(*t) + "\"";
    if (auto* c = std::get_if<ColorValue>(&v)) return "colour " + colourText(c->getValue());
    if (auto* s = std::get_if<StyleRef>(&v)) {
        nested = dumpStyle(s->get(), indent + 2);
        return "style";
    }
    if (auto* b = std::get_if<std::shared_ptr<Background>>(&v))
        return "background " + backgroundText(b->get());
    if (auto* b = std::get_if<std::shared_ptr<Border>>(&v)) return "border " + borderText(b->get());
    // Reached by whatever alternative none of the tests above matched, so a new kind of value
    // would also print as "view" until it gets a branch.
    return "view";
}

}  // namespace

// Red sits in the lowest byte of a COLORREF, so the bytes come out in reverse: 0x112233 prints as
// "#332211". Bits above the low 24 are dropped.
std::string colourText(plat::COLORREF c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", unsigned(c & 0xFF), unsigned((c >> 8) & 0xFF),
                  unsigned((c >> 16) & 0xFF));
    return buf;
}

std::string dumpStyle(const Style* style, int indent) {
    std::ostringstream out;
    if (!style) return std::string(size_t(indent), ' ') + "null";
    if (style->background)
        line(out, indent, "background: " + backgroundText(style->background.get()));
    if (style->border) line(out, indent, "border: " + borderText(style->border.get()));
    if (style->font) {
        const plat::LogFont& lf = style->font->logFont();
        line(out, indent,
             "font: height " + std::to_string(lf.height) + " weight " + std::to_string(lf.weight));
    }
    // The number itself is the test, so a fontColor of 0 (black) prints no line.
    if (style->fontColor) line(out, indent, "fontColor: " + colourText(style->fontColor));
    if (style->fontColorValue)
        line(out, indent, "fontColorValue: " + colourText(style->fontColorValue->getValue()));
    if (style->layout) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "0x%x", unsigned(style->layout));
        line(out, indent, std::string("layout: ") + buf);
    }
    // The order here is the order of the printed numbers. One non-zero value prints all ten: a
    // marginTop of 4 alone gives "0 0 4 0 0 0 0 0 0 0".
    const int spacing[] = {style->marginLeft,       style->marginRight,   style->marginTop,
                           style->marginBottom,     style->paddingLeft,   style->paddingRight,
                           style->paddingTop,       style->paddingBottom, style->paddingVertical,
                           style->paddingHorizontal};
    std::string numbers;
    bool any = false;
    for (int n : spacing) {
        numbers += (numbers.empty() ? "" : " ") + std::to_string(n);
        any = any || n != 0;
    }
    if (any) line(out, indent, "spacing: " + numbers);
    for (const StyleProperty& p : style->properties()) {
        std::string nested;
        line(out, indent,
             "prop " + std::to_string(int(p.id)) + ": " + valueText(p.value, indent, nested));
        // The nested text already carries its indentation. A sub-style with nothing set returns an
        // empty string and adds no blank line.
        if (!nested.empty()) out << '\n' << nested;
    }
    return out.str();
}

}  // namespace testsupport
