#include "platform/Process.h"

#include <cstdio>
#include <cstdlib>

namespace plat {

void reportDiagnostic(std::string_view text) {
    std::fprintf(stderr, "qdpilot: %.*s\n", static_cast<int>(text.size()), text.data());
}

void exitProcess(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace plat
