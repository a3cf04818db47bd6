// Message boxes drawn by the platform layer over the screen. Callable from any thread and
// modal for the caller: on the user-interface thread a nested loop paints and takes input
// for the box; another thread waits until the box is answered.
#pragma once

#include "platform/Str.h"

namespace plat {

class Window;

enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Shows a box and returns the answer (IDOK, IDCANCEL, IDYES or IDNO). `owner` may be null.
int messageBox(Window* owner, WStringView text, WStringView caption, unsigned type);
// Closes the open box with that caption as if answered with `result`; false when none.
bool closeMessageBox(WStringView caption, int result);
// Whether a box with that caption and text has been asked for and not answered yet.
bool isMessageBoxOpen(WStringView caption, WStringView text);
// Closes every open box of this program as if cancelled (IDCANCEL; IDNO for Yes/No; IDOK
// for MB_OK) and returns how many it closed.
int closeAllMessageBoxes();

}  // namespace plat
