// Chart work counted by scripts/bench:
//   count_charts indicators N   every average and indicator over N periods, rebuilt once
//   count_charts kline|minute full|cursor
//                               a candlestick (100 periods) or intraday (240 minutes) chart
//                               shown at 240x320: ten repaints of the screen that draw the
//                               chart's picture whole, or ten cursor moves (the cached
//                               picture copied, the cursor and panel drawn over it)
// The chart is shown and painted once before the counted work, so fonts hold their glyphs.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CountRegion.h"
#include "charts/KLine.h"
#include "charts/MinLine.h"
#include "charts/MinuteDataHandler.h"
#include "ui/Display.h"
#include "ui/Form.h"
#include "ui/Screen.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"

namespace {

constexpr int kRepaints = 10;
constexpr int VK_LEFT = 0x25;

// A walk of closes with highs and lows around them, the same on every run.
std::vector<PeriodRecord> periods(int n) {
    std::vector<PeriodRecord> out(static_cast<std::size_t>(n));
    uint32_t seed = 12345;
    int32_t close = 10000;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        int32_t open = close;
        close = std::max(100, close + int32_t((seed >> 16) % 401) - 200);
        PeriodRecord& r = out[std::size_t(i)];
        r.date = 20000101 + i;
        r.open = open;
        r.close = close;
        r.high = std::max(open, close) + int32_t((seed >> 8) % 50);
        r.low = std::min(open, close) - int32_t((seed >> 4) % 50);
        r.volume = 100000 + int32_t(seed % 50000);
    }
    return out;
}

void put32(std::vector<uint8_t>& out, int32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

std::vector<uint8_t> periodBlock(const std::vector<PeriodRecord>& records) {
    std::vector<uint8_t> b(8, 0);
    b.push_back(0x01);
    b.push_back(0x11);
    b.resize(16, 0);
    put32(b, int32_t(records.size()));
    for (const PeriodRecord& r : records)
        for (int32_t v : {r.date, r.open, r.high, r.low, r.close, r.amount, r.volume, r.extra})
            put32(b, v);
    return b;
}

std::vector<uint8_t> minutePacket(int minutes) {
    std::vector<uint8_t> b(26, 0);
    b[0] = uint8_t(1310 & 0xFF);
    b[1] = uint8_t(1310 >> 8);
    b[18] = uint8_t(10000 & 0xFF);
    b[19] = uint8_t(10000 >> 8);
    b[22] = 1;
    b.push_back(0);  // no period table
    b.push_back(0);
    std::vector<uint8_t> model(156, 0);
    model[8] = 0x01;
    model[9] = 0x11;
    std::memcpy(&model[16], &minutes, 4);
    model[44 + 104] = 100;  // lot
    b.insert(b.end(), model.begin(), model.end());
    for (int i = 0; i < minutes; ++i) {
        put32(b, 10000 + (i * 37) % 300 - 150);
        put32(b, 100 * (i + 1) + (i * 13) % 70);
    }
    return b;
}

int countIndicators(int n) {
    std::vector<PeriodRecord> records = periods(n);
    KLineSeries series;
    series.records = records;
    series.rebuild();  // warm: the arrays exist
    series.records = records;
    bench::countRegion([&] { series.rebuild(); });
    std::printf("periods %d\n", n);
    return 0;
}

int countRepaints(const std::string& kind, bool whole) {
    Display display;
    display.createBackBuffer(240, 320);
    setTheDisplay(&display);
    initScreenMetrics(240, 320);
    displayRect() = plat::Rect{0, 0, 240, 320};
    auto form = std::make_unique<Form>(u"chart", new Style());
    Chart* chart;
    if (kind == "kline") {
        auto* k = new KLine();
        form->append(k);
        chart = k;
    } else {
        auto* m = new MinLine();
        m->dataHandler = std::make_shared<MinuteDataHandler>(m);
        form->append(m);
        chart = m;
    }
    display.setCurrent(form.get(), true);
    fitCurrentScreen();
    display.repaintNow();
    if (auto* k = dynamic_cast<KLine*>(chart)) {
        std::vector<uint8_t> b = periodBlock(periods(100));
        k->takeKLineData(b.data(), b.size());
    } else {
        std::vector<uint8_t> p = minutePacket(240);
        auto copy = std::make_unique<uint8_t[]>(p.size() + 1);
        std::memcpy(copy.get(), p.data(), p.size());
        chart->dataHandler->handle(std::move(copy), p.size());
    }
    form->keyPressed(VK_LEFT);  // the cursor shown
    display.repaintNow();
    bench::countRegion([&] {
        for (int i = 0; i < kRepaints; ++i) {
            if (whole) {
                chart->redrawNeeded = true;
                display.repaintNow();
            } else {
                form->keyPressed(VK_LEFT);
                form->keyReleased(VK_LEFT);
            }
        }
    });
    std::fprintf(stderr, "%s\n", plat::toUtf8(chart->dumpText()).c_str());
    display.setCurrent(nullptr, false);
    form.reset();
    setTheDisplay(nullptr);
    std::printf("repaints %d\n", kRepaints);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string what = argc > 1 ? argv[1] : "";
    if (what == "indicators" && argc > 2) return countIndicators(std::atoi(argv[2]));
    if ((what == "kline" || what == "minute") && argc > 2)
        return countRepaints(what, std::strcmp(argv[2], "full") == 0);
    std::fprintf(stderr, "usage: count_charts indicators N | kline|minute full|cursor\n");
    return 2;
}
