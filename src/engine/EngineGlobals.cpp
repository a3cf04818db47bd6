#include "engine/EngineGlobals.h"

#include <cstdio>
#include <cstdlib>

namespace {

void realExit(int status) {
    std::fflush(nullptr);
    // Worker threads may still run; no destructor of the process's objects may run
    // under them.
    std::_Exit(status);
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

ProcessExitFn setProcessExitForTest(ProcessExitFn fn) {
    ProcessExitFn old = gExit;
    gExit = fn ? fn : &realExit;
    return old;
}

void endProcess(int status) {
    gExit(status);
}
