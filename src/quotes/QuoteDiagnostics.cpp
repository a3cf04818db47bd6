/*
 * Prefixes a table problem's text and reports it as UTF-8.
 */
#include "quotes/QuoteDiagnostics.h"

#include "platform/Process.h"

void reportTableProblem(plat::WStringView text) {
    plat::reportDiagnostic("quote table: " + plat::toUtf8(text));
}
