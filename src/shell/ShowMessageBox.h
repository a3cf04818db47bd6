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

// Runs fn; a QDException thrown by pointer is shown with ReportError and deleted instead of
// ending the program (the class library's loop does so for its handlers).
template <class Fn>
void reportingErrors(Fn&& fn) {
    try {
        fn();
    } catch (QDException* e) {
        e->ReportError(plat::MB_OK, 0);
        delete e;
    }
}
