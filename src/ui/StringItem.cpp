/*
 * Breaks a text into lines, measures them and draws them in the style's font and colour.
 * calcContentSize fills lines and the content size, and paintContent draws those stored lines
 * without wrapping again, so layout must come before painting. A change of text therefore ends in
 * requestInit.
 */
#include "ui/StringItem.h"

#include <algorithm>

#include "ui/Graphics.h"
#include "ui/Style.h"
#include "util/TextWrap.h"

bool loginFlag = false;

namespace {

constexpr plat::COLORREF kLoggedInMarkColour = 0x0000FF;  // red

}  // namespace

StringItem::StringItem(const plat::WString& label, const plat::WString& s, Style* st)
    : StringItem(label, s, PLAIN, st) {}

StringItem::StringItem(const plat::WString& label, const plat::WString& s, int appearance,
                       Style* st)
    : Item(label, 0, appearance, st), text(s) {
    // Only the colour is taken here; font and lineSpacing are read in setStyle.
    if (st) textColor = st->getColor();
}

void StringItem::setStyle(Style* s) {
    Item::setStyle(s);
    if (!s) return;
    textColor = s->getColor();
    // A style without a font resets the item to the system font, whereas a missing indent property
    // leaves lineSpacing as it was.
    font = s->font;
    if (std::optional<int> indent = s->getIntProperty(StylePropertyId::TextIndent))
        lineSpacing = *indent;
}

void StringItem::setText(const plat::WString& newText, Style* newStyle) {
    if (newStyle) setStyle(newStyle);
    text = newText;
    // Non-empty text keeps the old lines until the next layout replaces them.
    if (text.empty()) lines.clear();
    requestInit();
}

int StringItem::stringWidth(plat::WStringView s, const plat::FontPtr& f) {
    const plat::FontPtr& use = f ? f : plat::defaultFont();
    return use->textExtent(s).cx;
}

plat::FontPtr StringItem::effectiveFont() const {
    return font ? font : plat::defaultFont();
}

plat::Size StringItem::lineSize() const {
    return effectiveFont()->textExtent(u"");
}

void StringItem::calcContentSize(int firstLineWidth, int lineWidth) {
    if (text.empty()) {
        if (!font) font = plat::defaultFont();
        contentWidth = contentHeight = 0;
        lines.clear();
        return;
    }
    plat::FontPtr f = effectiveFont();
    if (wrap) {
        lines = wrapText(text, *f, firstLineWidth, lineWidth, lineSpacing);
    } else {
        // The single line may be wider than lineWidth; contentWidth then reports its full width.
        lines.assign(1, text);
    }
    int lineHeight = f->textExtent(u"").cy;
    int n = int(lines.size());
    // The padding lies between lines, not after the last: three lines of 16 with a padding of 2
    // give 3 * 18 - 2 = 52.
    contentHeight = n > 0 ? n * (lineHeight + paddingVertical) - paddingVertical : 0;
    int widest = 0;
    for (const plat::WString& line : lines) widest = std::max(widest, f->textExtent(line).cx);
    contentWidth = widest;
}

void StringItem::paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) {
    if (text.empty() || lines.empty()) return;
    plat::Dc* dc = g->getDC();
    plat::FontPtr f = effectiveFont();
    plat::FontPtr oldFont = dc->selectFont(f);
    int oldMode = dc->setBkMode(plat::TRANSPARENT);
    int lineHeight = f->textExtent(u"").cy;
    // Text ends at the nearer of the given border and the item's inner edge: x = 10, a background
    // width of 100, a border of 1 and paddings of 4 give 10 + 100 - 2 - 8 = 100.
    int right =
        std::min(rightBorder, x + backgroundWidth - 2 * borderWidth - paddingLeft - paddingRight);
    unsigned align = isLayoutRight    ? plat::DT_RIGHT
                     : isLayoutCenter ? plat::DT_CENTER
                                      : plat::DT_LEFT;
    for (size_t i = 0; i < lines.size(); ++i) {
        int top = y + int(i) * (lineHeight + paddingVertical);
        // The first line starts at x, which may follow a label, and later ones at leftBorder. The
        // vertical step must equal the one used in calcContentSize.
        plat::Rect r{i == 0 ? x : leftBorder, top, right, top + lineHeight};
        bool mark = loginFlag && plat::equalsNoCase(lines[i], u"委");
        plat::COLORREF old = dc->setTextColor(mark ? kLoggedInMarkColour : textColor);
        dc->drawText(lines[i], r, align | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
        dc->setTextColor(old);
    }
    dc->setBkMode(oldMode);
    dc->selectFont(oldFont);
}
