// One option of a choice group: an IconItem with a 12-pixel radio mark (exclusive groups)
// or check box (multiple groups) in front of its text; implicit options have no mark.
#pragma once

#include "ui/IconItem.h"

class ChoiceItem : public IconItem {
  public:
    ChoiceItem(const plat::WString& text, ImagePtr image, int choiceType, Style* style);

    // Also the mark colours: property 5010 the radio disc, 5011 its dot.
    void setStyle(Style* style) override;
    void calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;

    bool isSelected() const { return selected; }
    void setSelected(bool flag) { selected = flag; }
    bool dumpSelected() const override { return selected; }
    void setFont(plat::FontPtr f) { optionFont = std::move(f); }
    const plat::FontPtr& getOptionFont() const { return optionFont; }

    bool hasMark;
    bool selected = false;
    plat::FontPtr optionFont;  // set through Choice::setFont
    bool isCheckBox;
    int markWidth = 0;
    int markTopPad = 0;
    int choiceType;
    plat::COLORREF boxColour = 0x00A39C99;
    plat::COLORREF radioFillColour = 0x00FFFFFF;
    plat::COLORREF radioDotColour = 0x00231E97;

  private:
    void paintCheckBox(plat::Dc* dc, int x, int top) const;
    void paintRadio(plat::Dc* dc, int x, int top) const;
};
