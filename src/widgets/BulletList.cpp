// List markers, layout and painting; focus and scrolling are in BulletListFocus.cpp.
#include "widgets/BulletList.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "ui/DefaultStyles.h"
#include "ui/Fonts.h"
#include "ui/Graphics.h"
#include "ui/ImageCache.h"
#include "ui/Style.h"

namespace {

struct RomanDigit {
    int value;
    const char16_t* letters;
};
// Must stay in descending order with the subtractive pairs in place: formatRoman takes the largest
// value that still fits, so 1994 becomes M, CM, XC, IV.
constexpr RomanDigit kRoman[] = {{1000, u"M"}, {900, u"CM"}, {500, u"D"}, {400, u"CD"}, {100, u"C"},
                                 {90, u"XC"},  {50, u"L"},   {40, u"XL"}, {10, u"X"},   {9, u"IX"},
                                 {5, u"V"},    {4, u"IV"},   {1, u"I"}};

// Repeats one letter instead of counting in base 26: index 0 gives "a.", 25 "z.", 26 "aa.", 27
// "bb." and 52 "aaa.". The index must not be negative.
plat::WString alphaMarker(int index, bool upper) {
    char16_t letter = char16_t((upper ? u'A' : u'a') + index % 26);
    return plat::WString(size_t(index / 26 + 1), letter) + u".";
}

// "%d." written directly: every row of a numbered list has one, at each layout.
plat::WString decimalMarker(int number) {
    // Room for the longest 32-bit value, "-2147483648" with 11 characters. to_chars writes no
    // terminator, so the text is built from the end pointer.
    char digits[16];
    const char* const end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    plat::WString text(static_cast<const char*>(digits), end);
    text += u'.';
    return text;
}

}  // namespace

// For n of 0 or less no digit fits, so the result with the dot is just ".".
plat::WString formatRoman(int n, bool withDot) {
    plat::WString out;
    for (const RomanDigit& d : kRoman)
        for (; n >= d.value; n -= d.value) out += d.letters;
    if (withDot) out += u".";
    return out;
}

BulletList::BulletList() : EmptyContainer(u"", 0, INTERACTIVE, createListStyle().get()) {}

// A property the style lacks leaves the value from an earlier style standing, and a null style
// changes none of the marker settings.
void BulletList::setStyle(Style* s) {
    Item::setStyle(s);
    if (!s) return;
    if (std::optional<int> c = s->getIntProperty(StylePropertyId::StatusBackground)) {
        markerBackground = plat::COLORREF(*c);
        hasMarkerBackground = true;
    }
    if (std::optional<int> indent = s->getIntProperty(StylePropertyId::TextIndent))
        indentSteps = *indent;
    textColour = s->getColor();
    font = s->font;
}

void BulletList::setStartNumber(int n) {
    if (listType == DECIMAL) startNumber = n;
}

plat::FontPtr BulletList::markerFont() const {
    return font ? font : getDefaultFont();
}

plat::WString BulletList::markerText(int index) const {
    return index >= 0 && size_t(index) < markerTexts.size() ? markerTexts[size_t(index)]
                                                            : plat::WString();
}

// Rebuilds the marker texts and the size of the marker column at each layout. Hidden children are
// counted too, so that markerTexts has the same indexes as the children: with the second of three
// hidden, a decimal list shows "1." and "3.".
void BulletList::prepareMarkers() {
    markerTexts.clear();
    markerWidth = markerHeight = kShapeSize;
    // Stored back into the field, so that painting sees the same type as this layout.
    if (listType < DISC || listType > IMAGE) listType = NONE;
    int count = size();
    if (listType >= DECIMAL && listType <= UPPER_ALPHA) {
        plat::FontPtr f = markerFont();
        // The column becomes as wide as the widest ordinal, which lines up the children behind
        // "9." and "10.".
        markerWidth = 0;
        for (int i = 0; i < count; ++i) {
            plat::WString text;
            if (listType == DECIMAL)
                text = decimalMarker(startNumber + i);
            else if (listType == LOWER_ROMAN || listType == UPPER_ROMAN)
                text = formatRoman(i + 1, true);
            else
                text = alphaMarker(i, listType == UPPER_ALPHA);
            if (listType == LOWER_ROMAN) text = plat::toLowerAscii(text);
            markerWidth = std::max(markerWidth, f->textExtent(text).cx);
            markerTexts.push_back(std::move(text));
        }
        markerHeight = f->textExtent(u"").cy;
    } else if (listType == NONE) {
        markerWidth = markerHeight = 0;
    } else if (listType == IMAGE) {
        // Looked up while there is no picture yet; once found, it stays even if the style changes.
        if (!markerImage && style)
            markerImage = getImage(style->getPropertyText(StylePropertyId::ScreenValue20830));
        markerWidth = markerImage ? markerImage->width() : 0;
        markerHeight = markerImage ? markerImage->height() : 0;
    }
    // The indent widens the column for each type, NONE included. Markers are painted at its left
    // edge, so the extra space falls between marker and child: 2 steps move the children 12 pixels
    // to the right.
    markerWidth += indentSteps * kIndentStep;
}

// Stacks the visible children in the space right of the marker column. A row is as high as the
// taller of child and marker, plus paddingVertical: with padding 2, markers 10 high and children 8
// and 20 high, the rows start at 0 and 12 and contentHeight is 34.
void BulletList::calcContentSize(int, int lineWidth) {
    contentWidth = contentHeight = 0;
    if (!items) return;
    prepareMarkers();
    int childWidth = lineWidth - markerWidth - paddingHorizontal;
    int y = 0, widest = 0;
    bool interactive = false;
    for (Item* child : *items) {
        if (!child->isVisible()) continue;
        child->layout(childWidth, childWidth);
        child->relativeX = markerWidth + paddingHorizontal;
        child->relativeY = y;
        widest = std::max(widest, child->itemWidth);
        y += paddingVertical + std::max(child->itemHeight, markerHeight);
        if (child->appearanceMode != PLAIN) interactive = true;
    }
    // Worked out anew at each layout: a list without an interactive visible child takes no focus
    // itself.
    appearanceMode = interactive ? INTERACTIVE : PLAIN;
    // Comes after the loop because the focused child may have a new place and size by now.
    if (focusedItem) takeInternalAreaOf(focusedItem);
    contentWidth = markerWidth + paddingHorizontal + widest;
    contentHeight = y;
}

void BulletList::paintShape(plat::Dc* dc, int x, int y) const {
    if (hasMarkerBackground)
        dc->fillRect(plat::Rect{x, y, x + kShapeSize, y + kShapeSize}, markerBackground);
    // The first pen and brush handed back are the caller's. The ones replaced further down are
    // this method's own, so their return values are dropped.
    plat::Pen oldPen = dc->selectPen(plat::Pen{plat::PenStyle::Solid, 1, markerColour});
    plat::Brush oldBrush = dc->selectBrush(plat::Brush{false, markerColour});
    if (listType == DISC) {
        dc->ellipse(x + 1, y + 1, x + 8, y + 8);
    } else if (listType == CIRCLE) {
        dc->ellipse(x, y, x + 9, y + 9);
        // The ring is a full disc with a smaller one laid over it. Its middle is therefore painted
        // in markerBackground, not left transparent.
        dc->selectPen(plat::Pen{plat::PenStyle::Solid, 1, markerBackground});
        dc->selectBrush(plat::Brush{false, markerBackground});
        dc->ellipse(x + 1, y + 1, x + 8, y + 8);
    } else {
        dc->fillRect(plat::Rect{x + 1, y + 1, x + 10, y + 10}, markerColour);
    }
    dc->selectBrush(oldBrush);
    dc->selectPen(oldPen);
}

// The comparisons rely on the order of ListType: shapes first, then the text markers, then NONE
// and IMAGE. NONE, or IMAGE without a picture, paints nothing.
void BulletList::paintMarker(plat::Dc* dc, int index, int x, int y) const {
    if (listType <= SQUARE) {
        paintShape(dc, x, y);
    } else if (listType <= UPPER_ALPHA) {
        if (hasMarkerBackground)
            dc->fillRect(plat::Rect{x, y, x + markerHeight, y + markerHeight}, markerBackground);
        plat::FontPtr oldFont = dc->selectFont(markerFont());
        plat::COLORREF oldColour = dc->setTextColor(textColour);
        int oldMode = dc->setBkMode(plat::TRANSPARENT);
        plat::Rect r{x, y, x + markerWidth, y + markerHeight};
        dc->drawText(markerText(index), r, plat::DT_VCENTER | plat::DT_WORDBREAK);
        dc->setBkMode(oldMode);
        dc->setTextColor(oldColour);
        dc->selectFont(oldFont);
    } else if (listType == IMAGE && markerImage) {
        dc->alphaBlend(x, y, markerImage->width(), markerImage->height(), *markerImage, 0, 0,
                       markerImage->width(), markerImage->height());
    }
}

void BulletList::paintContent(int x, int y, int, int rightBorder, Graphics* g) {
    if (!items) return;
    plat::Dc* dc = g->getDC();
    // Markers stand against the first text line of their child.
    int centre = (markerFont()->textExtent(u" ").cy - markerHeight) / 2;
    int childX = x + paddingHorizontal + markerWidth;
    for (int i = 0; i < size(); ++i) {
        Item* child = get(i);
        if (!child->isVisible()) continue;
        int top = y + child->relativeY;
        // centre lines the marker up with the middle of a text line: a marker 10 high on a line of
        // 20 moves down 5, and a picture 30 high moves up 5.
        paintMarker(dc, i, x, top + centre);
        if (child != focusedItem) child->paint(childX, top, childX, rightBorder, g, true);
    }
    // The focused child is painted last, so that no neighbour covers a part of it that reaches
    // beyond its row.
    if (focusedItem && focusedItem->isVisible())
        focusedItem->paint(childX, y + focusedItem->relativeY, childX, rightBorder, g, true);
}
