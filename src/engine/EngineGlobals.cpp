/*
 * Holds the process-wide values; the strings are function-local statics, built on first call, so
 * they can be used even while other globals are still being initialised.
 */
#include "engine/EngineGlobals.h"

#include "platform/Process.h"

namespace {

void realExit(int status) {
    plat::exitProcess(status);
}

ProcessExitFn gExit = &realExit;

}  // namespace

plat::WString& resourceFolder() {
    static plat::WString folder = u"\\windows\\";
    return folder;
}

bool restoreFullScreen = false;
bool debugTimingsEnabled = false;

plat::WString& phoneImsi() {
    static plat::WString text;
    return text;
}

plat::WString& phoneImei() {
    static plat::WString text;
    return text;
}

// Returns the function it replaces, so a test can put it back.
ProcessExitFn setProcessExitForTest(ProcessExitFn fn) {
    ProcessExitFn old = gExit;
    gExit = fn ? fn : &realExit;
    return old;
}

void endProcess(int status) {
    gExit(status);
}
