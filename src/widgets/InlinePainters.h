// The painters of inline boxes (style properties 3010 and 3020) and the default styles of
// rich-text runs. An inline box may start mid-line and end on a later line: the painters
// receive its first-line segment, middle block and last-line segment and cover all three.
#pragma once

#include "ui/Background.h"
#include "ui/Border.h"
#include "ui/StyleRef.h"

// The padded shape of an inline box: the first-line segment at (x1, y1), its following
// lines from (x2, y2), with the sizes of its three parts.
struct InlineShape {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int firstWidth = 0, firstHeight = 0;
    int middleWidth = 0, middleHeight = 0;
    int lastWidth = 0, lastHeight = 0;
    bool startsOnNewLine = false;
};

// Fills the three parts of a box with one colour; the first line reaches the end of the
// middle block.
class InlineBackgroundPainter : public Background {
  public:
    explicit InlineBackgroundPainter(plat::COLORREF colour) { setColor(colour); }
    // A plain box, as one first-line segment.
    void paint(int x, int y, int width, int height, Graphics* g) override;
    void paintInline(const InlineShape& shape, Graphics* g) const;
};

// Outlines the three parts of a box as one shape with a pen of its width and colour.
class InlineBorderPainter : public Border {
  public:
    InlineBorderPainter(int width, plat::COLORREF colour) : Border(colour, width) {}
    void paint(int x, int y, int width, int height, Graphics* g) override;
    void paintInline(const InlineShape& shape, Graphics* g) const;
};

// --- default styles of rich-text runs (each a new pool style, marked inline: 3000 = 1) ---
// White text in the system font.
StyleRef createInlineTextStyle();
// Blue link text with 2-pixel side margins; property 1 is createInlineLinkFocusStyle.
StyleRef createInlineLinkStyle();
// The link's focused look: the same on a grey inline background.
StyleRef createInlineLinkFocusStyle();
