// The process: diagnostics for whoever runs the program, and its immediate end.
#pragma once

#include <string_view>

namespace plat {

// One line on standard error, "qdpilot: " and the UTF-8 text.
void reportDiagnostic(std::string_view text);

// Flushes the standard streams and ends the process with the status at once, running no
// destructor (worker threads may still run under the process's objects).
[[noreturn]] void exitProcess(int status);

}  // namespace plat
