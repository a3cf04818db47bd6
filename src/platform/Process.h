// The process: diagnostics for whoever runs the program, and its immediate end.
#pragma once

#include <string_view>

namespace plat {

// One line on standard error, "qdpilot: " and the UTF-8 text.
void reportDiagnostic(std::string_view text);

// Flushes standard output and standard error and ends the process with the status at
// once, running no destructor (worker threads may still run under the process's objects).
[[noreturn]] void exitProcess(int status);

// From now on SIGTERM, SIGINT and SIGHUP (a kill, a terminal's Ctrl-C, a logout or a
// shutdown) close the program as its window's close button does: the message loop is
// handed a close, so the program ends by its orderly exit. A second such signal before the
// program has ended ends it at once. False when the signals could not be taken.
bool closeOnTerminationSignals();

}  // namespace plat
