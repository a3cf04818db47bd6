// Sub-menu pop-out placement, keys, stylus and press of CommandItem.
#include <algorithm>

#include "ui/Command.h"
#include "ui/CommandItem.h"
#include "ui/Container.h"
#include "ui/DefaultStyles.h"
#include "ui/Graphics.h"
#include "ui/Screen.h"
#include "ui/ScreenHost.h"
#include "ui/Style.h"

namespace {

// The digit key is excluded here, as in the two tests below, so that it stays available as an
// entry number for digitIndex.
bool isFire(int keyCode, int gameAction) {
    return gameAction == FIRE && keyCode != KEY_NUM5;
}
bool isRight(int keyCode, int gameAction) {
    return gameAction == RIGHT && keyCode != KEY_NUM6;
}
bool isLeft(int keyCode, int gameAction) {
    return gameAction == LEFT && keyCode != KEY_NUM4;
}

// The entry index of a digit key '1' to '9', else -1.
int digitIndex(int keyCode) {
    return keyCode >= '1' && keyCode <= '9' ? keyCode - '1' : -1;
}

}  // namespace

// Places the open list beside the entry, within the screen's content area when there is a screen
// and within the current clip otherwise.
void CommandItem::paintSubMenu(int y, int leftBorder, int rightBorder, Graphics* g) {
    int areaX = g->getClipX(), areaY = g->getClipY();
    int areaW = g->getClipWidth(), areaH = g->getClipHeight();
    if (Screen* s = getScreen()) {
        areaX = s->contentX;
        areaY = s->contentY;
        areaW = s->getWidth();
        areaH = std::max(0, s->getHeight() - s->contentY);
    }
    int third = areaW / 3;
    int w = children->getItemWidth(third, third);
    for (int i = 0; i < childCount(); ++i) {
        // Gives the entries one common width, so their backgrounds line up whatever the label
        // lengths.
        if (Item* entry = children->get(i)) entry->backgroundWidth = entry->minWidth = w - 4;
    }
    int areaRight = areaX + areaW;
    int px;
    // The right side is tried first, then the right edge of the area, then the left side. In an
    // area from 0 to 240 with a list 80 wide and padding 4, a right border of 100 gives 105. A
    // right border of 200 gives 159 if the left border is 20, but with a left border of 170 the
    // list goes to 90.
    if (w + rightBorder + paddingHorizontal < areaRight) {
        px = rightBorder + paddingHorizontal + 1;
    } else if (areaRight - w - 1 > leftBorder + 10) {
        px = areaRight - w - 1;
    } else {
        px = std::max(leftBorder - w, areaX);
    }
    int h = children->itemHeight;
    // The top limit is applied last, so a list taller than the area starts at its top and scrolls.
    // With the area at 20, height 200 and a list of 60, y 190 becomes 160.
    int py = std::max(std::min(y, areaY + areaH - h), areaY);
    // Kept relative to this entry because the stylus handlers subtract these offsets to find the
    // point inside the list.
    children->relativeX = px - leftBorder;
    children->relativeY = py - y;
    children->setScrollHeight(areaH);
    children->paint(px - 3, py, px - 3, px + w - 3, g, true);
}

int CommandItem::keyPressed(int keyCode, int gameAction) {
    if (childrenShown && children) return keyPressedOpen(keyCode, gameAction);
    if (hasChildren && appearanceMode != PLAIN &&
        (isFire(keyCode, gameAction) || isRight(keyCode, gameAction))) {
        // Opens first, then marks this entry as pressed; from here on the keys take the
        // keyPressedOpen path.
        showChildren(true);
        beginPress();
        return 1;
    }
    // The press only changes state; the command is fired by the release in keyReleased.
    if (!hasChildren && isFire(keyCode, gameAction)) return beginPress();
    return Item::keyPressed(keyCode, gameAction);
}

// The list is offered the key first. Only a key it refuses can pick an entry by digit ('2' presses
// index 1) or close the list with LEFT.
int CommandItem::keyPressedOpen(int keyCode, int gameAction) {
    if (children->keyPressed(keyCode, gameAction)) return 1;
    int index = digitIndex(keyCode);
    if (index >= 0 && index < childCount()) {
        CommandItem* entry = childAt(index);
        return entry ? entry->beginPress() : 0;
    }
    if (isLeft(keyCode, gameAction)) {
        showChildren(false);
        // May do nothing if the press from the opening still lasts; the key counts as handled
        // either way.
        beginPress();
        return 1;
    }
    return 0;
}

int CommandItem::keyReleased(int keyCode, int gameAction) {
    if (childrenShown && children) return keyReleasedOpen(keyCode, gameAction);
    // A release acts only if a press began on this entry, so a key pressed elsewhere and let go
    // here does not fire the command.
    if (isPressed && appearanceMode != PLAIN) {
        // LEFT closed the sub-menu on its way down; its release ends that press too.
        if (hasChildren && (isFire(keyCode, gameAction) || isRight(keyCode, gameAction) ||
                            isLeft(keyCode, gameAction))) {
            endPress();
            return 1;
        }
        if (!hasChildren && isFire(keyCode, gameAction)) {
            endPress();
            // Comes after endPress and is the last use of the item, as the command may change the
            // menu that holds it.
            if (Screen* s = getScreen()) s->menu.fireCommand(command);
            return 1;
        }
    }
    return Item::keyReleased(keyCode, gameAction);
}

int CommandItem::keyReleasedOpen(int keyCode, int gameAction) {
    // As with the press, the list has the first claim on the release.
    if (children->keyReleased(keyCode, gameAction)) return 1;
    if (isLeft(keyCode, gameAction)) {
        endPress();
        return 1;
    }
    int index = digitIndex(keyCode);
    if (index >= 0 && index < childCount()) {
        CommandItem* entry = childAt(index);
        if (!entry || entry->appearanceMode == PLAIN) return 0;
        entry->endPress();
        entry->keyReleased(0, FIRE);
        return 1;
    }
    return 0;
}

// Returns 0 when a press is already running and 1 when it starts one, even if the look stays the
// same.
int CommandItem::beginPress() {
    if (isPressed) return 0;
    isPressed = true;
    Screen* s = getScreen();
    // The pressed look only when it differs from a plain menu entry's text colour.
    plat::COLORREF plain = hostThemeColour(u"sys-menu-fc", 0xFFFFFF);
    if (s && s->menu.getMenu() && pressedStyle && pressedStyle->getColor() != plain) {
        if (!restoreStyle_) {
            // Made once per entry, not on every press.
            restoreStyle_ = createCommandItemStyle();
            for (Style* r : {restoreStyle_.get(),
                             restoreStyle_->getStyleProperty(StylePropertyId::FocusedStyle)}) {
                // The style may have no focused variant; where it has one, both get the same
                // padding.
                if (!r) continue;
                r->paddingLeft = commandPadding;
                r->paddingRight = commandPadding;
            }
        }
        // Must be set before the pressed style is applied, as it names the look to go back to.
        styleBeforePress = restoreStyle_;
        setStyle(pressedStyle.get());
    }
    return 1;
}

int CommandItem::pointerPressed(int x, int y) {
    if (!childrenShown || !children) return Item::pointerPressed(x, y);
    // The 3 undoes the shift to the left in paintSubMenu. With contentX 5 and relativeX 100 the
    // list is painted from 102, and a stylus at 102 maps to 0.
    if (children->pointerPressed(x - contentX - children->relativeX + 3,
                                 y - contentY - children->relativeY)) {
        return 1;
    }
    // A press beside the list closes it, and counts as handled only if it hit this entry.
    showChildren(false);
    return isInItemArea(x, y) ? 1 : 0;
}

// Unlike a press, a release outside the list leaves it open.
int CommandItem::pointerReleased(int x, int y) {
    if (!childrenShown || !children) return Item::pointerReleased(x, y);
    if (children->pointerReleased(x - contentX - children->relativeX + 3,
                                  y - contentY - children->relativeY)) {
        return 1;
    }
    return isInItemArea(x, y) ? 1 : 0;
}

// An open sub-menu is closed here, so the entry comes back closed, with focus and scroll rewound
// by showChildren.
void CommandItem::hideNotify() {
    if (children) {
        children->hideNotify();
        if (childrenShown) showChildren(false);
    }
    Item::hideNotify();
}
