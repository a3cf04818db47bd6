// Focus of the bullet list and the scrolling that keeps the focused entry in view.
#include <algorithm>

#include "ui/DefaultStyles.h"
#include "ui/Screen.h"
#include "widgets/BulletList.h"

// The number keys 8 and 2 do not move the focus, even when they arrive as DOWN or UP.
int BulletList::handleNavigate(int keyCode, int gameAction) {
    if (gameAction == DOWN && keyCode != KEY_NUM8) return shiftFocus(true, 0);
    if (gameAction == UP && keyCode != KEY_NUM2) return shiftFocus(false, 0);
    return 0;
}

void BulletList::focusChanged() {
    Screen* s = getScreen();
    Item* child = focusedItem;
    if (!s || !child) return;
    int offset = s->column.getScrollOffset();
    // The scroll offset is 0 or negative and is added to get screen positions. In a view from 0 to
    // 200 at offset -40, a bottom at 230 gives offset -70, and a top at -10 gives -30.
    int top = getAbsoluteY() + child->relativeY - paddingVertical + offset;
    int bottom = getAbsoluteY() + child->relativeY + child->itemHeight + offset;
    int viewTop = s->contentY, viewBottom = s->contentY + s->visibleHeight;
    if (bottom > viewBottom)
        s->column.setScrollOffset(std::min(0, offset - (bottom - viewBottom)), false);
    else if (top < viewTop)
        s->column.setScrollOffset(std::min(0, offset + (viewTop - top)), false);
}

StyleRef BulletList::focus(Style* given, int direction) {
    if (size() == 0) return Item::focus(focusedStyle.get(), direction);
    // Keeps the style from before Item::focus may replace it; this is what the caller gets back.
    StyleRef result = style;
    Style* s = getFocusedStyle();
    bool styledItself = s && s != defaultFocusedStyle();
    if (styledItself) result = Item::focus(s, direction);
    isFocused = true;
    int index = focusedIndex;
    if (index == -1) {
        bool backwards = direction == UP || direction == LEFT;
        // A first entry going backwards searches from behind the last child, otherwise from before
        // the first one. An index kept from an earlier focus skips the search.
        index =
            nextFocusIndex(items->view(), backwards ? size() : -1, !backwards, false, takesFocus);
    }
    Item* child = get(index);
    if (!child) return styledItself ? result : Item::focus(given, direction);
    focusChild(index, child, direction);
    // Item::focus has not run on this path, so the event is fired here.
    if (!styledItself) fireFocusEvent();
    if (hasCommands()) showCommands();
    return result;
}

void BulletList::defocus(Style* restoreStyle) {
    if (!focusedItem || focusedIndex == -1) {
        Item::defocus(restoreStyle);
        return;
    }
    defocusKeepingFocusedChild();
}
