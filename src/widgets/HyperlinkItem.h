// A link: a text wrapped over lines, optionally after a picture (an image link), that
// reports a HyperEvent (its id, href and onclick script) to its event listener when FIRE
// is released on it or its command "确定选择" is chosen.
#pragma once

#include "platform/Dc.h"
#include "ui/Event.h"
#include "ui/Item.h"
#include "util/TextUtils.h"

class HyperlinkItem : public Item, public ItemCommandListener {
  public:
    HyperlinkItem(const plat::WString& text, const plat::WString& href, Style* style);
    // An image link; the picture may be null and arrive later through imageLoaded.
    HyperlinkItem(const plat::WString& text, const plat::WString& href, ImagePtr picture,
                  Style* style);

    void setStyle(Style* style) override;
    void imageLoaded(ImagePtr picture) override;
    void calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;
    int keyReleased(int keyCode, int gameAction) override;
    int handleCommand(Command* command) override;
    unsigned traits() const override { return TRAIT_HYPERLINK; }
    plat::WString dumpText() const override { return text; }

    // ItemCommandListener: commands of the link itself.
    void commandAction(Command* command, Item* item) override;

    void fireEvent();

    plat::WString href;
    plat::WString script;  // onclick of the enclosing "a"
    plat::WString text;
    WStringList lines;  // the text wrapped by the last layout
    plat::FontPtr font;
    plat::COLORREF textColour = 0;
    ImagePtr image;
    int underline = 0;  // non-zero: every line is underlined (style property 20900)

  private:
    void init(const plat::WString& s, const plat::WString& target, ImagePtr picture, Style* style);
};
