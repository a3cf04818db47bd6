// The answer router: LZSS-compressed page frames (decompression, checks and the data copy
// a page build starts from) and small stored data frames handed to a channel's handler,
// each reported per frame, beside zlib's inflate and the bare LZSS decoder on the same
// page.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <memory>
#include <string>

#include "../tests/support/FrameBuilder.h"
#include "engine/FrameRouter.h"
#include "engine/LzssDecoder.h"
#include "ui/DataHandler.h"

using testsupport::Bytes;
using testsupport::FrameSpec;

namespace {

// Each benchmark encodes one input before timing, then runs it through an inner loop many times
// per iteration, and perFrame turns the total into time per frame. The three page cases start from
// the same markup, so the router, the bare LZSS decoder and zlib can be compared. The small-frame
// case goes one step further and hands each routed frame to a registered handler through
// deliverData.
constexpr int kPageFrames = 10000;
constexpr int kDataFrames = 100000;

// About 8 KB of quote-page markup, as a page answer brings it.
Bytes pageMarkup() {
    std::string page = "<qd cache=\"true\"><head><title>行情</title></head><body>";
    for (int i = 0; i < 80; ++i)
        page += "<tr><td class=\"c\">深证成指" + std::to_string(i) +
                "</td><td>10234.56</td><td fc=\"#ff0000\">+1.23%</td></tr>\n";
    page += "</body></qd>";
    return Bytes(page.begin(), page.end());
}

// Seconds per frame in the report.
benchmark::Counter perFrame(benchmark::State& state, int frames) {
    // The rate flag divides the frame count by the elapsed time and the invert flag turns the
    // result over: 3 iterations of 10000 frames in 0.6 s are 50000 frames per second, reported as
    // 20 microseconds each.
    return benchmark::Counter(double(state.iterations()) * frames,
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RouteLzssPageFrames(benchmark::State& state) {
    // Declared before the router that is given it, so it is destroyed after the router.
    RequestTables tables;
    FrameRouter router(tables);
    const Bytes frame =
        FrameSpec{.channel = 6, .packing = FrameSpec::Packing::Lzss, .data = pageMarkup()}.encode();
    for (auto _ : state)
        for (int i = 0; i < kPageFrames; ++i) {
            // The routed frame goes out of scope on each turn, so releasing what it owns is part
            // of the time.
            RoutedFrame f = router.route(frame.data(), frame.size());
            benchmark::DoNotOptimize(f.data.bytes.get());
        }
    state.counters["per_frame"] = perFrame(state, kPageFrames);
    state.counters["frame_bytes"] = double(frame.size());
}
BENCHMARK(BM_RouteLzssPageFrames)->Unit(benchmark::kMillisecond);

void BM_LzssDecodePage(benchmark::State& state) {
    // Only the payload is compressed, with no frame around it, which keeps the routing work out of
    // this figure.
    const Bytes payload = FrameSpec{.data = pageMarkup()}.payload();
    const Bytes block = testsupport::lzssEncode(payload);
    // Sized to the exact unpacked length and reused by every call, so no allocation is timed.
    auto out = std::make_unique<uint8_t[]>(payload.size());
    for (auto _ : state)
        for (int i = 0; i < kPageFrames; ++i)
            benchmark::DoNotOptimize(
                unpackLzss(block.data(), block.size(), out.get(), payload.size()));
    state.counters["per_frame"] = perFrame(state, kPageFrames);
}
BENCHMARK(BM_LzssDecodePage)->Unit(benchmark::kMillisecond);

void BM_ZlibInflatePage(benchmark::State& state) {
    const Bytes payload = FrameSpec{.data = pageMarkup()}.payload();
    const Bytes packed = testsupport::zlibEncode(payload);
    auto out = std::make_unique<uint8_t[]>(payload.size());
    for (auto _ : state)
        for (int i = 0; i < kPageFrames; ++i) {
            // uncompress reads the buffer's capacity from size and overwrites it with the length
            // written, so it is set afresh before each call.
            uLongf size = uLongf(payload.size());
            benchmark::DoNotOptimize(
                uncompress(out.get(), &size, packed.data(), uLong(packed.size())));
        }
    state.counters["per_frame"] = perFrame(state, kPageFrames);
    state.counters["frame_bytes"] = double(packed.size() + 10);
}
BENCHMARK(BM_ZlibInflatePage)->Unit(benchmark::kMillisecond);

// Takes ownership of the data and frees it on return, so that release is timed too.
struct NullHandler : DataHandler {
    void handle(std::unique_ptr<uint8_t[]> data, std::size_t) override {
        benchmark::DoNotOptimize(data.get());
    }
};

void BM_RouteSmallDataFrames(benchmark::State& state) {
    RequestTables tables;
    FrameRouter router(tables);
    // The channel must match the one in the frame below. The map outlives this function, hence the
    // erase at the end.
    dataChannelMap().insert(9, std::make_shared<NullHandler>());
    Bytes packet(120);
    // The values wrap at 256: index 20 gives 260, stored as 4. As 13 is odd, no byte repeats
    // within the 120.
    for (size_t i = 0; i < packet.size(); ++i) packet[i] = uint8_t(i * 13);
    const Bytes frame = FrameSpec{.channel = 9, .data = packet}.encode();
    for (auto _ : state)
        for (int i = 0; i < kDataFrames; ++i) {
            RoutedFrame f = router.route(frame.data(), frame.size());
            benchmark::DoNotOptimize(deliverData(f));
        }
    state.counters["per_frame"] = perFrame(state, kDataFrames);
    dataChannelMap().erase(9);
}
BENCHMARK(BM_RouteSmallDataFrames)->Unit(benchmark::kMillisecond);

}  // namespace
