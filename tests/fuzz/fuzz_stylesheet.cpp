// Style-sheet text on arbitrary input: every rule parses and applies to styles of each
// kind (plain, with a focused sub-style, a rich-text run) without a crash.
#include <cstdint>
#include <cstdlib>

#include "page/StyleSheet.h"
#include "ui/Style.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void run(plat::WStringView text) {
    globalStyleRules().clear();
    StyleSheet::parseSheet(text);
    for (const auto& [name, rule] : globalStyleRules()) {
        check(!name.empty() && rule && rule->name == name);
        Style plain, focused, run;
        focused.setProperty(StylePropertyId::FocusedStyle, new Style());
        run.setProperty(StylePropertyId::InlineMarker, StyleBoxedInt{1});
        StyleSheet::applyRule(&plain, *rule);
        StyleSheet::applyRule(&focused, *rule);
        StyleSheet::applyRule(&run, *rule);
    }
    globalStyleRules().clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    run(plat::fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
