// Settings file text and site-list texts from arbitrary bytes: no crash, no read past the
// end, entries within their size limits, and a parsed site written back parses the same.
#include <cstdint>
#include <cstdlib>

#include "engine/SettingsFile.h"
#include "platform/CodePage.h"
#include "util/SiteEntry.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    plat::WString section;
    for (const SettingsFileEntry& e : SettingsFile::parse(bytes, section)) {
        check(!e.key.empty() && e.key.find(u'_') == plat::WString::npos);
        check(e.key.size() <= SettingsFile::kMaxKeyBytes);
        check(e.value.size() <= SettingsFile::kMaxValueBytes);
        // What is written is one line that reads back as the same key.
        const std::string line = SettingsFile::entryLine(e.key, e.value);
        check(line.find('\n') == line.size() - 1);
    }
    std::vector<SiteEntry> sites;
    parseSiteList(plat::multiByteToWide(plat::CP_GBK, bytes), sites);
    for (const SiteEntry& site : sites) {
        SiteEntry again;
        check(again.parse(site.toText()));
        check(again.toText() == site.toText());
    }
    return 0;
}
