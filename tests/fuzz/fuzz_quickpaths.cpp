// The quick-path table's reader ("QuictPath.ini") on arbitrary bytes: no crash, and every
// entry is a blank-free name with a blank-free value, no longer than a line may be.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "util/QuickPaths.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

bool blankFree(plat::WStringView text) {
    for (char16_t c : text)
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' ||
            c == u'\0')
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    QuickPathMap map;
    parseQuickPaths(bytes, map);
    for (const auto& [name, value] : map) {
        check(!name.empty() && blankFree(name) && blankFree(value));
        check(name.size() < 1000 && value.size() < 1000);
    }
    QuickPathMap again;
    parseQuickPaths(bytes, again);
    check(again == map);
    return 0;
}
