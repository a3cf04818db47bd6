// FilteredChoiceGroup: size, painting (the shown text, the spinner or drop-down arrows and
// the open drop-down), keys and the stylus.
#include <algorithm>

#include "ui/Border.h"
#include "ui/Container.h"
#include "ui/Display.h"
#include "ui/Form.h"
#include "ui/Graphics.h"
#include "ui/Screen.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"
#include "widgets/Choice.h"
#include "widgets/ChoiceGroup.h"
#include "widgets/FilteredChoiceGroup.h"
#include "widgets/ScrollPane.h"

namespace {

// Lays out and paints the box and turns keys and stylus taps into selection changes. Layout keeps
// a strip free for the arrows, and painting also records screenBarWidth and dropDownOffsetY; the
// stylus methods read these, so a point is judged by the last painting. A list opens, and a
// drop-down choice is accepted, on release, while the spinner steps on key press and on stylus
// release. A drop-down is closed by clearing isOpen alone, and its pane stays for the next
// opening.
constexpr plat::COLORREF kArrowColour = 0xFFFFFF;

// For odd lengths the column is centred: length 9 around row 50 runs from 46 to 55.
void column(plat::Dc* dc, int x, int centreY, int length, plat::COLORREF c) {
    dc->fillRect(plat::Rect{x, centreY - length / 2, x + 1, centreY - length / 2 + length}, c);
}

}  // namespace

// Layout, painting and stylus hits all rely on this width, so a change here moves them together.
int FilteredChoiceGroup::arrowArea() const {
    return choiceType == Choice::MULTIPLE ? 0 : uiScaled(kArrowAreaWidth);
}

void FilteredChoiceGroup::setStyle(Style* s) {
    StringItem::setStyle(s);
    if (!s) return;
    if (listForm)
        if (Style* screenStyle = s->getStyleProperty(StylePropertyId::PopupListScreenStyle))
            listForm->applyStyle(screenStyle);
    // A style without the property leaves the earlier border in place; openDropDown reads border
    // and background when it builds the pane.
    if (auto* b = s->get<std::shared_ptr<Border>>(StylePropertyId::ComboBorder))
        dropDownBorder = *b;
    if (auto* b = s->get<std::shared_ptr<Background>>(StylePropertyId::ComboBackground))
        dropDownBackground = *b;
}

void FilteredChoiceGroup::calcContentSize(int firstLineWidth, int lineWidth) {
    const int a = arrowArea();
    // Text is laid out short of the arrow strip: with a = 13, a 100-pixel line leaves 87 for text,
    // and a resulting width of 60 becomes 73.
    StringItem::calcContentSize(firstLineWidth - a, lineWidth - a);
    contentWidth += a;
}

// Two spinner arrows, or the drop-down's one: columns of 1 pixel, 9 pixels for the longest.
void FilteredChoiceGroup::paintArrows(plat::Dc* dc, int x, int y) {
    const int s = uiScaled(1);
    if (choiceType == Choice::EXCLUSIVE) {
        Screen* owner = getScreen();
        Container* c = owner ? owner->getContent() : nullptr;
        // When the content is taller than the visible height, the arrows move left by half this
        // width, and pointerReleased applies the same shift.
        screenBarWidth = c && c->itemHeight > owner->visibleHeight ? uiScaled(10) : 0;
        const int edge = x - contentX + itemWidth;
        const int centre = y + contentHeight / 2;
        const int left = edge - uiScaled(12) - screenBarWidth / 2,
                  right = edge - uiScaled(5) - screenBarWidth / 2;
        // At s = 1 the left arrow's columns grow 1, 3, 5, 7, 9 and the right one's shrink from 9
        // to 1; at s = 2 each length is doubled and drawn twice.
        for (int i = 0; i < 5 * s; ++i) {
            column(dc, left + i, centre, (2 * (i / s) + 1) * s, kArrowColour);
            column(dc, right + i, centre, (9 - 2 * (i / s)) * s, kArrowColour);
        }
    } else if (choiceType == Choice::IMPLICIT) {
        const int band = x + contentWidth - arrowArea();
        const int cx = band + arrowArea() / 2;
        const int top = contentHeight > 5 * s ? y + (contentHeight - 5 * s) / 2 : y;
        for (int r = 0; r < 5; ++r)
            dc->fillRect(
                plat::Rect{cx - (4 - r) * s, top + r * s, cx + (5 - r) * s, top + (r + 1) * s},
                textColor);
    }
}

void FilteredChoiceGroup::paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) {
    plat::Dc* dc = g->getDC();
    plat::FontPtr f = effectiveFont();
    plat::FontPtr oldFont = dc->selectFont(f);
    const int oldMode = dc->setBkMode(plat::TRANSPARENT);
    const plat::COLORREF oldColour = dc->setTextColor(textColor);
    const int lineHeight = lineSize().cy;
    int lineY = y;
    for (const plat::WString& line : lines) {
        plat::Rect r{x, lineY, x + f->textExtent(line).cx, lineY + lineHeight};
        dc->drawText(line, r, plat::DT_SINGLELINE | plat::DT_NOPREFIX);
        lineY += lineHeight + paddingVertical;
    }
    // The old colour, mode and font go back because the caller's device context is used for more
    // than this text.
    dc->setTextColor(oldColour);
    dc->setBkMode(oldMode);
    dc->selectFont(oldFont);
    paintArrows(dc, x, y);
    // After the loop lineY is one paddingVertical beyond the last line, hence the subtraction.
    if (choiceType == Choice::IMPLICIT && isOpen && dropDown)
        paintDropDown(x, y, lineY - paddingVertical, leftBorder, rightBorder, g);
}

// Below the text lines, or above the box when it would pass the bottom of the content area.
void FilteredChoiceGroup::paintDropDown(int x, int y, int below, int leftBorder, int rightBorder,
                                        Graphics* g) {
    Screen* owner = getScreen();
    if (dropDownWidth != rightBorder - leftBorder) {
        dropDownWidth = rightBorder - leftBorder;
        // Half of what the box leaves free, plus a little: a visible height of 300 and a content
        // height of 20 give (300 - 20 + 10) / 2 = 145.
        if (owner) listHeight = (owner->visibleHeight - contentHeight + 10) / 2;
        dropDown->isLayoutValid = false;
        dropDown->setHeight(listHeight);
    }
    dropDownAreaTop = owner ? owner->contentY : g->getClipY();
    dropDownAreaHeight = owner ? owner->visibleHeight : g->getClipHeight();
    const int h = dropDown->getItemHeight(dropDownWidth, dropDownWidth);
    int top = below;
    // With the area ending at 300, below = 250 and h = 100 pass it, so for y = 230 and paddingTop
    // = 2 the list starts at 128 and ends at 228, the top of the box's padding.
    if (top + h > dropDownAreaTop + dropDownAreaHeight) top = y - paddingTop - h;
    dropDown->paint(x - paddingLeft, top, leftBorder, rightBorder, g, true);
    dropDownOffsetY = top - y;
    // Where the dump finds it, from this item's content box.
    dropDown->relativeX = -paddingLeft;
    dropDown->relativeY = dropDownOffsetY;
}

std::vector<Item*> FilteredChoiceGroup::dumpChildren() const {
    if (!isOpen || !dropDown) return {};
    return {dropDown.get()};
}

// --- keys ---

int FilteredChoiceGroup::keyPressed(int keyCode, int gameAction) {
    if (choiceType == Choice::EXCLUSIVE) {
        if (gameAction != LEFT && gameAction != RIGHT) return 0;
        step(gameAction == RIGHT);
        updateShownText();
        return 1;
    }
    // While open, the list gets every key, FIRE included, so beginPress is not reached.
    if (choiceType == Choice::IMPLICIT && isOpen)
        return dropDown ? dropDown->keyPressed(keyCode, gameAction) : 0;
    if (gameAction == FIRE && keyCode != KEY_NUM5) return beginPress();
    return Item::keyPressed(keyCode, gameAction);
}

int FilteredChoiceGroup::keyRepeated(int keyCode, int gameAction) {
    if (choiceType == Choice::IMPLICIT && isOpen)
        return dropDown ? dropDown->keyPressed(keyCode, gameAction) : 0;
    return keyPressed(keyCode, gameAction);
}

int FilteredChoiceGroup::keyReleased(int keyCode, int gameAction) {
    // KEY_NUM5 is left out as in keyPressed, so that both halves of a press agree on which key
    // counts.
    if (gameAction == FIRE && keyCode != KEY_NUM5 && isPressed) {
        endPress();
        if (choiceType == Choice::MULTIPLE && theDisplay()) {
            openList(theDisplay());
            return 1;
        }
        if (choiceType == Choice::IMPLICIT) {
            if (!isOpen) openDropDown();
            if (Screen* s = getScreen()) s->repaint();
            return 1;
        }
        return Item::keyReleased(keyCode, gameAction);
    }
    // A non-zero answer from the list is taken as a choice: the drop-down closes and the line is
    // refreshed.
    if (choiceType == Choice::IMPLICIT && isOpen && dropDown &&
        dropDown->keyReleased(keyCode, gameAction)) {
        isOpen = false;
        updateShownText();
        return 1;
    }
    return Item::keyReleased(keyCode, gameAction);
}

void FilteredChoiceGroup::defocus(Style* restoreStyle) {
    isOpen = false;
    StringItem::defocus(restoreStyle);
}

// --- stylus ---

int FilteredChoiceGroup::toDropDownX(int x) const {
    return x - (contentX - paddingLeft);
}

int FilteredChoiceGroup::toDropDownY(int y) const {
    // Undoes the placement made by paintDropDown: with contentY = 3 and an offset of 20, y = 40
    // becomes 17. The offset is negative for a list above the box.
    return y - contentY - dropDownOffsetY;
}

int FilteredChoiceGroup::pointerPressed(int x, int y) {
    if (options.empty()) return 0;
    if (isInItemArea(x, y) || !isOpen || !dropDown) return Item::pointerPressed(x, y);
    return dropDown->pointerPressed(toDropDownX(x), toDropDownY(y));
}

int FilteredChoiceGroup::pointerDragged(int x, int y) {
    if (!isOpen || !dropDown) return 0;
    if (!dropDown->pointerDragged(toDropDownX(x), toDropDownY(y))) return 0;
    if (Screen* s = getScreen()) s->repaint();
    return 1;
}

int FilteredChoiceGroup::pointerReleased(int x, int y) {
    if (options.empty()) return 0;
    if (isInItemArea(x, y) && choiceType == Choice::EXCLUSIVE) {
        // At scale 1 with itemWidth 200, no bar and paddingRight 2, r is 198: x from 186 to 192
        // steps back, and from 193 on forward.
        const int r = itemWidth - screenBarWidth / 2 - paddingRight;
        if (x > r - arrowArea()) {
            step(x >= r - uiScaled(5));
            updateShownText();
            return 1;
        }
    } else if (!isInItemArea(x, y) && isOpen && dropDown) {
        if (!dropDown->pointerReleased(toDropDownX(x), toDropDownY(y))) return 0;
        isOpen = false;
        updateShownText();
        return 1;
    }
    return Item::pointerReleased(x, y);
}
