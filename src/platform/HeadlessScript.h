// The input-script language of the headless backend, one command per line:
//
//   wait MS                  let the program run for MS milliseconds
//   key NAME [COUNT]         press and release a key; COUNT > 1 holds it for COUNT
//                            key-downs, the later ones auto-repeats (KF_REPEAT)
//   keydown NAME / keyup NAME
//   char TEXT                the rest of the line (UTF-8) as WM_CHAR messages
//   tap X Y / hold X Y MS / drag X1 Y1 X2 Y2     the stylus, in screen pixels
//   shot FILE.png            the screen as a PNG picture
//   dump FILE                the screen's text dump
//   repaintcheck [NAME]      compares the screen with a whole repaint of it (every window
//                            painted anew); pixels that differ are reported on standard
//                            error ("repaintcheck:LINE: N pixels differ in L,T-R,B") and,
//                            with NAME, the two pictures written to NAME.png and
//                            NAME-whole.png; the script goes on with the whole repaint shown
//   answer yes|no|ok|cancel  answers the open message box, else the next one to open
//   until TEXT [TIMEOUT_MS]  waits until the text dump contains TEXT (default 5000 ms);
//                            a time-out ends the program with exit status 3
//   activate / deactivate    the program gains or loses the host's focus
//   quit                     closes the main window, as the window's close button does
//
// NAME: left up right down enter back esc f1 f2 f4 0-9 star hash, or a virtual-key number.
// Words may be written in double quotes ("two words"). Lines whose first non-blank
// character is '#' are comments.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat {

struct ScriptCommand {
    enum class Op {
        Wait,
        Key,
        KeyDown,
        KeyUp,
        Char,
        Tap,
        Hold,
        Drag,
        Shot,
        Dump,
        RepaintCheck,
        Answer,
        Until,
        Activate,
        Deactivate,
        Quit,
    };
    Op op = Op::Wait;
    unsigned vk = 0;
    int count = 1;
    int n[4] = {0, 0, 0, 0};  // wait: ms; tap/hold: x y ms; drag: x1 y1 x2 y2
    int timeoutMs = 5000;
    bool affirmative = true;
    std::string text;  // char, shot, dump, until, repaintcheck
};

// Nullopt for blank lines and comments, and for errors (then *error says what is wrong).
std::optional<ScriptCommand> parseScriptLine(std::string_view line, std::string* error);
bool parseKeyName(std::string_view name, unsigned& vk);

}  // namespace plat
