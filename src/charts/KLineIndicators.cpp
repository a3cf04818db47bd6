// KDJ(9,3,3) and WR(14) over sliding windows of highs and lows, and the ranges of a window
// of records. The window extremes come from maxima of 2, 4 and 8 records built on each
// other, so every record costs a few comparisons whatever the window.
#include <algorithm>
#include <cfloat>

#include "charts/ChartMath.h"
#include "charts/KLineSeries.h"

namespace {

// Extremes over records max(0, i - 8) .. i and max(0, i - 13) .. i.
struct Windows {
    std::vector<int32_t> high9, low9, high14, low14;
};

template <typename Pick>
void windowExtremes(const std::vector<int32_t>& v, std::vector<int32_t>& out9,
                    std::vector<int32_t>& out14, Pick pick) {
    const int n = int(v.size());
    std::vector<int32_t> m2(v.size()), m4(v.size()), m8(v.size());
    auto at = [](int i) { return std::size_t(std::max(i, 0)); };
    for (int i = 0; i < n; ++i) m2[std::size_t(i)] = pick(v[std::size_t(i)], v[at(i - 1)]);
    for (int i = 0; i < n; ++i) m4[std::size_t(i)] = pick(m2[std::size_t(i)], m2[at(i - 2)]);
    for (int i = 0; i < n; ++i) m8[std::size_t(i)] = pick(m4[std::size_t(i)], m4[at(i - 4)]);
    out9.resize(v.size());
    out14.resize(v.size());
    for (int i = 0; i < n; ++i) {
        out9[std::size_t(i)] = pick(m8[std::size_t(i)], v[at(i - 8)]);
        out14[std::size_t(i)] = pick(pick(m8[std::size_t(i)], m4[at(i - 8)]), m2[at(i - 12)]);
    }
}

}  // namespace

void KLineSeries::rebuildKdjWr() {
    const std::size_t n = records.size();
    std::vector<int32_t> highs(n), lows(n);
    for (std::size_t i = 0; i < n; ++i) {
        highs[i] = records[i].high;
        lows[i] = records[i].low;
    }
    Windows w;
    windowExtremes(highs, w.high9, w.high14, [](int32_t a, int32_t b) { return std::max(a, b); });
    windowExtremes(lows, w.low9, w.low14, [](int32_t a, int32_t b) { return std::min(a, b); });
    float k = 50.0f, d = 50.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const int64_t c = records[i].close;
        // The scans start from 0 and from 99999999.
        const int64_t h9 = std::max(w.high9[i], 0), l9 = std::min(w.low9[i], 99999999);
        const int64_t h14 = std::max(w.high14[i], 0), l14 = std::min(w.low14[i], 99999999);
        if (i > 0) {
            if (h9 == l9) {
                k = 50.0f;
            } else {
                float rsv = float(double(c - l9) * 100.0 / double(h9 - l9));
                k = (2.0f * k + rsv) * 0.33333334f;
            }
            d = (2.0f * d + k) * 0.33333334f;
        }
        kdj[i] = {k, d, 3.0f * k - 2.0f * d};
        wr[i] = i == 0 || h14 == l14 ? 0.0f
                                     : float(double(h14 - c) * 100.0 / double(h14 - l14) * 100.0);
    }
}

int KLineSeries::curveCount(Indicator which) const {
    return which == Indicator::Wr || which == Indicator::Psy ? 1 : 3;
}

float KLineSeries::curve(Indicator which, int i, int k) const {
    const std::size_t r = std::size_t(i), c = std::size_t(k);
    switch (which) {
        case Indicator::Macd:
            return macd[r][c];
        case Indicator::Rsi:
            return rsi[r][c];
        case Indicator::Kdj:
            return kdj[r][c];
        case Indicator::Wr:
            return wr[r];
        case Indicator::Psy:
            return psy[r];
    }
    return 0.0f;
}

ValueRange KLineSeries::priceRange(int first, int last) const {
    ValueRange range;
    for (int i = std::max(first, 0); i <= last && i < size(); ++i) {
        const DisplayRecord& d = display[std::size_t(i)];
        for (int32_t v : {d.high, d.low, d.open, d.close}) range.take(float(v));
        for (int32_t ma : {d.ma5, d.ma10, d.ma30})
            if (ma != 0) range.take(float(ma));
    }
    return range;
}

int32_t KLineSeries::volumeMax(int first, int last) const {
    int32_t v = 0;
    for (int i = std::max(first, 0); i <= last && i < size(); ++i)
        v = std::max(v, display[std::size_t(i)].volume);
    return v;
}

ValueRange KLineSeries::indicatorRange(Indicator which, int first, int last) const {
    ValueRange range;
    const int curves = curveCount(which);
    for (int i = std::max(first, 0); i <= last && i < size(); ++i)
        for (int k = 0; k < curves; ++k) range.take(curve(which, i, k));
    return range;
}
