/*
 * Throws exceptions of several types and compares the complete line that the logger writes to
 * stderr for each, down to the text used when the type is unknown.
 */
#include "util/CaughtError.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "util/QDException.h"

namespace {

TEST(CaughtError, OneLineNamesWhatFailedAndWhatWasThrown) {
    const struct {
        const char* kind;
        std::function<void()> thrower;
        std::string line;
    } cases[] = {
        {"the program's own", [] { throw QDException(u"URL is Empty"); },
         "qdpilot: submit failed: URL is Empty\n"},
        {"a Chinese text", [] { throw QDException(u"网络超时"); },
         "qdpilot: submit failed: 网络超时\n"},
        {"a standard one", [] { throw std::out_of_range("index 7"); },
         "qdpilot: submit failed: index 7\n"},
        {"anything else", [] { throw 42; },
         "qdpilot: submit failed: an exception of unknown type\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        testing::internal::CaptureStderr();
        try {
            c.thrower();
        } catch (...) {
            // No exception is passed in, so the call must stand inside the handler, while the
            // caught one is still current.
            logCaughtError("submit failed");
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    }
}

}  // namespace
