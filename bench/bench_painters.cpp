// Painting budgets of the toolkit: a full-width gradient bar, a bordered text row and the
// row layout of a 40-child MIDP 2 container, on a 240 x 320 back buffer.
#include <benchmark/benchmark.h>

#include "platform/Dc.h"
#include "ui/Border.h"
#include "ui/Container.h"
#include "ui/GradientBackground.h"
#include "ui/Graphics.h"
#include "ui/ItemView.h"
#include "ui/StringItem.h"
#include "ui/Style.h"

namespace {

// Builds one object per benchmark and then paints it, or lays it out, again on every iteration.
// The two painting cases draw through a Surface, whose members each take the address of the one
// before, so their order of declaration must stay as it is. The layout case draws nothing and
// needs no Surface.
struct Surface {
    plat::Bitmap bitmap{240, 320};
    plat::Dc dc{&bitmap};
    Graphics g{240, 320, &dc};
};

void BM_GradientBar(benchmark::State& state) {
    Surface s;
    SplitGradientBackground bar(0xA18389, 0x644D52, 0x4F3A3E, 0x261A1A);
    for (auto _ : state) bar.paint(0, 0, 240, 24, &s.g);
}
BENCHMARK(BM_GradientBar);

void BM_BorderedTextRow(benchmark::State& state) {
    Surface s;
    auto* style = new Style(0, 0, 0, 0, 2, 2, 2, 2, 1, 1, 0x800, 0xFFFFFF, std::nullopt, nullptr,
                            std::make_shared<ColorBackground>(0x333333),
                            std::make_shared<LineBorder>(0xFFFFFF, 1));
    StringItem item(u"", u"上证指数 3051.22 +1.25%", style);
    for (auto _ : state) item.paint(0, 0, 0, 240, &s.g, false);
}
BENCHMARK(BM_BorderedTextRow);

void BM_MIDP2Layout(benchmark::State& state) {
    auto* style = new Style();
    style->setProperty(StylePropertyId::View,
                       std::shared_ptr<ItemView>(std::make_shared<MIDP2LayoutView>()));
    Container c(false, style);
    for (int i = 0; i < 40; ++i) c.add(new StringItem(u"", u"代码 600000", new Style()));
    for (auto _ : state) {
        // The size passed is the same each time, so the flag is cleared to make the container lay
        // out its rows again. The children's own flags are not touched here.
        c.isLayoutValid = false;
        c.layout(240, 240);
    }
}
BENCHMARK(BM_MIDP2Layout);

}  // namespace
