// The repaint of a key or character a screen takes: only what it changed, not the whole
// screen. While it is open the Display gathers the repaints asked for (each whole-screen
// one once); at its end the screen compares itself with how it was before:
// - the items the focus left and entered (at the first level where the old and the new
//   focus paths part), or, with the focus where it was, the focused item that used the key
//   (the focused child of the content, or the item a character was typed into), each where
//   it was painted (Item::lastPaintedBounds), with the bar row above the soft keys when
//   one of them keeps room there; an item that used the key and repaints alone
//   (Item::repaintAlone, a chart) does so;
// - the soft-key bar when its labels changed;
// - the whole screen when anything else changed: another content or header, a new layout,
//   a scroll, the menu, a keypad, the progress strip, the bar row, or an item on the way
//   that was never painted.
#pragma once

#include <vector>

#include "platform/Gdi.h"
#include "platform/Str.h"

class Display;
class Item;
class Screen;

class InputRepaint {
  public:
    explicit InputRepaint(Screen& screen);
    // Asks for the repaint of what changed (when the input was taken) and lets the Display
    // do the repaints gathered meanwhile.
    ~InputRepaint();
    InputRepaint(const InputRepaint&) = delete;
    InputRepaint& operator=(const InputRepaint&) = delete;

    // The screen took the input; `by`, when known, is the item that used it.
    void taken(Item* by = nullptr);

    // What the comparison looks at (public for the tests of it).
    struct State {
        std::vector<Item*> focusPath;   // the content, its focused child, that one's, ...
        std::vector<int> pathOffsets;   // the scroll offsets of the containers on the path
        const void* content = nullptr;  // the content container and the header item
        const void* header = nullptr;
        int contentWidth = 0, contentHeight = 0;
        bool contentValid = false, headerValid = false, laidOut = false, relayout = false;
        plat::WString leftLabel, rightLabel, title;
        bool menuOpen = false, progress = false, infoLine = false, stripPressed = false;
        int overlays = 0, charKeypad = 0, codeKeypad = 0, infoLineTotal = 0;
        bool sameApartFromFocusAndLabels(const State& o) const;
    };
    static State capture(const Screen& s);
    // The parts of the screen to repaint for the change from `before` to now; nothing
    // (false) when the whole screen must be repainted.
    static bool changedParts(const Screen& s, const State& before, Item* by,
                             std::vector<plat::Rect>& parts);

  private:
    Screen& screen_;
    Display* display_;
    State before_;
    bool taken_ = false;
    Item* by_ = nullptr;
};
