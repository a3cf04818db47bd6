// The chart packet decoders on arbitrary input, with the chart shown and painted between
// packets. The first byte picks the chart (0 candlesticks, 1 intraday, 2 fund); the rest is
// a series of steps, each an operation byte and, for packets, a 2-byte little-endian length
// and its bytes: 0 a data packet, 1 a mark list, 2 a key (the next byte: left, up, right,
// down, action), 3 a paint. The models' getters must stay inside their tables and nothing
// may divide by zero or overflow, whatever the packets say.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const bool ready = [] {
        auto* display = new Display();
        display->createBackBuffer(240, 320);
        setTheDisplay(display);
        Screen::initMetrics(240, 320);
        displayRect() = plat::Rect{0, 0, 240, 320};
        return true;
    }();
    (void)ready;
    auto form = std::make_unique<Form>(u"chart", new Style());
    Chart* chart = makeChart(data[0] % 3);
    chart->dataUrl = chart->markUrl = u"/x";
    form->append(chart);
    theDisplay()->setCurrent(form.get(), true);
    fitCurrentScreen();
    static const int keys[5] = {0x25, 0x26, 0x27, 0x28, 0x0D};
    size_t pos = 1;
    while (pos < size) {
        const uint8_t op = data[pos++] % 4;
        if (op == 2) {
            if (pos < size) form->keyPressed(keys[data[pos++] % 5]);
            continue;
        }
        if (op == 3) {
            theDisplay()->repaintNow();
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
    theDisplay()->repaintNow();
    theDisplay()->setCurrent(nullptr, false);
    return 0;
}
