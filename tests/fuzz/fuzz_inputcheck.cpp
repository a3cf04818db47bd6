// The input-check expression compiler on arbitrary text: no crash, no unbounded stack, and
// a compiled tree evaluates on any value. The input's first line is the expression, the
// rest the checked value.
#include <cstdint>
#include <cstdlib>

#include "FuzzText.h"
#include "widgets/InputCheck.h"

namespace {

void run(plat::WStringView text) {
    const size_t cut = text.find(u'\n');
    const plat::WStringView expression = text.substr(0, cut);
    const plat::WString value(cut == plat::WStringView::npos ? u"" : text.substr(cut + 1));
    InputCheck check(value);
    InputCheck::Problems problems;
    check.root = InputCheck::compile(expression, check, &problems);
    if (problems.tooLong && check.root) std::abort();
    const int code = check.evaluate();
    if (code < 0 || code > 7) std::abort();
    check.getMessage();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    forEachText(data, size, [](plat::WStringView text) { run(text); });
    return 0;
}
