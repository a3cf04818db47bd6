/*
 * Measures and paints an option: a check box or radio mark on the left with the icon and text of
 * IconItem to its right. calcContentSize reserves the mark's column and stores markWidth and
 * markTopPad, which paintContent then uses, so measuring has to come first. Types without a mark
 * go straight to IconItem.
 */
#include "widgets/ChoiceItem.h"

#include "ui/Graphics.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"
#include "widgets/Choice.h"

namespace {

constexpr int kMark = 12;
constexpr plat::COLORREF kCheckFill = 0x00231E97;

// The span [from, to) of one row of a mark drawn in lines one pixel high, scaled.
void markRow(plat::Dc* dc, int x, int top, int row, int from, int to, plat::COLORREF colour) {
    // The column and row numbers are unscaled units; at scale 1, row 1 from 3 to 8 is a strip five
    // pixels wide, one below top.
    const int s = uiScaled(1);
    dc->fillRect(plat::Rect{x + from * s, top + row * s, x + to * s, top + (row + 1) * s}, colour);
}

}  // namespace

ChoiceItem::ChoiceItem(const plat::WString& text, ImagePtr picture, int type, Style* style)
    : IconItem(text, std::move(picture), style),
      hasMark(type == Choice::EXCLUSIVE || type == Choice::MULTIPLE),
      isCheckBox(type == Choice::MULTIPLE),
      choiceType(type) {
    appearanceMode = INTERACTIVE;
}

void ChoiceItem::setStyle(Style* s) {
    IconItem::setStyle(s);
    // Puts the option's own font back in case the style brought another.
    if (optionFont) font = optionFont;
    if (!s) return;
    if (auto fill = s->getIntProperty(StylePropertyId::ChoiceMarkFill)) radioFillColour = *fill;
    if (auto dot = s->getIntProperty(StylePropertyId::ChoiceMarkInnerFill)) radioDotColour = *dot;
}

void ChoiceItem::calcContentSize(int firstLineWidth, int lineWidth) {
    if (!hasMark) {
        IconItem::calcContentSize(firstLineWidth, lineWidth);
        return;
    }
    markWidth = paddingHorizontal + uiScaled(kMark);
    // Both widths shrink, so wrapped lines also leave the mark's column free. With a padding of 4
    // at scale 1, markWidth is 16 and a 200 wide line leaves 184 for the text.
    IconItem::calcContentSize(firstLineWidth - markWidth, lineWidth - markWidth);
    contentWidth += markWidth;
    if (contentHeight < uiScaled(kMark)) {
        // Content lower than the mark is padded from above: a height of 9 gives markTopPad 3 and a
        // height of 12.
        markTopPad = uiScaled(kMark) - contentHeight;
        contentHeight = uiScaled(kMark);
    } else {
        markTopPad = 0;
    }
}

void ChoiceItem::paintCheckBox(plat::Dc* dc, int x, int top) const {
    const int s = uiScaled(1);
    plat::Pen oldPen = dc->selectPen(plat::Pen{plat::PenStyle::Solid, s, boxColour});
    plat::Brush oldBrush = dc->selectBrush(plat::Brush{false, 0x00FFFFFF});
    drawRectangle(dc, x + s, top + s, x + 13 * s, top + 13 * s);
    // The previous pen and brush go back, as the device context is shared with other painting.
    dc->selectPen(oldPen);
    dc->selectBrush(oldBrush);
    if (selected)
        dc->fillRect(plat::Rect{x + 4 * s, top + 4 * s, x + 9 * s, top + 9 * s}, kCheckFill);
}

void ChoiceItem::paintRadio(plat::Dc* dc, int x, int top) const {
    const int t = top + uiScaled(1);
    // The strips widen from 5 to 7 to 9 units and narrow again, giving a disc 9 units across.
    markRow(dc, x, t, 1, 3, 8, radioFillColour);
    markRow(dc, x, t, 2, 2, 9, radioFillColour);
    for (int row = 3; row <= 7; ++row) markRow(dc, x, t, row, 1, 10, radioFillColour);
    markRow(dc, x, t, 8, 2, 9, radioFillColour);
    markRow(dc, x, t, 9, 3, 8, radioFillColour);
    if (!selected) return;
    // This offset centres the dot, 5 units across, in the disc: columns 3 to 7 within 1 to 9.
    const int dx = x + uiScaled(3), dy = top + uiScaled(3);
    markRow(dc, dx, dy, 1, 1, 4, radioDotColour);
    for (int row = 2; row <= 4; ++row) markRow(dc, dx, dy, row, 0, 5, radioDotColour);
    markRow(dc, dx, dy, 5, 1, 4, radioDotColour);
}

void ChoiceItem::paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) {
    if (!hasMark) {
        IconItem::paintContent(x, y, leftBorder, rightBorder, g);
        return;
    }
    const int h = effectiveFont()->textExtent(text).cy;
    // Centres the mark on the text height: 20 at scale 1 puts it 4 below y, while text lower than
    // the mark gives a negative offset.
    const int top = y + (h - uiScaled(kMark)) / 2;
    if (isCheckBox)
        paintCheckBox(g->getDC(), x, top);
    else
        paintRadio(g->getDC(), x, top);
    IconItem::paintContent(x + markWidth, y + markTopPad, leftBorder + markWidth, rightBorder, g);
}
