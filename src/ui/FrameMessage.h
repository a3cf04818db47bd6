// The main frame's private message, WM_USER + 120 (1144): code below the shell sends it to
// the main window with a code in the low word of wParam, synchronously, and the frame acts
// on the user-interface thread.
#pragma once

#include "platform/Messages.h"

constexpr unsigned kFrameMessage = plat::WM_USER + 120;
enum : unsigned {
    kFrameFullScreen = 1001,  // lParam low word 1 or 0: full screen on or off
    kFrameAskExit = 2001,     // ask "确认退出", then the exit path
    kFrameMinimise = 2002,
};
