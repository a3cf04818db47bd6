// The recent list's reader on arbitrary text (as UTF-8 and as UTF-16 units, and as the file's
// bytes in code page 936): no crash, at most 20 entries of distinct codes, and the text it
// writes reads back whole into the same list.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzText.h"
#include "platform/CodePage.h"
#include "util/RecentList.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

void readBack(plat::WStringView text) {
    RecentList list;
    list.parse(text);
    const auto& entries = list.entries();
    check(entries.size() <= size_t(RecentList::kCapacity));
    for (size_t i = 0; i < entries.size(); ++i)
        for (size_t j = i + 1; j < entries.size(); ++j) check(!entries[i].matchesKey(entries[j]));
    RecentList again;
    check(again.parse(list.toText()));
    check(again.toText() == list.toText());
    check(again.keysText() == list.keysText());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    forEachText(data, size, [](const plat::WString& text) { readBack(text); });
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    readBack(plat::multiByteToWide(plat::CP_GBK, bytes.substr(0, bytes.find('\0'))));
    return 0;
}
