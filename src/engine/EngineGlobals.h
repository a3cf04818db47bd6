// Process-wide values of the shell and the engine (user-interface thread).
#pragma once

#include "platform/Str.h"

// The folder of the settings, local pages, style sheets and pictures, with its trailing
// "\": "\windows\" until the view is created, then the executable's folder plus
// "QD Resource\".
plat::WString& resourceFolder();

// Set when the system browser was opened out of full screen; the next activation
// re-enters it.
extern bool restoreFullScreen;
// "cli-model" = "_DEBUG": screens draw the page timing overlay.
extern bool debugTimingsEnabled;

// The phone's IMSI and IMEI as the start-up read them (empty when unknown); request
// parameters "var-imsi" and "var-imei".
plat::WString& phoneImsi();
plat::WString& phoneImei();

// Ends the process with the exit status. Tests replace it (an empty function restores the
// real one, which flushes the standard streams and ends at once, running no destructor).
using ProcessExitFn = void (*)(int);
ProcessExitFn setProcessExitForTest(ProcessExitFn fn);
void endProcess(int status);
