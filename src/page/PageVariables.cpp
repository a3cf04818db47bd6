// Page-variable substitution over the whole page text, before the repair pass and the
// parse. A value lands in markup, so it is escaped: whatever a variable holds (it comes from
// an address, which a server or the user may have written) reads back as the same text and
// can add no tag or attribute.
#include "page/PageBuilder.h"
#include "page/PageContext.h"
#include "util/TextUtils.h"
#include "util/UnitScan.h"
#include "util/UrlUtils.h"

namespace {

// Variable names are short; a longer "reference" is ordinary text with an "@" in it.
constexpr size_t kMaxReference = 256;

// The five characters the document decodes, as their entities.
const char16_t* entityFor(char16_t c) {
    switch (c) {
        case u'&':
            return u"&amp;";
        case u'<':
            return u"&lt;";
        case u'>':
            return u"&gt;";
        case u'"':
            return u"&quot;";
        case u'\'':
            return u"&apos;";
        default:
            return nullptr;
    }
}

void appendEscaped(plat::WString& out, plat::WStringView value) {
    for (char16_t c : value) {
        if (const char16_t* entity = entityFor(c))
            out.append(entity);
        else
            out.push_back(c);
    }
}

}  // namespace

plat::WString PageBuilder::expandVariables(plat::WString page, PageContext* browser) {
    constexpr size_t npos = plat::WStringView::npos;
    const char16_t* end = page.data() + page.size();
    const char16_t* first = unitscan::find(page.data(), end, u'@');
    if (first == end || !browser) return page;
    const plat::WStringView text = page;
    size_t at = size_t(first - page.data());
    plat::WString result;
    result.reserve(text.size());
    size_t done = 0;  // text before this is in the result
    size_t semicolon = text.find(u';', at);
    while (at != npos && semicolon != npos) {
        if (semicolon < at) semicolon = text.find(u';', at);
        if (semicolon == npos) break;
        const plat::WStringView reference = text.substr(at, semicolon - at);
        plat::WString value;
        if (reference.size() <= kMaxReference) {
            if (startsWithNoCase(reference, u"@Encode_") ||
                startsWithNoCase(reference, u"@Encode-"))
                value = urlEncode(browser->pageVariable(u"@" + plat::WString(reference.substr(8))));
            else
                value = browser->pageVariable(plat::WString(reference));
        }
        if (value.empty()) {
            at = text.find(u'@', at + 1);
            continue;
        }
        result.append(text.substr(done, at - done));
        appendEscaped(result, value);
        done = semicolon + 1;
        at = text.find(u'@', done);
    }
    result.append(text.substr(done));
    return result;
}
