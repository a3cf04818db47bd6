// Painting a full 480 x 640 screen: background fill, 40 lines of mixed Chinese and Latin
// text, a table grid and some framed boxes, as a quote page repaint does.
#include <benchmark/benchmark.h>

#include "platform/Dc.h"

namespace {

using plat::Dc;
using plat::Rect;
using plat::RGB;

// Draws a fixed quote screen on an off-screen bitmap and times the fill alone, the text alone, and
// fill, grid and text together. The two paint helpers draw on the Dc they are given and set the
// pens, brush and text colours they need, but the background mode is left to the caller. The 40
// lines of 16 pixels fill the height of 640 exactly.
constexpr int kWidth = 480, kHeight = 640, kLines = 40;

// paintText picks a row with i % 4, so the modulus must follow the number of rows here.
const char16_t* const kRows[] = {
    u"600036 招商银行  35.62  +0.85  +2.44%  成交 12.3万",
    u"000001 平安银行  11.08  -0.12  -1.07%  成交 98.7万",
    u"上证指数 3012.45 ▲ 15.32  金额 2345.6亿 Volume",
    u"IF2406 沪深300  3456.2  总持 123456  time 14:59:58",
};

void paintText(Dc& dc) {
    for (int i = 0; i < kLines; ++i) {
        Rect r{4, i * 16, kWidth - 4, i * 16 + 16};
        // Colours repeat every three lines and texts every four, so a pairing returns only after
        // 12 lines.
        dc.setTextColor(i % 3 == 0   ? RGB(255, 82, 82)
                        : i % 3 == 1 ? RGB(82, 255, 82)
                                     : RGB(255, 255, 255));
        dc.drawText(kRows[i % 4], r, plat::DT_SINGLELINE | plat::DT_VCENTER);
    }
}

void paintGrid(Dc& dc) {
    dc.selectPen(plat::Pen{plat::PenStyle::Solid, 1, RGB(94, 94, 93)});
    for (int y = 0; y < kHeight; y += 32) dc.moveTo(0, y), dc.lineTo(kWidth, y);
    dc.selectPen(plat::Pen{plat::PenStyle::Dash, 1, RGB(255, 0, 0)});
    for (int x = 60; x < kWidth; x += 120) dc.moveTo(x, 0), dc.lineTo(x, kHeight);
    dc.selectPen(plat::Pen{plat::PenStyle::Solid, 1, RGB(0, 179, 255)});
    dc.selectBrush(plat::Brush{false, RGB(0x70, 0x70, 0x70)});
    // Eight boxes, each 50 wide and 58 apart: the last runs from 416 to 466, inside the 480 of the
    // screen.
    for (int i = 0; i < 8; ++i) dc.rectangle(10 + i * 58, 600, 60 + i * 58, 630);
    dc.roundRect(100, 200, 380, 260, 10, 10);
}

void BM_FillScreen(benchmark::State& state) {
    plat::Bitmap screen(kWidth, kHeight);
    Dc dc(&screen);
    for (auto _ : state) {
        dc.fillRect(Rect{0, 0, kWidth, kHeight}, RGB(0x09, 0x10, 0x23));
        benchmark::DoNotOptimize(screen.data());
    }
}
BENCHMARK(BM_FillScreen)->Unit(benchmark::kMicrosecond);

void BM_TextLines(benchmark::State& state) {
    plat::Bitmap screen(kWidth, kHeight);
    Dc dc(&screen);
    dc.setBkMode(plat::TRANSPARENT);
    for (auto _ : state) {
        // Nothing is cleared between iterations; each pass draws over the same text, so the figure
        // holds text drawing alone.
        paintText(dc);
        benchmark::DoNotOptimize(screen.data());
    }
}
BENCHMARK(BM_TextLines)->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State& state) {
    plat::Bitmap screen(kWidth, kHeight);
    Dc dc(&screen);
    dc.setBkMode(plat::TRANSPARENT);
    for (auto _ : state) {
        // The fill must come first, since it covers the whole bitmap and would wipe out the grid
        // and text.
        dc.fillRect(Rect{0, 0, kWidth, kHeight}, RGB(0x09, 0x10, 0x23));
        paintGrid(dc);
        paintText(dc);
        benchmark::DoNotOptimize(screen.data());
    }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
