// The controls of the layer's dialogs: static text, a list box and push buttons, child
// windows of a Dialog drawn by us. The dialog moves the keyboard focus between the
// controls that take it; the stylus reaches them directly.
#pragma once

#include <string>
#include <vector>

#include "platform/Window.h"

namespace plat {

// Notification codes of WM_COMMAND from a control; DLGN_FOCUS asks the dialog for the focus.
enum : unsigned { BN_CLICKED = 0, LBN_SELCHANGE = 1, DLGN_FOCUS = 0x100 };

class DialogControl : public Window {
  public:
    virtual bool takesFocus() const { return false; }
    bool isEnabled() const { return enabled_; }
    void enable(bool on);
    // Shown with the focus mark (set by the dialog).
    void setFocusMark(bool on);
    bool hasFocusMark() const { return focusMark_; }
    // Up/down while focused; true when taken.
    virtual bool onNavigate(int step) { return step == 0; }
    // The control's line of the screen dump (without indentation).
    virtual std::string describe() const = 0;

  protected:
    // WM_COMMAND (id, code) to the parent dialog.
    void notifyParent(unsigned code);

  private:
    bool enabled_ = true;
    bool focusMark_ = false;
};

// Wrapped text, class "STATIC" (the stylus passes through it).
class StaticText : public DialogControl {
  public:
    void setText(WStringView text) { setTitle(text), invalidate(); }
    // Height of the text wrapped to `width`.
    static int heightFor(WStringView text, int width);
    std::string describe() const override;

  protected:
    void onPaint(WindowDc& dc) override;
};

// A list of single lines with one selected (or none, -1); scrolls to keep the selection in
// view. A changed selection sends LBN_SELCHANGE.
class ListBox : public DialogControl {
  public:
    bool takesFocus() const override { return isEnabled(); }
    void setLines(std::vector<WString> lines);
    const std::vector<WString>& lines() const { return lines_; }
    int count() const { return int(lines_.size()); }
    int selection() const { return selection_; }
    void setSelection(int index);  // -1 or outside the lines: none
    bool onNavigate(int step) override;
    int lineHeight() const;
    std::string describe() const override;

  protected:
    void onPaint(WindowDc& dc) override;
    void onStylusDown(int x, int y) override;

  private:
    void scrollToSelection();
    std::vector<WString> lines_;
    int selection_ = -1;
    int top_ = 0;
};

// A push button: a tap (press and release on it) or the action key while it has the focus
// sends BN_CLICKED; a disabled button does nothing.
class PushButton : public DialogControl {
  public:
    bool takesFocus() const override { return isEnabled(); }
    void setText(WStringView text) { setTitle(text), invalidate(); }
    void click();
    std::string describe() const override;

  protected:
    void onPaint(WindowDc& dc) override;
    void onStylusDown(int x, int y) override;
    void onStylusUp(int x, int y) override;

  private:
    bool pressed_ = false;
};

// Describes text for the dump: quoted UTF-8, with backslash, quote and line breaks escaped.
std::string quoteForDump(WStringView text);

}  // namespace plat
