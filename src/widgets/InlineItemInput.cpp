// InlineItem keys, stylus, focus and commands.
#include <algorithm>

#include "ui/Command.h"
#include "ui/DefaultStyles.h"
#include "ui/Event.h"
#include "ui/Item.h"
#include "ui/Screen.h"
#include "widgets/InlineItem.h"

// A press only starts the action: the result is always 0, and keyReleased finishes it if pressed
// is still set. KEY_NUM5 is left out even when it maps to FIRE.
int InlineItem::keyPressed(int keyCode, int gameAction) {
    if (gameAction == FIRE && keyCode != KEY_NUM5 && actionable != 0) press();
    return 0;
}

// Among the CANCEL commands the lowest priority number wins and a tie goes to the one added first:
// of 5, 2 and 2 the second is fired.
int InlineItem::keyReleased(int keyCode, int gameAction) {
    if (gameAction == FIRE && keyCode != KEY_NUM5 && actionable != 0 && pressed) {
        release();
        if (defaultCommand) {
            if (Screen* s = getOwnerScreen()) s->menu.fireCommand(defaultCommand);
            return 1;
        }
        return 0;
    }
    if (keyCode == KEY_CANCEL) {
        Command* best = nullptr;
        for (Command* c : commands)
            if (c->type == Command::CANCEL && (!best || c->priority < best->priority)) best = c;
        if (best)
            if (Screen* s = getOwnerScreen()) s->menu.fireCommand(best);
    }
    return 0;
}

// A tap becomes FIRE with KEY_STYLUS, so overrides of the key methods, such as the link's, serve
// the stylus too.
int InlineItem::pointerPressed(int px1, int py1, int px2, int py2) {
    return contains(px1, py1, px2, py2) ? keyPressed(KEY_STYLUS, FIRE) : 0;
}

int InlineItem::pointerReleased(int px1, int py1, int px2, int py2) {
    return contains(px1, py1, px2, py2) ? keyReleased(KEY_STYLUS, FIRE) : 0;
}

void InlineItem::hideNotify() {
    shown = false;
    release();
}

// Null and repeated commands are ignored, which lets a link add its command at each setStyle. A
// hidden box notes the change in savedActionable and leaves actionable alone.
void InlineItem::addCommand(Command* command) {
    if (!command || std::find(commands.begin(), commands.end(), command) != commands.end()) return;
    commands.push_back(command);
    if (hidden) {
        if (savedActionable == 0) savedActionable = 3;
    } else if (actionable == 0) {
        actionable = 3;
    }
    if (focused) rebuildCommands();
}

void InlineItem::rebuildCommands() {
    // One list for every inline box: the focused box's commands.
    static std::vector<Command*> inlineCommandList;
    // The list is shared, so the commands of the box focused before must go first.
    inlineCommandList.clear();
    collectCommands(inlineCommandList);
}

void InlineItem::fireFocusEvent(const plat::WString& action) {
    if (!eventListener || action.empty()) return;
    Event e(action);
    eventListener->handleEvent(&e);
}

StyleRef InlineItem::focusGained(Style* given, int) {
    if (Screen* s = getOwnerScreen()) s->infoLine.setInfoText(infoText);
    // Taken before setStyle replaces it: the container keeps the returned look and hands it to
    // focusLost.
    StyleRef previous = style;
    if (style && !styleApplied) setStyle(style.get());
    setStyle(focusStyle ? focusStyle.get() : given ? given : getFocusStyle());
    focused = true;
    if (!commands.empty()) rebuildCommands();
    fireFocusEvent(onFocusAction);
    return previous ? previous : defaultItemStyle();
}

void InlineItem::focusLost(Style* previousStyle) {
    if (Screen* s = getOwnerScreen()) s->infoLine.setInfoText(u"");
    release();
    if (previousStyle) {
        setStyle(previousStyle);
    } else {
        setStyle(nullptr);
        styleApplied = false;
    }
    // Cleared before the event, so the listener already sees the box without focus.
    focused = false;
    fireFocusEvent(onLoseFocusAction);
}
