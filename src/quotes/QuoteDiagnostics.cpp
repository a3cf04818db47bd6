#include "quotes/QuoteDiagnostics.h"

#include <cstdio>

void reportTableProblem(plat::WStringView text) {
    std::fprintf(stderr, "qdpilot: quote table: %s\n", plat::toUtf8(text).c_str());
}
