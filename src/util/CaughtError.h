// Handlers that keep an exception from ending what they are part of (a tick pass, a show
// notification, an action, the start-up) still leave a trace: called inside the catch
// block, logCaughtError writes one line to standard error with what failed and the
// exception's text.
#pragma once

void logCaughtError(const char* whatFailed);
