// Entry point: the system reads no command line; host-side settings come from the
// environment (see README).
#include "engine/EngineGlobals.h"
#include "platform/MessageLoop.h"
#include "platform/Process.h"
#include "platform/UiThread.h"
#include "shell/CMainApp.h"

int main() {
    plat::initUiThread();
    // A kill, Ctrl-C or a logout ends the program by its exit path, which saves everything.
    if (!plat::closeOnTerminationSignals())
        plat::reportDiagnostic(
            "the termination signals cannot be taken; they end the program as they come");
    static CMainApp app;
    if (!app.InitInstance()) endProcess(1);
    // The exit path ends the process itself; a loop that ends otherwise (the main window
    // destroyed, the backend's quit) ends it the same way, with no destructor run under the
    // worker threads.
    endProcess(plat::runMessageLoop());
}
