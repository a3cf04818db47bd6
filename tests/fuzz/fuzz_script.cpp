// The headless backend's script lines on arbitrary bytes: no crash, and every command that
// parses keeps to the limits the backend relies on.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/HeadlessScript.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string error;
        if (auto c = plat::parseScriptLine(text.substr(0, end), &error)) {
            check(error.empty());
            check(c->count >= 1 && c->count <= 1000 && c->timeoutMs >= 0);
            check(c->vk < 256);
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return 0;
}
