// A horizontal rule: `thickness` one-pixel lines below each other in the style's colour,
// solid or dashed (style property 20820), as long as the line when the style expands.
#pragma once

#include "ui/Item.h"

class RuleItem : public Item {
  public:
    RuleItem(int width, int thickness, plat::COLORREF colour, Style* style);

    void setStyle(Style* style) override;
    void calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;

    int width;
    int thickness;
    plat::COLORREF colour;
    int penStyle = 0;  // 0 solid, 1 dashed
};
