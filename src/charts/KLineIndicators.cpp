// KDJ(9,3,3) and WR(14) over sliding windows of highs and lows, and the ranges of a window
// of records. The window extremes come from maxima of 2, 4 and 8 records built on each
// other, so every record costs a few comparisons whatever the window.
#include <algorithm>
#include <cfloat>
#include <memory>

#include "charts/ChartMath.h"
#include "charts/KLineSeries.h"

namespace {

// out[i] = pick(a[i], b[max(i - shift, 0)]); out may be a.
template <typename Pick>
void combine(const int32_t* a, const int32_t* b, int32_t* out, std::size_t n, std::size_t shift,
             Pick pick) {
    const std::size_t head = std::min(n, shift);
    for (std::size_t i = 0; i < head; ++i) out[i] = pick(a[i], b[0]);
    for (std::size_t i = head; i < n; ++i) out[i] = pick(a[i], b[i - shift]);
}

// Extremes of v over records max(0, i - 8) .. i (out9) and max(0, i - 13) .. i (out14);
// m holds three scratch arrays of n.
template <typename Pick>
void windowExtremes(const int32_t* v, int32_t* out9, int32_t* out14, int32_t* m, std::size_t n,
                    Pick pick) {
    int32_t *m2 = m, *m4 = m + n, *m8 = m + 2 * n;
    combine(v, v, m2, n, 1, pick);
    combine(m2, m2, m4, n, 2, pick);
    combine(m4, m4, m8, n, 4, pick);
    combine(m8, v, out9, n, 8, pick);
    combine(m8, m4, out14, n, 8, pick);
    combine(out14, m2, out14, n, 12, pick);
}

}  // namespace

void KLineSeries::rebuildKdjWr() {
    const std::size_t n = records.size();
    if (n == 0) return;
    // highs, lows, their windows of 9 and 14, and three scratch arrays; never read unwritten.
    std::unique_ptr<int32_t[]> buffer(new int32_t[9 * n]);
    int32_t *highs = buffer.get(), *lows = highs + n;
    int32_t *high9 = lows + n, *high14 = high9 + n, *low9 = high14 + n, *low14 = low9 + n;
    // The scans start from 0 and from 99999999.
    for (std::size_t i = 0; i < n; ++i) {
        highs[i] = std::max(records[i].high, 0);
        lows[i] = std::min(records[i].low, 99999999);
    }
    auto larger = [](int32_t a, int32_t b) { return std::max(a, b); };
    auto smaller = [](int32_t a, int32_t b) { return std::min(a, b); };
    windowExtremes(highs, high9, high14, low14 + n, n, larger);
    windowExtremes(lows, low9, low14, low14 + n, n, smaller);
    float k = 50.0f, d = 50.0f;
    std::array<float, 3>* kdjOut = kdj.data();
    float* wrOut = wr.data();
    for (std::size_t i = 0; i < n; ++i) {
        const int64_t c = records[i].close;
        const int64_t h9 = high9[i], l9 = low9[i], h14 = high14[i], l14 = low14[i];
        if (i > 0) {
            if (h9 == l9) {
                k = 50.0f;
            } else {
                float rsv = float(double(c - l9) * 100.0 / double(h9 - l9));
                k = (2.0f * k + rsv) * 0.33333334f;
            }
            d = (2.0f * d + k) * 0.33333334f;
        }
        kdjOut[i] = {k, d, 3.0f * k - 2.0f * d};
        wrOut[i] = i == 0 || h14 == l14
                       ? 0.0f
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
