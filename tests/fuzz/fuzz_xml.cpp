// The XML document and the markup repair pass on arbitrary text: no crash, no hang, the
// walk visits every indexed element once, and a repaired page parses like any other text.
#include <cstdint>
#include <cstdlib>

#include "page/MarkupRepair.h"
#include "page/XmlDocument.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

int walk(XmlDocument& doc, int depth) {
    int seen = 0;
    while (doc.findElement()) {
        ++seen;
        doc.getTagName();
        doc.getData();
        doc.getAttribute(u"class");
        doc.getAttribute(u"cl");
        doc.getAttribute({});
        check(depth <= XmlDocument::kMaxDepth);
        if (doc.intoElement()) {
            seen += walk(doc, depth + 1);
            check(doc.outOfElement());
        }
    }
    return seen;
}

void run(plat::WStringView text) {
    XmlDocument doc;
    doc.setDocument(text);
    check(size_t(doc.elementCount()) * 2 <= text.size());
    check(walk(doc, 1) == doc.elementCount());
    doc.setDocument(preprocessMarkup(text));
    check(walk(doc, 1) == doc.elementCount());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    run(plat::fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size)));
    plat::WString units(size / 2, u'\0');
    for (size_t i = 0; i + 1 < size; i += 2) units[i / 2] = char16_t(data[i] | (data[i + 1] << 8));
    run(units);
    return 0;
}
