// Page parsing: the XML document on a 100 KB page beside pugixml on the same text, the walk
// that the page builder makes over it, the markup repair pass, and a whole page build.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include "QuietContext.h"
#include "page/MarkupRepair.h"
#include "page/PageBuilder.h"
#include "page/PageContext.h"
#include "page/XmlDocument.h"
#include "ui/Screen.h"

namespace {

// A quote page of about 100 KB: rows of a table, linked and styled texts, forms.
plat::WString pageText() {
    plat::WString page =
        u"<?xml version=\"1.0\"?>\n<qdml cache=\"TRUE\" cid=\"market\">\n"
        u"<head title=\"沪深行情\"><style>up { fc: #ff0000 }\ndown { fc: #00ff00 }</style>"
        u"</head>\n<body class=\"page\" onload=\"refresh(30)\">\n";
    for (int i = 0; page.size() < 50 * 1024; ++i) {  // 50 K units = 100 KB of UTF-16
        page += u"<text class=\"up\">深证成指 10234.56 +1.23%</text>\n";
        page +=
            u"<a href=\"/vela_k1/quote.qdml?code=600036&amp;type=1\" onclick=\"\">"
            u"<text>招商银行 (600036)</text></a>\n";
        page += u"<table id=\"t" + plat::WString(1, char16_t(u'0' + i % 10)) +
                u"\" class=\"grid\"><th><td>代码</td><td>名称</td><td>现价</td></th>"
                u"<td>600000</td><td>浦发银行</td><td>7.21</td></table>\n";
        page += u"<br/><hr thickness=\"1\"/>\n";
    }
    page += u"</body>\n</qdml>\n";
    return page;
}

const plat::WString& page() {
    static const plat::WString text = pageText();
    return text;
}

void BM_XmlDocumentParse(benchmark::State& state) {
    XmlDocument doc;
    for (auto _ : state) {
        doc.setDocument(page());
        benchmark::DoNotOptimize(doc.elementCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page().size() * 2));
}
BENCHMARK(BM_XmlDocumentParse);

int walk(XmlDocument& doc) {
    int n = 0;
    while (doc.findElement()) {
        n +=
            int(doc.getTagName().size() + doc.getAttribute(u"class").size() + doc.getData().size());
        if (doc.intoElement()) {
            n += walk(doc);
            doc.outOfElement();
        }
    }
    return n;
}

// What a page build reads: every tag name, one attribute and the text of every element.
void BM_XmlDocumentParseAndWalk(benchmark::State& state) {
    XmlDocument doc;
    for (auto _ : state) {
        doc.setDocument(page());
        benchmark::DoNotOptimize(walk(doc));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page().size() * 2));
}
BENCHMARK(BM_XmlDocumentParseAndWalk);

void BM_PugixmlParseUtf8(benchmark::State& state) {
    const std::string utf8 = plat::toUtf8(page());
    pugi::xml_document doc;
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.load_buffer(utf8.data(), utf8.size()));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page().size() * 2));
}
BENCHMARK(BM_PugixmlParseUtf8);

void BM_PugixmlParseUtf16(benchmark::State& state) {
    const plat::WString& text = page();
    pugi::xml_document doc;
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size() * 2, pugi::parse_default,
                                                 pugi::encoding_utf16_le));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page().size() * 2));
}
BENCHMARK(BM_PugixmlParseUtf16);

void BM_MarkupRepair(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(preprocessMarkup(page()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page().size() * 2));
}
BENCHMARK(BM_MarkupRepair);

// UTF-8 to code page 936 to wide, variables, repair, parse and the tag walk of the builder.
void BM_PageBuild(benchmark::State& state) {
    initScreenMetrics(240, 320);
    const std::string utf8 = plat::toUtf8(page());
    bench::QuietContext engine;
    for (auto _ : state) {
        PageBuilder builder;
        benchmark::DoNotOptimize(builder.parsePage(utf8.c_str(), &engine));
        std::unique_ptr<Screen> screen = builder.takeScreen();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(utf8.size()));
}
BENCHMARK(BM_PageBuild);

}  // namespace
