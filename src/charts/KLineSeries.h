// The periods a candlestick chart holds, in ascending date order, with what is computed
// from them at every merge: the display records (open, close, high, low, the moving
// averages MA5, MA10 and MA30, volume) and the indicators MACD(26,12,9), RSI(6,12,24),
// WR(14), KDJ(9,3,3) and PSY(12). The arithmetic is single precision where the formulas
// say so; every array is rebuilt in one pass over the records.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct PeriodRecord {
    int32_t date = 0;  // as the server sends it (20080808); 0 marks a blank record
    int32_t open = 0, high = 0, low = 0, close = 0;  // thousandths
    int32_t volume = 0;                              // never negative
    int32_t amount = 0;                              // turnover; futures: open interest
    int32_t previousClose = 0;                       // close of the period before
    int32_t change = 0;                              // against previousClose, 1/10000
    int32_t extra = 0;                               // kept, not shown
};

struct DisplayRecord {
    int32_t open = 0, close = 0, high = 0, low = 0;
    int32_t ma5 = 0, ma10 = 0, ma30 = 0;  // 0: not available
    int32_t volume = 0;
};

// The indicator panes, in the order of the pane numbers.
enum class Indicator { Macd = 0, Rsi = 1, Wr = 2, Kdj = 3, Psy = 4 };
constexpr int kIndicatorCount = 5;

// The extremes of a window; empty until a value is taken.
struct ValueRange {
    float max = 0.0f, min = 0.0f;
    bool empty = true;
    void take(float v) {
        if (empty || v > max) max = v;
        if (empty || v < min) min = v;
        empty = false;
    }
};

class KLineSeries {
  public:
    std::vector<PeriodRecord> records;
    std::vector<DisplayRecord> display;
    // Per record: MACD {DIF, DEA, MACD} in thousandths, RSI {6, 12, 24} and WR, PSY in
    // hundredths of a percent, KDJ {K, D, J} in percent.
    std::vector<std::array<float, 3>> macd, rsi, kdj;
    std::vector<float> wr, psy;

    int size() const { return int(records.size()); }
    // Recomputes every derived array for all records.
    void rebuild();
    // The values of one indicator's curves at record i (1 or 3 of them).
    int curveCount(Indicator which) const;
    float curve(Indicator which, int i, int k) const;

    // Price extremes over records first..last (highs, lows, opens, closes and the averages
    // that exist) and the largest volume.
    ValueRange priceRange(int first, int last) const;
    int32_t volumeMax(int first, int last) const;
    ValueRange indicatorRange(Indicator which, int first, int last) const;

  private:
    void rebuildAverages();
    bool isFlat(std::size_t n) const;
    void rebuildMacd();
    void rebuildRsiPsy();
    void rebuildKdjWr();
};
