// The chart packet decoders on arbitrary input. The first byte picks the chart (its value
// modulo 3: 0 candlesticks, 1 intraday, 2 fund); the rest is a series of steps, each an
// operation byte and, for packets, a 2-byte little-endian length and its bytes: 0 a data
// packet, 1 a mark list, 2 a key (the next byte: left, up, right, down, action), 3 a paint.
// The models' getters must stay inside their tables and nothing may divide by zero or
// overflow, whatever the packets say.
//
// A paint costs many times the decoding of a packet, so painting is sampled: the first
// kAlwaysPainted inputs of a run (a replayed corpus, a crash to reproduce) and then one input
// in kPaintEvery are shown on a screen, take their keys through it and are painted at their
// paint steps (at most kMaxPaints) and at their end; the others run the chart alone and
// decode at well over a thousand inputs a second. libFuzzer's entropic scheduling is off by
// default (LLVMFuzzerInitialize): on runs that touch as many features as these, its
// bookkeeping costs more than the run itself (about 600 against 1800 inputs a second, with
// more coverage in the same time); "-entropic=1" on the command line turns it back on.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "charts/FundDataHandler.h"
#include "charts/FundLine.h"
#include "charts/KLine.h"
#include "charts/KLineHandlers.h"
#include "charts/MinLine.h"
#include "charts/MinuteDataHandler.h"
#include "ui/Display.h"
#include "ui/Form.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"

namespace {

constexpr int kAlwaysPainted = 64;
constexpr int kPaintEvery = 128;
constexpr int kMaxPaints = 3;

bool paintThisInput() {
    static int inputs = 0;
    const int n = inputs++;
    return n < kAlwaysPainted || n % kPaintEvery == 0;
}

// What the Display shows between the paints of a painted input: a screen that paints
// nothing. The chart's own screen stays shown (notified), so it takes keys and packets as on
// the phone, and a repaint that a packet or a key asks for costs nothing.
class BlankScreen : public Canvas {
  public:
    void showNotify() override {}
    void hideNotify(Displayable*, bool) override {}
};

Canvas& blankScreen() {
    static BlankScreen* canvas = new BlankScreen();
    return *canvas;
}

Chart* makeChart(int kind) {
    if (kind == 0) {
        auto* k = new KLine();
        k->dataHandler = std::make_shared<KLineDataHandler>(k);
        k->markHandler = std::make_shared<KLineMarkHandler>(k);
        return k;
    }
    if (kind == 1) {
        auto* m = new MinLine();
        m->dataHandler = std::make_shared<MinuteDataHandler>(m);
        m->markHandler = std::make_shared<MinuteMarkHandler>(m);
        return m;
    }
    auto* f = new FundLine();
    f->dataHandler = std::make_shared<FundDataHandler>(f);
    return f;
}

void checkModels(Chart* chart) {
    if (auto* m = dynamic_cast<MinLine*>(chart); m && m->getModel()) {
        MinuteDataSource* model = m->getModel();
        for (int i = -1; i <= model->getMinuteCount(); ++i)
            (void)(int64_t(model->getPrice(i)) + model->getAveragePrice(i) + model->getVolume(i));
        for (int i = 0; i < model->getMarkCount(); ++i)
            (void)model->getMarkText(model->getMarkMinute(i));
        (void)model->getAxisTimeText(2);
    }
    if (auto* k = dynamic_cast<KLine*>(chart)) {
        if (k->heldCount() != int(k->getSeries().display.size())) __builtin_trap();
        if (k->heldCount() > 0 && (k->cursor < 0 || k->cursor >= k->heldCount())) __builtin_trap();
    }
}

}  // namespace

// The target's own defaults go first, so that the command line's flags win.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static char entropic[] = "-entropic=0";
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + (args.empty() ? 0 : 1), entropic);
    args.push_back(nullptr);
    *argc = int(args.size()) - 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const bool ready = [] {
        auto* display = new Display();
        display->createBackBuffer(240, 320);
        setTheDisplay(display);
        initScreenMetrics(240, 320);
        displayRect() = plat::Rect{0, 0, 240, 320};
        return true;
    }();
    (void)ready;
    const bool painted = paintThisInput();
    Chart* chart = makeChart(data[0] % 3);
    chart->dataUrl = chart->markUrl = u"/x";
    std::unique_ptr<Form> form;
    std::unique_ptr<Chart> alone;
    if (painted) {
        form = std::make_unique<Form>(u"chart", new Style());
        form->append(chart);
        theDisplay()->setCurrent(form.get(), true);
        fitCurrentScreen();
        theDisplay()->setCurrent(&blankScreen(), false);
    } else {
        alone.reset(chart);
        chart->layout(240, 240);
    }
    int paints = 0;
    auto paint = [&] {
        theDisplay()->setCurrent(form.get(), false);
        theDisplay()->repaintNow();
        theDisplay()->setCurrent(&blankScreen(), false);
    };
    static const int keys[5] = {0x25, 0x26, 0x27, 0x28, 0x0D};
    size_t pos = 1;
    while (pos < size) {
        const uint8_t op = data[pos++] % 4;
        if (op == 2) {
            if (pos < size) {
                const int key = keys[data[pos++] % 5];
                if (form)
                    form->keyPressed(key);
                else
                    chart->keyPressed(key, gameAction(key));
            }
            continue;
        }
        if (op == 3) {
            if (painted && paints++ < kMaxPaints) paint();
            continue;
        }
        if (pos + 2 > size) break;
        size_t length = data[pos] | (size_t(data[pos + 1]) << 8);
        pos += 2;
        if (length > size - pos) length = size - pos;
        auto copy = std::make_unique<uint8_t[]>(length + 1);
        if (length) std::memcpy(copy.get(), data + pos, length);
        copy[length] = 0;
        pos += length;
        ChartHandler* handler = op == 0 ? chart->dataHandler.get() : chart->markHandler.get();
        if (handler) handler->handle(std::move(copy), length);
        checkModels(chart);
    }
    if (painted) {
        paint();
        // The chart's screen is hidden before it goes.
        theDisplay()->setCurrent(form.get(), false);
        theDisplay()->setCurrent(&blankScreen(), true);
    }
    return 0;
}
