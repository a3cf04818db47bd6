/*
 * Paints inline boxes as up to three stacked parts and builds the default styles of text and link
 * runs. Both paint methods turn a plain rectangle into a shape with a first segment only and pass
 * it to paintInline, so plain and wrapped boxes share one drawing path. The background fills the
 * parts from top to bottom, while the border draws them as one outline and leaves the lower edges
 * to lowerOutline. The border selects its own pen and puts the old one back on each way out.
 */
#include "widgets/InlinePainters.h"

#include <algorithm>

#include "ui/Fonts.h"
#include "ui/Graphics.h"
#include "ui/StyleBuilder.h"

using namespace stylebuild;

namespace {

// Links stand on the page's dark background: a light blue reads there (pure blue on the
// navy page does not), and the focused link is white on its grey, as block links are.
constexpr plat::COLORREF kLinkColour = 0xFFCC66;           // light blue, #66CCFF
// White and this grey read the same in either byte order; the blue above is written with its blue
// byte first.
constexpr plat::COLORREF kLinkFocusColour = 0xFFFFFF;      // white
constexpr plat::COLORREF kLinkFocusBackground = 0x707070;  // grey

// The middle and last sizes stay 0, which is how paintInline knows that there is nothing below the
// first segment.
InlineShape plainShape(int x, int y, int width, int height) {
    InlineShape s;
    s.x1 = s.x2 = x;
    s.y1 = y;
    s.y2 = y + height;
    s.firstWidth = width;
    s.firstHeight = height;
    return s;
}

// Draws from (x1, y1) towards (x2, y2), the end point itself left out.
void line(plat::Dc* dc, int x1, int y1, int x2, int y2) {
    dc->moveTo(x1, y1);
    dc->lineTo(x2, y2);
}

// The outline below the first line: around the middle block and the last-line segment.
void lowerOutline(plat::Dc* dc, const InlineShape& s, int w, int top, int right, int stepLeft) {
    // The pen's width is split into h1 + h2 = w - 1, used to shorten or shift line ends at the
    // corners: w = 3 gives 1 and 1, w = 4 gives 2 and 1.
    const int h1 = w / 2, h2 = (w - 1) / 2;
    const int b = top + s.middleHeight;
    const int lastRight = s.x2 + s.lastWidth;
    line(dc, s.x2, top + h1, s.x2, b + s.lastHeight + w - h2);
    line(dc, s.x2 + h1, b + s.lastHeight + w, lastRight - h2, b + s.lastHeight + w);
    line(dc, lastRight, b + s.lastHeight + w - h2, lastRight, b + h1);
    line(dc, stepLeft + h1, b + w, right - h2, b + w);
    line(dc, right, b + w - h2, right, top + h1);
}

// Both link looks share these margins and this font, so a change of focus does not change how the
// text measures.
StyleRef linkLook(plat::COLORREF colour, StyleProperties props) {
    props.push_back(flagProp(StylePropertyId::InlineMarker, 1));
    return make({2, 2, 0, 0, 0, 0, 0, 0, 0, 1},
                {.layout = 0x801, .colour = colour, .font = getSystemFont()}, std::move(props));
}

}  // namespace

void InlineBackgroundPainter::paint(int x, int y, int width, int height, Graphics* g) {
    paintInline(plainShape(x, y, width, height), g);
}

void InlineBackgroundPainter::paintInline(const InlineShape& s, Graphics* g) const {
    plat::Dc* dc = g->getDC();
    // With x1 = 50, firstWidth = 120, x2 = 0 and middleWidth = 200 this is 200, so the first line
    // is filled from 50 to 200 and not just to 170.
    const int right = std::max(s.x2 + s.middleWidth, s.x1 + s.firstWidth);
    if (!s.startsOnNewLine)
        dc->fillRect(plat::Rect{s.x1, s.y1, right, s.y1 + s.firstHeight}, getColor());
    // The lower parts never start above the bottom of the first segment, even if y2 is smaller.
    int top = std::max(s.y2, s.y1 + s.firstHeight);
    if (s.middleHeight != 0) {
        dc->fillRect(plat::Rect{s.x2, top, right, top + s.middleHeight}, getColor());
        top += s.middleHeight;
    }
    if (s.lastHeight != 0)
        dc->fillRect(plat::Rect{s.x2, top, s.x2 + s.lastWidth, top + s.lastHeight}, getColor());
}

void InlineBorderPainter::paint(int x, int y, int width, int height, Graphics* g) {
    paintInline(plainShape(x, y, width, height), g);
}

void InlineBorderPainter::paintInline(const InlineShape& s, Graphics* g) const {
    const int w = insets();
    if (w <= 0) return;
    plat::Dc* dc = g->getDC();
    plat::Pen old = dc->selectPen(plat::Pen{plat::PenStyle::Solid, w, getColor()});
    const int h1 = w / 2, h2 = (w - 1) / 2;
    const int firstBottom = s.y1 + s.firstHeight;
    const int top = std::max(s.y2, firstBottom);
    int right = s.x2 + s.middleWidth + w;
    if (s.startsOnNewLine) {
        // Without a middle block the top edge belongs to the last line and ends where that line
        // ends.
        const int topEnd = s.middleHeight != 0 ? right - h2 : s.x2 + s.lastWidth + w - h2;
        line(dc, s.x2 + h1, top, topEnd, top);
        if (s.lastHeight != 0) lowerOutline(dc, s, w, top, right, std::max(0, s.x2 + s.lastWidth));
        dc->selectPen(old);
        return;
    }
    right = std::max(right, s.x1 + s.firstWidth + w);
    line(dc, s.x1 + h1, s.y1, right - h2, s.y1);
    // Without a last line there is no step in the outline, so lowerOutline is not needed.
    if (s.lastHeight == 0) {
        line(dc, s.x1 + h1, s.y1 + h1, s.x1 + h1, firstBottom + w - h2);
        line(dc, right, s.y1 + h1, right, firstBottom + w - h2);
        line(dc, s.x1 + h1, firstBottom, right - h2, firstBottom);
        dc->selectPen(old);
        return;
    }
    // The sides of the first line reach down to the middle block, or to the last line.
    const int sideEnd = (s.middleHeight != 0 ? top : firstBottom) + w - h2;
    line(dc, s.x1 + h1, s.y1 + h1, s.x1 + h1, sideEnd);
    line(dc, right, s.y1 + h1, right, sideEnd);
    // The top edge of the lower part shows only left of the first segment. With x1 = 50, x2 = 0,
    // lastWidth = 30, w = 2 and no middle block it ends at 32; a wide middle block takes it to 50.
    const int joinEnd =
        s.middleHeight != 0 ? std::min(s.x1, right) : std::min(s.x1, s.x2 + s.lastWidth + w);
    line(dc, s.x2 + h1, top, joinEnd - h2, top);
    lowerOutline(dc, s, w, top, right, std::max(s.x1, s.x2 + s.lastWidth));
    dc->selectPen(old);
}

StyleRef createInlineTextStyle() {
    return make({0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {.colour = kWhite, .font = getDefaultFont()},
                {flagProp(StylePropertyId::InlineMarker, 1)});
}

StyleRef createInlineLinkFocusStyle() {
    return linkLook(kLinkFocusColour,
                    {{StylePropertyId::InlineBackground,
                      std::make_shared<InlineBackgroundPainter>(kLinkFocusBackground)}});
}

StyleRef createInlineLinkStyle() {
    return linkLook(kLinkColour, {focusedProp(createInlineLinkFocusStyle())});
}
