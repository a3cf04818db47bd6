/*
 * Rethrows the exception being handled so that typed handlers can pick its text, then prints one
 * line; with no exception in flight the line says "no exception".
 */
#include "util/CaughtError.h"

#include <cstdio>
#include <exception>
#include <string>

#include "util/QDException.h"

void logCaughtError(const char* whatFailed) {
    std::string text = "no exception";
    if (std::exception_ptr caught = std::current_exception()) {
        try {
            std::rethrow_exception(caught);
        } catch (const QDException& e) {
            text = plat::toUtf8(e.message());
        } catch (const std::exception& e) {
            text = e.what();
        } catch (...) {
            text = "an exception of unknown type";
        }
    }
    std::fprintf(stderr, "qdpilot: %s: %s\n", whatFailed, text.c_str());
}
