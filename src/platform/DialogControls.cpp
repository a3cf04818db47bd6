/*
 * Paints the dialog controls and turns stylus and key steps into WM_COMMAND messages to the
 * parent. Setters store the new state and call invalidate(), and onPaint then draws the whole
 * control again from its fields. The stylus and key handlers of the list go through setSelection
 * as program calls do, so the parent is told of a new selection whichever way it came.
 */
#include "platform/DialogControls.h"

#include <algorithm>

#include "platform/BoxPainter.h"
#include "platform/Dc.h"
#include "platform/ScreenSurface.h"
#include "platform/TextLayout.h"
#include "platform/WindowDc.h"

namespace plat {

namespace {

using namespace boxlook;

constexpr COLORREF kDisabledText = RGB(150, 150, 150);

// An outline of r in that colour, kept inside it.
void frame(Dc& dc, const Rect& r, int width, COLORREF colour) {
    // The previous pen and brush are put back at the end, so the caller's later drawing in dc is
    // unaffected.
    Pen oldPen = dc.selectPen(Pen{PenStyle::Solid, width, colour});
    Brush oldBrush = dc.selectBrush(Brush{true, 0});
    frameInside(dc, r, width);
    dc.selectPen(oldPen);
    dc.selectBrush(oldBrush);
}

void prepareText(Dc& dc, COLORREF colour) {
    dc.selectFont(defaultFont());
    dc.setBkMode(TRANSPARENT);
    dc.setTextColor(colour);
}

}  // namespace

std::string quoteForDump(WStringView text) {
    std::string out = "\"";
    // Escaping byte by byte works after the UTF-8 conversion, since the bytes of multi-byte
    // characters are 0x80 or above and cannot equal these ASCII characters.
    for (char c : toUtf8(text)) {
        if (c == '\\' || c == '"')
            out += '\\', out += c;
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out + '"';
}

void DialogControl::enable(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    invalidate();
}

void DialogControl::setFocusMark(bool on) {
    if (focusMark_ == on) return;
    focusMark_ = on;
    invalidate();
}

void DialogControl::notifyParent(unsigned code) {
    if (Window* p = parent()) p->sendMessage(WM_COMMAND, MAKEWPARAM(unsigned(id()), code), 0);
}

// --- StaticText ---

int StaticText::heightFor(WStringView text, int width) {
    FontPtr font = defaultFont();
    const int lines = int(layoutText(*font, text, DT_WORDBREAK | DT_NOPREFIX, width).size());
    // A text that lays out to no lines still gets the height of one.
    return std::max(1, lines) * font->metrics().height;
}

std::string StaticText::describe() const {
    return "Static id=" + std::to_string(id()) + " " + quoteForDump(title());
}

void StaticText::onPaint(WindowDc& dc) {
    Rect r = dc.toScreen(clientRect());
    dc.dc().fillRect(r, kFace);
    prepareText(dc.dc(), isEnabled() ? kText : kDisabledText);
    dc.dc().drawText(title(), r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

// --- ListBox ---

int ListBox::lineHeight() const {
    return defaultFont()->metrics().height + 4 * screenScale();
}

void ListBox::setLines(std::vector<WString> lines) {
    lines_ = std::move(lines);
    // The selection keeps its index, not its text, and is dropped without LBN_SELCHANGE when the
    // new list is too short.
    if (selection_ >= count()) selection_ = -1;
    top_ = std::clamp(top_, 0, std::max(0, count() - 1));
    scrollToSelection();
    invalidate();
}

void ListBox::setSelection(int index) {
    if (index < 0 || index >= count()) index = -1;
    if (index == selection_) return;
    selection_ = index;
    scrollToSelection();
    invalidate();
    // Sent last, so a handler reading selection() gets the new index.
    notifyParent(LBN_SELCHANGE);
}

bool ListBox::onNavigate(int step) {
    if (lines_.empty()) return false;
    // With nothing selected, a step in either direction lands on the first line.
    const int next = selection_ < 0 ? 0 : selection_ + step;
    if (next < 0 || next >= count()) return false;  // the edge: the focus moves on
    setSelection(next);
    return true;
}

void ListBox::scrollToSelection() {
    const int visible = std::max(1, (clientRect().height() - 2 * screenScale()) / lineHeight());
    if (selection_ < 0) return;
    if (selection_ < top_) top_ = selection_;
    if (selection_ >= top_ + visible) top_ = selection_ - visible + 1;
}

std::string ListBox::describe() const {
    std::string s = "ListBox id=" + std::to_string(id()) + " sel=" + std::to_string(selection_);
    for (size_t i = 0; i < lines_.size(); ++i) s += "\n  " + quoteForDump(lines_[i]);
    return s;
}

void ListBox::onPaint(WindowDc& dc) {
    const int k = screenScale(), lh = lineHeight();
    Rect r = dc.toScreen(clientRect());
    Dc& d = dc.dc();
    d.fillRect(r, kFace);
    prepareText(d, kText);
    Rect inner{r.left + k, r.top + k, r.right - k, r.bottom - k};
    d.setClipRect(inner.intersect(d.clipBox()));
    for (int i = top_; i < count(); ++i) {
        Rect line{inner.left, inner.top + (i - top_) * lh, inner.right,
                  inner.top + (i - top_ + 1) * lh};
        if (line.top >= inner.bottom) break;
        const bool selected = i == selection_;
        if (selected) d.fillRect(line, kHighlight);
        d.setTextColor(selected ? kHighlightText : isEnabled() ? kText : kDisabledText);
        line.left += 3 * k;
        d.drawText(lines_[size_t(i)], line, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The border lies outside inner, so the clip must go before frame draws it.
    d.resetClip();
    frame(d, r, hasFocusMark() ? 2 * k : k, hasFocusMark() ? kHighlight : kFrame);
}

void ListBox::onStylusDown(int, int y) {
    if (!isEnabled()) return;
    // Skips the top border: with scale 1, line height 20 and top_ 3, a tap at y 45 gives 3 + 44 /
    // 20 = 5.
    const int line = top_ + (y - screenScale()) / lineHeight();
    if (line >= 0 && line < count()) setSelection(line);
    notifyParent(DLGN_FOCUS);
}

// --- PushButton ---

void PushButton::click() {
    if (isEnabled()) notifyParent(BN_CLICKED);
}

std::string PushButton::describe() const {
    std::string s = "Button id=" + std::to_string(id()) + " " + quoteForDump(title());
    if (!isEnabled()) s += " disabled";
    return s;
}

void PushButton::onPaint(WindowDc& dc) {
    const int k = screenScale();
    Rect r = dc.toScreen(clientRect());
    Dc& d = dc.dc();
    const bool focus = hasFocusMark() && isEnabled();
    d.fillRect(r, pressed_ ? kButtonPressed : focus ? kHighlight : kButton);
    frame(d, r, k, kFrame);
    prepareText(d, pressed_ || focus ? kHighlightText : isEnabled() ? kText : kDisabledText);
    d.drawText(title(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void PushButton::onStylusDown(int, int) {
    if (!isEnabled()) return;
    notifyParent(DLGN_FOCUS);
    pressed_ = true;
    invalidate();
}

void PushButton::onStylusUp(int x, int y) {
    // pressed_ is cleared before click, because the parent's handler runs inside it; a release
    // outside the button only ends the press.
    const bool was = pressed_;
    pressed_ = false;
    invalidate();
    if (was && clientRect().contains(x, y)) click();
}

}  // namespace plat
