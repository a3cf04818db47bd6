// Arbitrary bytes through every code page, and the same bytes read as UTF-16 text: nothing
// may crash, and what one conversion produced must come through a second round unchanged.
// The one-pass UTF-8 round trip through a DBCS page must equal the two conversions.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    plat::WString units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);
    for (unsigned page : {plat::CP_GBK, plat::CP_BIG5}) {
        const std::string narrow = plat::wideToMultiByte(page, plat::fromUtf8(bytes));
        if (plat::utf8ThroughCodePage(bytes, page) != plat::multiByteToWide(page, narrow)) abort();
    }
    for (unsigned page : {plat::CP_GBK, plat::CP_BIG5, plat::CP_UTF8}) {
        plat::WString wide = plat::multiByteToWide(page, bytes);
        if (page != plat::CP_UTF8 && wide.size() > size) abort();  // one unit per byte at most
        std::string back = plat::wideToMultiByte(page, wide);
        if (plat::multiByteToWide(page, back) != wide) abort();

        std::string narrow = plat::wideToMultiByte(page, units);  // lone surrogates included
        if (plat::wideToMultiByte(page, plat::multiByteToWide(page, narrow)) != narrow) abort();
    }
    return 0;
}
