/*
 * Lays out and draws a rule as a stack of one-pixel lines. The style may replace the colour and
 * pen, layout fits the width to the line, and painting uses the results.
 */
#include "widgets/RuleItem.h"

#include <algorithm>

#include "platform/Dc.h"
#include "ui/Graphics.h"
#include "ui/Style.h"

RuleItem::RuleItem(int w, int t, plat::COLORREF c, Style* s)
    : Item(u"", LAYOUT_CENTER, PLAIN, s), width(w), thickness(t), colour(c) {}

void RuleItem::setStyle(Style* s) {
    Item::setStyle(s);
    // Without a style, or without a line type in it, the earlier values stay.
    if (!s) return;
    colour = s->getColor();
    if (std::optional<int> type = s->getIntProperty(StylePropertyId::LineType)) penStyle = *type;
}

void RuleItem::calcContentSize(int, int lineWidth) {
    if (isLayoutExpand) width = lineWidth;
    if (lineWidth < width) width = lineWidth;
    contentWidth = width;
    contentHeight = thickness;
}

void RuleItem::paintContent(int x, int y, int, int, Graphics* g) {
    plat::Dc* dc = g->getDC();
    plat::PenStyle style = penStyle == 1 ? plat::PenStyle::Dash : plat::PenStyle::Solid;
    plat::Pen old = dc->selectPen(plat::Pen{style, 1, colour});
    // Only the rows inside the device clip: a page may ask for an absurd thickness.
    plat::Rect clip = dc->clipBox();
    // With y at 50, a thickness of 1000 and a clip from 0 to 320, rows 0 to 269 are drawn; a rule
    // outside the clip draws none.
    int first = std::max(0, clip.top - y);
    int last = std::min(thickness, clip.bottom - y);
    for (int i = first; i < last; ++i) {
        dc->moveTo(x, y + i);
        dc->lineTo(x + width, y + i);
    }
    dc->selectPen(old);
}
