// A gauge in the manner of the MIDP gauge: a value between 0 and a maximum drawn as a row
// of segments, with the value as a number before the bar, at its right end or from its
// middle. An interactive bar takes LEFT and RIGHT and stylus taps; a maximum of -1 makes
// an indefinite bar, whose value is a MIDP state (0, 1 idle, 2 running, 3 incremental).
#pragma once

#include "platform/Dc.h"
#include "ui/Item.h"

class ProgressBarItem : public Item {
  public:
    static constexpr int kIndefinite = -1;

    ProgressBarItem(const plat::WString& label, bool interactive, int maxValue, int value,
                    Style* style);

    void setStyle(Style* style) override;
    void calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;
    int keyPressed(int keyCode, int gameAction) override;
    int pointerPressed(int x, int y) override;
    int animate() override;
    plat::WString dumpText() const override { return valueText; }

    void setValue(int v);
    int getValue() const { return value; }

    int value = 0;
    plat::WString valueText;
    int maxValue;
    bool interactive;
    plat::COLORREF barColour = 0xFF0000;
    int segmented = 1;
    int segmentWidth = 6;
    int gapWidth = 3;
    plat::COLORREF gapColour = 0xFFFFFF;
    bool indefinite;
    int step = 0;  // position of an indefinite bar
    bool showValue = true;
    plat::COLORREF textColour = 0;
    plat::FontPtr font;
    int textWidth = 0;     // value text plus the horizontal padding; 0 without text
    int textPosition = 0;  // 0 before the bar, 1 at the right end, 2 from the middle

  private:
    void paintSegments(int x, int y, int barWidth, plat::Dc* dc) const;
    void paintValueText(plat::Dc* dc, plat::Rect r, unsigned format) const;
};
