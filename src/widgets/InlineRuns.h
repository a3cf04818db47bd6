// The leaves of rich text: a wrapping text run, a link run (a text run that takes the focus
// and raises a HyperEvent), a line break and a fixed spacer.
#pragma once

#include "platform/Dc.h"
#include "util/TextUtils.h"
#include "widgets/InlineItem.h"

// What text and link runs share: the text wrapped into lines from the room left on the
// starting line, and painted line by line.
class InlineTextRun : public InlineItem {
  public:
    InlineTextRun(int kind, const plat::WString& text, Style* style);

    void setStyle(Style* style) override;
    int calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x1, int y1, int x2, int y2, Graphics* g) override;

    plat::WString text;
    WStringList lines;  // of the last layout
    plat::COLORREF colour = 0;
    plat::FontPtr font;
    int wrapOption = 0;
    bool wrap = true;
    bool underline = false;

  protected:
    // Links measure with the default font when they have none.
    virtual void chooseFont() = 0;
    // The text a run measures for its line height.
    virtual plat::WStringView lineSample() const = 0;

  private:
    int lineHeight() const;
};

class inLineStringItem : public InlineTextRun {
  public:
    inLineStringItem(const plat::WString& text, Style* style);
    // Text runs take no notice of being shown or hidden.
    void showNotify() override {}
    void hideNotify() override {}
    plat::WString dumpText() const override { return text; }

  protected:
    void chooseFont() override;
    plat::WStringView lineSample() const override { return u""; }
};

// An underlinable link run; FIRE (or a tap) raises HyperEvent(name, href, action) to its
// listener, as does the command "确定".
class InlineHypelinkItem : public InlineTextRun {
  public:
    InlineHypelinkItem(const plat::WString& text, const plat::WString& href, Style* style);

    void setStyle(Style* style) override;
    int keyReleased(int keyCode, int gameAction) override;
    int commandAction(Command* command) override;
    // "[text]", with a "*" after it while focused.
    plat::WString dumpText() const override { return u"[" + text + (focused ? u"]*" : u"]"); }

    plat::WString href;
    plat::WString action;

  protected:
    void chooseFont() override;
    plat::WStringView lineSample() const override { return u" "; }

  private:
    void fire();
};

// Ends the current line: it takes the rest of the line and the next box starts on the next.
class InlineLineBreak : public InlineItem {
  public:
    InlineLineBreak() : InlineItem(0, nullptr) {}
    int calcContentSize(int firstLineWidth, int lineWidth) override;
    plat::WString dumpText() const override { return u"\n"; }
};

// An empty box of a fixed size, cut to the room left on its line; it never wraps.
class InlineSpacer : public InlineItem {
  public:
    InlineSpacer(int width, int height)
        : InlineItem(0, nullptr), spacerWidth(width), spacerHeight(height) {}
    int calcContentSize(int firstLineWidth, int lineWidth) override;
    plat::WString dumpText() const override { return u" "; }

    int spacerWidth, spacerHeight;
};
