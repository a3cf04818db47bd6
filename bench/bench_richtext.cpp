// Rich text on the phone's scale: laying a paragraph of Chinese and Latin runs with links
// out again for a new width (after a resize), and painting the 240x320 form that shows it
// (every repaint).
#include <benchmark/benchmark.h>

#include <memory>

#include "ui/DefaultStyles.h"
#include "ui/Display.h"
#include "ui/Form.h"
#include "ui/UiMetrics.h"
#include "widgets/InlineItemContainer.h"
#include "widgets/InlinePainters.h"
#include "widgets/InlineRuns.h"
#include "widgets/RichText.h"

namespace {

// Builds a form around one rich text and times laying that text out again and repainting the whole
// form. The text is filled and added before the form is made current, so the first fitting already
// sees all of it. The display is installed globally for the lifetime of the object, so only one
// may exist at a time.
struct RichTextForm {
    RichTextForm() {
        display.createBackBuffer(240, 320);
        setTheDisplay(&display);
        initScreenMetrics(240, 320);
        displayRect() = plat::Rect{0, 0, 240, 320};
        form = std::make_unique<Form>(u"bench", createFormStyle().get());
        auto* flow = new InlineItemContainer(false, nullptr);
        for (int i = 0; i < 12; ++i) {
            flow->append(new inLineStringItem(
                u"央行宣布下调存款准备金率0.5个百分点，释放长期资金 (liquidity)。",
                createInlineTextStyle().get()));
            flow->append(
                new InlineHypelinkItem(u"详细报道", u"news.qdml", createInlineLinkStyle().get()));
            // A break follows every third text and link pair, at i = 2, 5, 8 and 11, giving 28
            // inline items in all.
            if (i % 3 == 2) flow->append(new InlineLineBreak());
        }
        rich = new RichText(u"", createRichTextStyle().get());
        rich->setContent(flow);
        form->append(rich);
        display.setCurrent(form.get(), true);
        fitCurrentScreen();
    }
    ~RichTextForm() {
        display.setCurrent(form.get(), false);
        // Clears the global pointer before the display it refers to is destroyed.
        setTheDisplay(nullptr);
    }

    Display display;
    std::unique_ptr<Form> form;
    // A plain pointer to the item appended to the form, kept so that its layout can be run alone;
    // it is good only while the form lives.
    RichText* rich = nullptr;
};

void BM_RichTextLayout(benchmark::State& state) {
    RichTextForm f;
    for (auto _ : state) {
        // The width stays 232 throughout, so the earlier layout is dropped to have the runs laid
        // out anew.
        f.rich->invalidateAll();
        f.rich->layout(232, 232);
        benchmark::DoNotOptimize(f.rich->itemHeight);
    }
}
BENCHMARK(BM_RichTextLayout)->Unit(benchmark::kMicrosecond);

void BM_RichTextFormPaint(benchmark::State& state) {
    RichTextForm f;
    Graphics* g = f.display.getBackBufferGraphics();
    // The first paint is left untimed, so the loop measures repaints only.
    f.form->paint(g);
    for (auto _ : state) {
        f.form->paint(g);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RichTextFormPaint)->Unit(benchmark::kMicrosecond);

}  // namespace
