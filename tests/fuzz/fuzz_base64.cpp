// Base64 decoding and the URL helpers on arbitrary text: no crash, no read past the end,
// and the invariants the callers rely on.
#include <cstdint>
#include <cstdlib>

#include "FuzzText.h"
#include "util/Base64.h"
#include "util/FieldScrambler.h"
#include "util/UrlUtils.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void run(plat::WStringView text) {
    const std::vector<uint8_t> bytes = base64Decode(text);
    check(bytes.size() <= text.size() / 4 * 3);
    const plat::WString again = base64Encode(bytes.data(), bytes.size());
    check(base64Decode(again) == bytes);
    FieldScrambler(u"", u"", u"", plat::WString(text)).unscramble();

    const plat::WString encoded = urlEncode(text);
    for (char16_t c : encoded) check(c > 0x20 && c < 0x7f);
    // Split the input into url, name and value at the first two NUL units.
    const size_t a = text.find(u'\0');
    const size_t b = a == plat::WStringView::npos ? a : text.find(u'\0', a + 1);
    const plat::WStringView url = text.substr(0, a);
    const plat::WStringView name =
        a == plat::WStringView::npos ? u"n" : text.substr(a + 1, b - a - 1);
    const plat::WStringView value = b == plat::WStringView::npos ? u"v" : text.substr(b + 1);
    addUrlParam(url, name, value);
    const plat::WString set = setUrlParam(url, name, value);
    if (!name.empty()) check(set.find(name) != plat::WString::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    forEachText(data, size, [](plat::WStringView text) { run(text); });
    return 0;
}
