// ChoiceGroup keys, stylus and commands.
#include "ui/Command.h"
#include "ui/Screen.h"
#include "widgets/ChoiceGroup.h"

int ChoiceGroup::keyPressed(int keyCode, int gameAction) {
    if (size() == 0) return Container::keyPressed(keyCode, gameAction);
    if (Container::keyPressed(keyCode, gameAction)) return 1;
    return pressOption(keyCode, gameAction);
}

int ChoiceGroup::keyReleased(int keyCode, int gameAction) {
    if (gameAction != FIRE || keyCode == KEY_NUM5) {
        if (isPressed) endPress();  // the press of a digit key
        return Container::keyReleased(keyCode, gameAction);
    }
    return releaseOption(true);
}

int ChoiceGroup::pointerPressed(int x, int y) {
    return pressPoint(Container::pointerPressed(x, y), x - contentX, y - yOffset - contentY);
}

int ChoiceGroup::pointerReleased(int x, int y) {
    if (pointerPressedInside) {
        pointerPressedInside = false;
        if (keyReleased(KEY_STYLUS, FIRE)) return 1;
    }
    return Container::pointerReleased(x, y);
}

int ChoiceGroup::handleOwnCommand(Command* command) {
    if (command == choiceSelectCommand() || command == markCommand()) {
        if (!focusedItem) return 0;
        setSelectedIndex(focusedIndex, true);
        if (choiceType != IMPLICIT) notifyStateChanged();
        return selectsFocused ? 0 : 1;  // the screen hears of a list's choice too
    }
    if (command == unmarkCommand()) {
        if (!focusedItem) return 0;
        setSelectedIndex(focusedIndex, false);
        if (choiceType != IMPLICIT) notifyStateChanged();
        return 1;
    }
    if (command == markAllCommand() || command == unmarkAllCommand()) {
        selectAll(command == markAllCommand());
        return 1;
    }
    return 0;
}

int ChoiceGroup::handleCommand(Command* command) {
    if (handleOwnCommand(command)) return 1;
    return Container::handleCommand(command);
}

// Commands of the group's own list arrive here through its item command listener; only
// the group's own commands are acted on, so nothing loops back into handleCommand.
void ChoiceGroup::commandAction(Command* command, Item* item) {
    if (item == this) handleOwnCommand(command);
}
