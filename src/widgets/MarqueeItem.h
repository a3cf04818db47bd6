// A line of text that scrolls from right to left in the band its screen reserves above the
// soft keys: 10 pixels every 5 ticks of the screen's ticker, copies 30 pixels apart. It
// stands still while a menu or keypad is open over its screen. Its text comes from
// marqueeTexts() under its id when shown, else it is the text it was made with.
#pragma once

#include "platform/Dc.h"
#include "ui/WidgetInterfaces.h"

class MarqueeItem : public MarqueeBand {
  public:
    static constexpr int kStep = 10;
    static constexpr int kGap = 30;
    static constexpr int kTicksPerStep = 5;

    MarqueeItem(const plat::WString& defaultText, const plat::WString& marqueeId, Style* style);
    // Leaves its screen's ticker, in case its holder deletes it while it is shown.
    ~MarqueeItem() override;

    void setStyle(Style* style) override;
    void calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;
    int tick() override;
    void showNotify() override;
    void hideNotify() override;
    plat::WString dumpText() const override { return text; }

    void setBand(int x, int y, int left, int right) override;
    void paintBand(Graphics* g) override;

    plat::COLORREF colour = 0xFFFFFF;
    plat::WString marqueeId;
    int scrollPos = 0;  // x of the first copy, 0 or negative
    int bandX = -1, bandY = -1, bandLeft = -1, bandRight = -1;
    plat::WString text;
    plat::WString defaultText;
    int tickCount = 0;
    int ticksPerStep = kTicksPerStep;

  private:
    plat::FontPtr textFont() const;
    bool bandSet() const { return bandX != -1 && bandY != -1 && bandRight != -1; }
};
