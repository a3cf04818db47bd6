// TextField display: size and wrapped lines, the caret (placing, moving, blinking),
// painting, focus with the soft input panel or the on-screen keypad, and taps.
#include <algorithm>

#include "platform/ShellServices.h"
#include "platform/Time.h"
#include "platform/Window.h"
#include "ui/AnimationTicker.h"
#include "ui/Container.h"
#include "ui/Display.h"
#include "ui/Graphics.h"
#include "ui/Screen.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"
#include "widgets/TextField.h"

namespace {

bool isSeparator(char16_t c) {
    return c == u'\n' || c == u'\r' || c == u'\t' || c == u' ';
}

}  // namespace

// The width passed in is ignored: the result is the width of "hg" times labelLength, so 14 pixels
// and a labelLength of 4 give 56. repaintCaret uses the same figure to find the box beside a
// label.
int TextField::adjustLabelWidth(int) {
    return effectiveFont()->textExtent(u"hg").cx * labelLength;
}

void TextField::setStyle(Style* s) {
    StringItem::setStyle(s);
    if (!font) font = plat::defaultFont();
    if (!s) return;
    // A colour named by the style wins. textColor is taken only while caretColour is still unset,
    // so a colour from an earlier style survives a style that names none.
    if (const ColorValue* c = s->getColorProperty(StylePropertyId::TextFieldColor))
        caretColour = c->getValue();
    else if (caretColour == plat::CLR_INVALID)
        caretColour = textColor;
    if (auto blink = s->getIntProperty(StylePropertyId::CaretBlink)) {
        caretBlink = *blink != 0;
        // animate stops toggling caretVisible once blinking is off, so a caret caught in its
        // hidden phase would stay hidden without this.
        if (!caretBlink) caretVisible = true;
    }
}

// Every character of the text in exactly one line: a wrapped line keeps the blanks or line
// break that ended it.
void TextField::rebuildLines() {
    editLines.clear();
    std::vector<size_t> starts;
    size_t pos = 0;
    for (const plat::WString& line : lines) {
        // The search goes on from the end of the previous line, so repeated words match in order.
        // An empty line, or one not found, starts where the previous one ended. "ab cd" wrapped as
        // "ab" and "cd" gives the starts 0 and 3, hence the lines "ab " and "cd".
        size_t at = line.empty() ? plat::WString::npos : text.find(line, pos);
        if (at == plat::WString::npos) at = pos;
        starts.push_back(at);
        pos = at + line.size();
    }
    if (!starts.empty()) starts[0] = 0;
    for (size_t i = 0; i < starts.size(); ++i) {
        const size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        editLines.push_back(text.substr(starts[i], end - starts[i]));
    }
}

// Sets the column, the copy of the current line and the caret's x offset; the callers must keep
// caret, lineIndex and caretY in step with it. A line out of range changes nothing, and a column
// out of range is clamped.
void TextField::setCaretInLine(int line, int col) {
    if (line < 0 || line >= int(editLines.size())) return;
    currentLine = editLines[size_t(line)];
    column = std::clamp(col, 0, int(currentLine.size()));
    plat::WStringView shown(currentLine);
    // At the end of a line the closing line break is left out of the measurement, so that it
    // cannot push the caret to the right.
    if (column == int(shown.size()) && !shown.empty() && shown.back() == u'\n')
        shown.remove_suffix(1);
    const plat::FontPtr f = effectiveFont();
    caretX = f->textExtent(shown.substr(0, std::min<size_t>(size_t(column), shown.size()))).cx;
    if (isLayoutCenter || isLayoutRight) lineWidth = f->textExtent(currentLine).cx;
}

void TextField::calcContentSize(int firstLineWidth, int available) {
    firstLineWidth = std::min(firstLineWidth, maxWidth);
    available = std::min(available, maxWidth);
    StringItem::calcContentSize(firstLineWidth, available);
    if (widthMode == 1)
        contentWidth = uiScaled(138);
    else if (widthMode == 2)
        contentWidth = minWidth;
    else
        contentWidth = std::clamp(std::min(contentWidth, available), minWidth, maxWidth);
    const int lineHeight = lineSize().cy;
    contentHeight = std::max(contentHeight, minHeight > 0 ? minHeight : lineHeight);
    lineStep = lineHeight + paddingVertical;
    if (text.empty() || lines.empty()) {
        caret = column = lineIndex = caretX = caretY = 0;
        currentLine.clear();
        editLines.clear();
    } else {
        rebuildLines();
        int start = 0, found = -1;
        for (int i = 0; i < int(editLines.size()); ++i) {
            const int end = start + int(editLines[size_t(i)].size());
            const bool last = i + 1 == int(editLines.size());
            if (end > caret || (last && end == caret)) {
                found = i;
                break;
            }
            start = end;
        }
        if (found == -1) {
            found = 0;
            start = 0;
        }
        lineIndex = found;
        setCaretInLine(found, caret - start);
        caretY = lineStep * lineIndex;
    }
    internalX = 0;
    internalY = caretY;
    internalWidth = contentWidth;
    internalHeight = lineStep;
    if (isFocused)
        if (auto* c = dynamic_cast<Container*>(parent)) c->scrollToItem(0, this);
}

// Without a valid layout only caret is stored, and calcContentSize finds its line later. With one,
// a caret on a line boundary lands at the end of the earlier line, since the first line whose end
// reaches it is taken.
void TextField::setCaretPosition(int position) {
    caret = std::clamp(position, 0, int(getText().size()));
    if (!isLayoutValid || editLines.empty()) return;
    int start = 0;
    for (int i = 0; i < int(editLines.size()); ++i) {
        const int end = start + int(editLines[size_t(i)].size());
        if (end >= caret || i + 1 == int(editLines.size())) {
            lineIndex = i;
            setCaretInLine(i, caret - start);
            caretY = internalY = lineStep * i;
            return;
        }
        start = end;
    }
}

int TextField::getCaretLineMiddle() const {
    return getAbsoluteY() + contentY + caretY + lineSize().cy / 2;
}

// --- caret movement ---

int TextField::moveCaretVertically(bool down) {
    const int target = lineIndex + (down ? 1 : -1);
    if (target < 0 || target >= int(editLines.size())) return 0;
    int start = 0;
    for (int i = 0; i < target; ++i) start += int(editLines[size_t(i)].size());
    const plat::WString& line = editLines[size_t(target)];
    const bool lastLine = target + 1 == int(editLines.size());
    // The blank or break that ends a line is not counted, except on the last line, so the caret
    // stops before it. With "abcd ", "xy " and "end", going down from column 4 gives room 2,
    // column 2 and caret 5 + 2 = 7. The next move starts from this shorter column.
    const int room = int(line.size()) - (!lastLine && !line.empty() && isSeparator(line.back()));
    const int col = std::min(column, room);
    caret = start + col;
    lineIndex = target;
    setCaretInLine(target, col);
    caretY = internalY = lineStep * lineIndex;
    internalX = 0;
    return 1;
}

int TextField::moveCaretLeft() {
    if (column > 0) {
        --caret;
        setCaretInLine(lineIndex, column - 1);
        return 1;
    }
    if (lineIndex == 0) return 0;
    const plat::WString& previous = editLines[size_t(lineIndex - 1)];
    --lineIndex;
    int col = int(previous.size());
    // A line break takes up an index, so the caret must step back over it: from the start of "cd"
    // after "ab\n", caret 3 becomes 2. At a wrapped line the index stays and only the place on
    // screen changes, as both places stand for the same index.
    if (!previous.empty() && previous.back() == u'\n') {
        --caret;
        --col;
    }
    setCaretInLine(lineIndex, col);
    caretY = internalY = lineStep * lineIndex;
    return 1;
}

int TextField::moveCaretRight(bool justCommitted) {
    // Committing the multi-tap character has already moved the caret past it, so the key press is
    // used up.
    if (justCommitted) return 1;
    const bool onBreak = column < int(currentLine.size()) && currentLine[size_t(column)] == u'\n';
    if (column < int(currentLine.size()) && !onBreak) {
        ++caret;
        setCaretInLine(lineIndex, column + 1);
        return 1;
    }
    if (lineIndex + 1 >= int(editLines.size())) return 0;
    if (onBreak) ++caret;
    ++lineIndex;
    setCaretInLine(lineIndex, 0);
    caretY = internalY = lineStep * lineIndex;
    return 1;
}

int TextField::moveCaret(int key, int gameAction) {
    if (editLines.empty()) return 0;
    // Read before commitPending clears pendingChar, because moveCaretRight has to know about the
    // commit.
    const bool hadPending = pendingChar != kNoChar;
    commitPending();
    int moved = 0;
    if (gameAction == FIRE && key != KEY_NUM5) {
        if (defaultCommand && itemCommandListener)
            itemCommandListener->commandAction(defaultCommand, this);
        moved = 1;
    } else if (gameAction == UP && key != KEY_NUM2) {
        moved = moveCaretVertically(false);
    } else if (gameAction == DOWN && key != KEY_NUM8) {
        moved = moveCaretVertically(true);
    } else if (gameAction == LEFT && key != KEY_NUM4) {
        moved = moveCaretLeft();
    } else if (gameAction == RIGHT && key != KEY_NUM6) {
        moved = moveCaretRight(hadPending);
    }
    updateEditCommands();
    return moved;
}

// --- painting ---

void TextField::paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) {
    editTop = y;
    StringItem::paintContent(x, y, leftBorder, rightBorder, g);
    if (!isFocused || uneditable || !caretVisible || pendingChar != kNoChar) return;
    int cx = x + caretX;
    // caretX counts from the start of the line, so the offset of the line itself is added for
    // centred and right-aligned text. With x and leftBorder 10, rightBorder 110, lineWidth 40 and
    // caretX 15, centred text gives 25 + 30 = 55 and right-aligned text 110 + 15 - 40 = 85.
    if (isLayoutCenter)
        cx += (rightBorder - lineWidth - leftBorder) / 2;
    else if (isLayoutRight)
        cx = rightBorder + caretX - lineWidth;
    const int top = y + caretY, h = lineSize().cy, s = uiScaled(1);
    const plat::COLORREF c = caretColour == plat::CLR_INVALID ? textColor : caretColour;
    plat::Dc* dc = g->getDC();
    dc->fillRect(plat::Rect{cx - s, top + s, cx, top + h - s}, c);
    for (int sx : {cx - 2 * s, cx}) {
        dc->fillRect(plat::Rect{sx, top, sx + s, top + s}, c);
        dc->fillRect(plat::Rect{sx, top + h - s, sx + s, top + h}, c);
    }
}

bool TextField::animate(uint32_t now) {
    if (!isFocused) return false;
    bool changed = false;
    // The multi-tap character is committed once kCommitDelayMs have passed since the last key, but
    // not while a key is held down. The unsigned difference stays right when the tick count wraps
    // to 0.
    if (pendingChar != kNoChar && !keyDown && now - lastKeyTime >= kCommitDelayMs) {
        commitPending();
        changed = true;
    }
    if (caretBlink && !uneditable && now - lastBlink > kBlinkMs) {
        caretVisible = !caretVisible;
        lastBlink = now;
        changed = true;
    }
    return changed;
}

int TextField::tick() {
    if (animate(plat::tickCount())) repaintCaret();
    return 0;
}

// The screen within the field's box (the keypad over it included) when the box lies in the
// content area, else the whole screen.
void TextField::repaintCaret() {
    Screen* s = getScreen();
    Display* d = theDisplay();
    if (!s || !s->isShown() || !d || !isLayoutValid) {
        if (s) s->repaint();
        return;
    }
    const int bx = lastPaintX + marginLeft + (labelBeside ? adjustLabelWidth(0) : 0);
    const int by = lastPaintY + marginTop + (labelBeside || !labelItem ? 0 : labelItem->itemHeight);
    const plat::Rect box{bx, by, bx + backgroundWidth, by + backgroundHeight};
    if (box.top >= s->contentY && box.bottom <= s->contentY + s->visibleHeight)
        d->repaintRect(box);
    else
        s->repaint();
}

// --- focus and the input panel ---

void TextField::openInputPanel() {
    Screen* s = getScreen();
    if (sipMode) {
        if (plat::Window* button = plat::findWindow(u"MS_SIPBUTTON", std::nullopt)) {
            button->show(plat::SW_SHOW);
            button->show(plat::SW_SHOWNORMAL);
        }
        const plat::SipInfo info = plat::sipGetInfo();
        savedSipRect = info.inputRect;
        const int T = s ? s->titleBarHeight : uiMetrics().titleBarHeight;
        const int h = info.inputRect.height();
        plat::Rect r = info.inputRect;
        // A caret line in the lower half of the screen sends the panel to the top, under the title
        // bar; otherwise the panel ends at the bottom of the visible content. With a screen height
        // of 320, a title bar of 26 and a panel height of 80, a middle of 200 puts the panel at 26
        // to 106.
        if (getCaretLineMiddle() > uiMetrics().screenHeight / 2) {
            r = plat::Rect{0, T, uiMetrics().screenWidth, T + h};
        } else if (s) {
            r.bottom = T + s->visibleHeight;
            r.top = r.bottom - h;
        }
        plat::sipSetDefaultRect(r);
        plat::sipSetCurrentIm(plat::sipCurrentIm());
        plat::sipShowIm(true);
    } else if (widthMode != 2 && commandsEnabled && s) {
        s->keypads.showKeypad(true, this, inputMode == MODE_DIGITS ? 1 : 15);
    }
}

void TextField::closeInputPanel() {
    if (sipMode) {
        plat::SipInfo info = plat::sipGetInfo();
        // A panel that is already off is left alone. One that is on is switched off first, and
        // then the rectangle saved by openInputPanel is put back.
        if (info.flags & plat::SIPF_ON) {
            info.flags &= ~plat::SIPF_ON;
            plat::sipSetInfo(info);
            if (!savedSipRect.isEmpty()) plat::sipSetDefaultRect(savedSipRect);
            if (plat::Window* button = plat::findWindow(u"MS_SIPBUTTON", std::nullopt))
                button->show(plat::SW_HIDE);
        }
    } else if (widthMode != 2 && commandsEnabled) {
        if (Screen* s = getScreen()) s->keypads.showKeypad(false, this, -1);
    }
}

StyleRef TextField::focus(Style* focused, int direction) {
    focusValue = getText();
    // The caret goes to the end before openInputPanel runs, which reads the caret's line to choose
    // the place of the panel.
    setCaretPosition(int(getText().size()));
    StyleRef previous = Item::focus(focused, direction);
    updateEditCommands();
    openInputPanel();
    caretVisible = true;
    lastBlink = plat::tickCount();
    // ticking keeps focus and showNotify from adding the field to the ticker twice; defocus and
    // hideNotify clear it.
    if (Screen* s = getScreen(); s && s->getTicker() && !ticking) {
        s->getTicker()->add(this);
        s->getTicker()->start();
        ticking = true;
    }
    if (!onFocusScript.empty()) fireScriptEvent(onFocusScript);
    return previous;
}

void TextField::defocus(Style* restoreStyle) {
    Item::defocus(restoreStyle);
    // The ticker, which would commit a pending character after the delay, is about to lose this
    // field, so the commit happens here.
    commitPending();
    notifyStateChanged();
    closeInputPanel();
    if (Screen* s = getScreen(); s && s->getTicker()) s->getTicker()->remove(this);
    ticking = false;
    if (!onLoseFocusScript.empty()) fireScriptEvent(onLoseFocusScript);
}

void TextField::showNotify() {
    StringItem::showNotify();
    if (!isFocused) return;
    updateEditCommands();
    if (Screen* s = getScreen(); s && s->getTicker() && !ticking) {
        s->getTicker()->add(this);
        ticking = true;
    }
}

void TextField::hideNotify() {
    StringItem::hideNotify();
    commitPending();
    if (Screen* s = getScreen(); s && s->getTicker()) s->getTicker()->remove(this);
    ticking = false;
}

int TextField::pointerPressed(int x, int y) {
    if (!isInItemArea(x, y)) return Item::pointerPressed(x, y);
    if (sipMode) {
        if (plat::Window* button = plat::findWindow(u"MS_SIPBUTTON", std::nullopt)) {
            button->show(plat::SW_SHOW);
            plat::sipPreference(button, plat::SIP_UP);
        }
    } else if (widthMode != 2 && commandsEnabled) {
        if (Screen* s = getScreen())
            s->keypads.showKeypad(true, this, inputMode == MODE_DIGITS ? 1 : 15);
    }
    return 1;
}
