// Layout and full paint of a 200-item form at 480x640, the work of every page shown and of
// every repaint.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/Str.h"
#include "ui/Container.h"
#include "ui/DefaultStyles.h"
#include "ui/Display.h"
#include "ui/Form.h"
#include "ui/StringItem.h"
#include "ui/UiMetrics.h"

namespace {

// Fills a form with 200 text rows and times its layout, a repaint in place and a repaint after a
// key press. Each benchmark builds its own FormBench, which installs its display as the global one
// for as long as it lives, so two must not be alive at once.
struct FormBench {
    FormBench() {
        display.createBackBuffer(480, 640);
        setTheDisplay(&display);
        initScreenMetrics(480, 640);
        displayRect() = plat::Rect{0, 0, 480, 640};
        form = std::make_unique<Form>(u"bench", createFormStyle().get());
        for (int i = 0; i < 200; ++i) {
            // Every fourth row is a link, 50 in all; row 137 is plain and reads 600137 and 10.37.
            auto* item =
                new StringItem(u"", plat::format(u"第%d行 600%03d 浦发银行 10.%02d", i, i, i % 100),
                               i % 4 == 0 ? HYPERLINK : PLAIN, createStringItemStyle().get());
            form->append(item);
        }
        display.setCurrent(form.get(), true);
        fitCurrentScreen();
    }
    ~FormBench() {
        display.setCurrent(form.get(), false);
        // The display dies with this object, so the global pointer to it must be cleared here.
        setTheDisplay(nullptr);
    }

    // Declared before the form, so that the form is destroyed first, while the display still
    // exists.
    Display display;
    std::unique_ptr<Form> form;
};

void BM_FormLayout(benchmark::State& state) {
    FormBench b;
    for (auto _ : state) {
        // The size below never changes, so the layout is marked stale to make each iteration do
        // the work again.
        b.form->invalidateLayout();
        b.form->setSize(480, 640);
        benchmark::DoNotOptimize(b.form->getContent()->itemHeight);
    }
}
BENCHMARK(BM_FormLayout)->Unit(benchmark::kMicrosecond);

void BM_FormPaint(benchmark::State& state) {
    FormBench b;
    Graphics* g = b.display.getBackBufferGraphics();
    // An untimed first paint keeps one-time setup out of the figure.
    b.form->paint(g);
    for (auto _ : state) {
        b.form->paint(g);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FormPaint)->Unit(benchmark::kMicrosecond);

void BM_FormScrolledPaint(benchmark::State& state) {
    // Paint after each DOWN key: focus moves and the content scrolls.
    FormBench b;
    Graphics* g = b.display.getBackBufferGraphics();
    for (auto _ : state) {
        b.form->keyPressed(0x28);
        b.form->keyReleased(0x28);
        b.form->paint(g);
        // Row 196 is the last link (4 * 49). Going back to the first row there leaves later DOWN
        // keys rows to move through.
        if (b.form->getContent()->getFocusedIndex() >= 196) b.form->getContent()->setFocusIndex(0);
    }
}
BENCHMARK(BM_FormScrolledPaint)->Unit(benchmark::kMicrosecond);

}  // namespace
