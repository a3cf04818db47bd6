// Code-page conversion: a whole page of markup text, and the short fixed-size stock names
// that quote packets carry by the dozen.
#include <benchmark/benchmark.h>

#include "platform/CodePage.h"

namespace {

// Each benchmark prepares its input before the timed loop and converts that same input on every
// iteration, with DoNotOptimize keeping the unused result from being dropped. The decode cases get
// their GBK bytes by encoding wide text first, so their input depends on the encoder as well.
plat::WString pageText() {
    plat::WString text;
    for (int i = 0; i < 400; ++i)
        text += u"<tr><td>深证成指</td><td>10234.56</td><td>+1.23%</td></tr>\n";
    return text;
}

void BM_DecodeGbkPage(benchmark::State& state) {
    const std::string gb = plat::wideToMultiByte(plat::CP_GBK, pageText());
    for (auto _ : state) benchmark::DoNotOptimize(plat::multiByteToWide(plat::CP_GBK, gb));
    // Throughput is counted in GBK bytes, where a Chinese character takes two and an ASCII one
    // takes one.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(gb.size()));
}
BENCHMARK(BM_DecodeGbkPage);

void BM_EncodeGbkPage(benchmark::State& state) {
    const plat::WString text = pageText();
    for (auto _ : state) benchmark::DoNotOptimize(plat::wideToMultiByte(plat::CP_GBK, text));
}
BENCHMARK(BM_EncodeGbkPage);

void BM_DecodeStockName(benchmark::State& state) {
    const std::string name = plat::wideToMultiByte(plat::CP_GBK, u"招商银行");
    for (auto _ : state) benchmark::DoNotOptimize(plat::multiByteToWide(plat::CP_GBK, name));
}
BENCHMARK(BM_DecodeStockName);

void BM_DecodeStockCode(benchmark::State& state) {
    // ASCII digits are the same bytes in GBK, so nothing has to be encoded first.
    const std::string code = "600036";
    for (auto _ : state) benchmark::DoNotOptimize(plat::multiByteToWide(plat::CP_GBK, code));
}
BENCHMARK(BM_DecodeStockCode);

}  // namespace
