// A text, wrapped into lines for the available width, in the font and colour of its style:
// the markup's "text" item, every item's label, and the base of the text-entry widgets.
#pragma once

#include "platform/Dc.h"
#include "ui/Item.h"
#include "util/TextUtils.h"

// Set while the user is logged in (the page variable "var-login"); a line that is exactly
// "委" is then drawn in red. User-interface thread only.
extern bool loginFlag;

class StringItem : public Item {
  public:
    StringItem(const plat::WString& label, const plat::WString& text, Style* style);
    StringItem(const plat::WString& label, const plat::WString& text, int appearanceMode,
               Style* style);

    void setStyle(Style* style) override;
    void calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;

    plat::WString getText() const { return text; }
    void setText(const plat::WString& newText) { setText(newText, nullptr); }
    // A non-null style is applied first; an empty text forgets the lines.
    void setText(const plat::WString& newText, Style* newStyle);
    // 0 keeps the text on one line however narrow the item is.
    void setWrap(bool flag) { wrap = flag; }

    // Width of a text in a font (null: the system font).
    static int stringWidth(plat::WStringView s, const plat::FontPtr& f);
    // Size of an empty text in the item's font: its height is the line height.
    plat::Size lineSize() const;
    // The item's font, or the system font when the style gave none.
    plat::FontPtr effectiveFont() const;

    plat::WString text;
    WStringList lines;  // the text broken into lines by the last calcContentSize
    plat::COLORREF textColor = 0;
    plat::FontPtr font;   // null: the system font
    int lineSpacing = 0;  // style property 20086, the indent handed to wrapText
    bool wrap = true;
};
