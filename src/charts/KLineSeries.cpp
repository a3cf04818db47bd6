#include "charts/KLineSeries.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "charts/ChartMath.h"

namespace {

// MA over the last `n` closes, from the first record that has n of them; 0 before.
void movingAverage(const std::vector<PeriodRecord>& records, int n, std::vector<DisplayRecord>& out,
                   int32_t DisplayRecord::*field) {
    int64_t sum = 0;
    const int count = int(records.size());
    for (int i = 0; i < count; ++i) {
        sum += records[std::size_t(i)].close;
        if (i >= n) sum -= records[std::size_t(i - n)].close;
        out[std::size_t(i)].*field = i >= n - 1 ? clampToInt(sum / n) : 0;
    }
}

}  // namespace

void KLineSeries::rebuild() {
    const std::size_t n = records.size();
    display.assign(n, DisplayRecord{});
    macd.assign(n, {});
    rsi.assign(n, {});
    kdj.assign(n, {});
    wr.assign(n, 0.0f);
    psy.assign(n, 0.0f);
    rebuildAverages();
    rebuildMacd();
    rebuildRsi();
    rebuildKdjWr();
    rebuildPsy();
}

void KLineSeries::rebuildAverages() {
    movingAverage(records, 5, display, &DisplayRecord::ma5);
    movingAverage(records, 10, display, &DisplayRecord::ma10);
    movingAverage(records, 30, display, &DisplayRecord::ma30);
    int32_t high = INT32_MIN, low = INT32_MAX;
    auto take = [&](int32_t hi, int32_t lo) {
        high = std::max(high, hi);
        low = std::min(low, lo);
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        const PeriodRecord& r = records[i];
        DisplayRecord& d = display[i];
        if (r.date == 0) {
            d = DisplayRecord{};
            continue;
        }
        d.open = r.open;
        d.close = r.close;
        d.high = r.high;
        d.low = r.low;
        d.volume = r.volume;
        take(r.high, r.low);
        for (int32_t ma : {d.ma5, d.ma10, d.ma30})
            if (ma != 0) take(ma, ma);
    }
    // A list without any price movement shows no prices, only its volumes.
    if (high != low) return;
    for (DisplayRecord& d : display) d = DisplayRecord{0, 0, 0, 0, 0, 0, 0, d.volume};
}

void KLineSeries::rebuildMacd() {
    float ema12 = 0.0f, ema26 = 0.0f, dea = 0.0f;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const int32_t c = records[i].close;
        if (i == 0) {
            ema12 = ema26 = float(c);
            dea = 0.0f;
        } else {
            ema12 = (11.0f * ema12 + float(2 * int64_t(c))) / 13.0f;
            ema26 = (25.0f * ema26 + float(2 * int64_t(c))) / 27.0f;
            int64_t diff = truncToInt(double(ema12 - ema26));
            dea = (8.0f * dea + float(2 * diff)) / 10.0f;
        }
        float dif = ema12 - ema26;
        macd[i] = {dif, dea, float(double(dif - dea) * 2.0)};
    }
}

void KLineSeries::rebuildRsi() {
    constexpr int kPeriods[3] = {6, 12, 24};
    float up[3] = {}, all[3] = {};
    for (std::size_t i = 1; i < records.size(); ++i) {
        int64_t d = int64_t(records[i].close) - records[i - 1].close;
        float rise = float(10 * std::max<int64_t>(d, 0));
        float move = float(10 * (d < 0 ? -d : d));
        for (int k = 0; k < 3; ++k) {
            const int n = kPeriods[k];
            up[k] = float(double(float(n - 1) * up[k] + rise) / double(n));
            all[k] = float(double(float(n - 1) * all[k] + move) / double(n));
            if (std::fabs(all[k]) < FLT_MIN) all[k] = 1.0f;
            rsi[i][std::size_t(k)] = float(double(up[k] / all[k]) * 10000.0);
        }
    }
}

void KLineSeries::rebuildPsy() {
    int ups = 0;
    const int n = int(records.size());
    for (int i = 1; i < n; ++i) {
        ups += records[std::size_t(i)].close > records[std::size_t(i) - 1].close;
        if (i > 12) ups -= records[std::size_t(i) - 12].close > records[std::size_t(i) - 13].close;
        if (i >= 12) psy[std::size_t(i)] = float(ups * 10000 / 12);
    }
}
