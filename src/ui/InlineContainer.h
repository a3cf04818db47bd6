// An EmptyContainer for one line: its visible children stand left to right, bottom
// aligned, without wrapping; LEFT and RIGHT move the focus (no wrap at the ends). The soft
// key strip of a screen, the "nobr" tag and the one-line choice group use it.
#pragma once

#include "ui/EmptyContainer.h"

class InlineContainer : public EmptyContainer {
  public:
    // With the shared default inline style.
    InlineContainer();
    explicit InlineContainer(Style* style);
    // n is not read.
    InlineContainer(const plat::WString& label, int n, Style* style);

    void calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;
    int handleNavigate(int keyCode, int gameAction) override;
    StyleRef focus(Style* /*focusedStyle*/, int direction) override;
    void defocus(Style* restoreStyle) override;
    int getFocusedItemBottom() override { return 0; }

    // Lays a child out when needed; an expanding child loses the expand flag afterwards.
    void layoutChild(Item* child, int firstLineWidth, int lineWidth);

  private:
    int chooseFocusIndex(int direction) const;
};
