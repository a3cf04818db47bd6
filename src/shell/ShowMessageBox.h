// The program-wide message box: before a new box it closes the box it showed last (as if
// answered Yes), when that one is still open. Any thread; modal for the caller.
#pragma once

#include "platform/MessageBox.h"
#include "platform/Str.h"
#include "util/QDException.h"

int showMessageBox(plat::Window* owner, plat::WStringView text, plat::WStringView caption,
                   unsigned type);

// Routes the error collector's and the transport's boxes through showMessageBox, owned by
// `owner` (the main frame).
void installErrorReporting(plat::Window* owner);
