#include "charts/KLineSeries.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "charts/ChartMath.h"

void KLineSeries::rebuild() {
    const std::size_t n = records.size();
    // Every pass writes each entry of its arrays, so they are only sized, not cleared.
    display.resize(n);
    macd.resize(n);
    rsi.resize(n);
    kdj.resize(n);
    wr.resize(n);
    psy.resize(n);
    rebuildAverages();
    rebuildMacd();
    rebuildRsiPsy();
    rebuildKdjWr();
}

// Whether the records show no price movement: the highest of their highs and available
// averages (not 0) equals the lowest of their lows and averages. Blank records take no
// part. When some high lies above some low that cannot be, so the averages are looked at
// only for level (or crossed) highs and lows.
bool KLineSeries::isFlat(std::size_t n) const {
    const PeriodRecord* r = records.data();
    int32_t high = INT32_MIN, low = INT32_MAX;
    for (std::size_t i = 0; i < n; ++i) {
        if (r[i].date == 0) continue;
        high = std::max(high, r[i].high);
        low = std::min(low, r[i].low);
    }
    if (high > low) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (r[i].date == 0) continue;
        const DisplayRecord& d = display[i];
        for (int32_t ma : {d.ma5, d.ma10, d.ma30}) {
            if (ma == 0) continue;
            high = std::max(high, ma);
            low = std::min(low, ma);
        }
    }
    return high == low;
}

// MA5, MA10 and MA30 over the last closes, each from the first record that has enough of
// them (0 before), with the display records; then the price extremes. The first 30
// records, where the windows still fill, go apart from the rest.
void KLineSeries::rebuildAverages() {
    const std::size_t n = records.size();
    const PeriodRecord* r = records.data();
    DisplayRecord* out = display.data();
    int64_t sum5 = 0, sum10 = 0, sum30 = 0;
    // An average of 32-bit closes lies between them, so it fits 32 bits.
    auto put = [&](std::size_t i, int32_t ma5, int32_t ma10, int32_t ma30) {
        const PeriodRecord& p = r[i];
        out[i] = p.date == 0 ? DisplayRecord{} : DisplayRecord{p.open, p.close, p.high, p.low,
                                                               ma5,    ma10,    ma30,   p.volume};
    };
    const std::size_t head = std::min<std::size_t>(n, 30);
    for (std::size_t i = 0; i < head; ++i) {
        const int64_t c = r[i].close;
        sum5 += c - (i >= 5 ? r[i - 5].close : 0);
        sum10 += c - (i >= 10 ? r[i - 10].close : 0);
        sum30 += c;
        put(i, i >= 4 ? int32_t(sum5 / 5) : 0, i >= 9 ? int32_t(sum10 / 10) : 0,
            i >= 29 ? int32_t(sum30 / 30) : 0);
    }
    for (std::size_t i = head; i < n; ++i) {
        const int64_t c = r[i].close;
        sum5 += c - r[i - 5].close;
        sum10 += c - r[i - 10].close;
        sum30 += c - r[i - 30].close;
        put(i, int32_t(sum5 / 5), int32_t(sum10 / 10), int32_t(sum30 / 30));
    }
    // A list without any price movement shows no prices, only its volumes.
    if (!isFlat(n)) return;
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

// RSI(6,12,24) and PSY(12) from the moves of the closes.
void KLineSeries::rebuildRsiPsy() {
    constexpr int kPeriods[3] = {6, 12, 24};
    float up[3] = {}, all[3] = {};
    // The rises of the last moves, newest in bit 0, and how many of the last 12 rose.
    uint32_t rises = 0;
    int ups = 0;
    // PSY of 0 to 12 rises, in hundredths of a percent.
    static constexpr std::array<float, 13> kPsy = [] {
        std::array<float, 13> t{};
        for (int u = 0; u <= 12; ++u) t[std::size_t(u)] = float(u * 10000 / 12);
        return t;
    }();
    const std::size_t n = records.size();
    const PeriodRecord* r = records.data();
    std::array<float, 3>* out = rsi.data();
    float* psyOut = psy.data();
    if (n > 0) out[0] = {};
    for (std::size_t i = 1; i < n; ++i) {
        int64_t d = int64_t(r[i].close) - r[i - 1].close;
        rises = (rises << 1) | uint32_t(d > 0);
        ups += int(d > 0) - int((rises >> 12) & 1);
        psyOut[i] = kPsy[std::size_t(ups)];
        float rise = float(10 * std::max<int64_t>(d, 0));
        float move = float(10 * (d < 0 ? -d : d));
        for (int k = 0; k < 3; ++k) {
            const int p = kPeriods[k];
            up[k] = float(double(float(p - 1) * up[k] + rise) / double(p));
            all[k] = float(double(float(p - 1) * all[k] + move) / double(p));
            if (std::fabs(all[k]) < FLT_MIN) all[k] = 1.0f;
            out[i][std::size_t(k)] = float(double(up[k] / all[k]) * 10000.0);
        }
    }
    // PSY needs 12 moves.
    std::fill_n(psy.begin(), std::min<std::size_t>(n, 12), 0.0f);
}
