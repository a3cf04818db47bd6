// Text paths that run while pages are built and quote tables painted: number formatting,
// line wrapping and URL encoding.
#include <benchmark/benchmark.h>

#include "../tests/support/FixedFont.h"
#include "util/TextWrap.h"
#include "util/UrlUtils.h"

namespace {

void BM_FormatPrice(benchmark::State& state) {
    double v = 12.345;
    for (auto _ : state) {
        benchmark::DoNotOptimize(plat::format(u"%.2f", v));
        v += 0.01;
    }
}
BENCHMARK(BM_FormatPrice);

void BM_FormatVolume(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(plat::format(u"%.2f万", 123456.789 / 10000));
}
BENCHMARK(BM_FormatVolume);

void BM_WrapParagraph(benchmark::State& state) {
    // Fixed advances, so that the benchmark measures the wrapping, not a font.
    const FixedFont font;
    const plat::WString source =
        u"上证指数今日高开高走，沪深两市成交量明显放大，Shanghai Composite closed higher. "
        u"券商、保险板块领涨，银行股午后回落。\n明日关注央行公开市场操作。";
    for (auto _ : state) {
        plat::WString text = source;
        benchmark::DoNotOptimize(wrapText(text, font, 200, 228, 1));
    }
}
BENCHMARK(BM_WrapParagraph);

void BM_UrlEncode(benchmark::State& state) {
    const plat::WString value = u"张三 zhangsan@example 600000,000001";
    for (auto _ : state) benchmark::DoNotOptimize(urlEncode(value));
}
BENCHMARK(BM_UrlEncode);

}  // namespace
