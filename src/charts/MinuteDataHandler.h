// The two data handlers of the intraday chart: minute packets (channel 13) and time-mark
// lists (channel 16).
//
// Minute packet header (little-endian): i16 type at 0 (1110 futures with a trading-period
// table, 1310 stock with a table, anything else stock without one), i32 reference price at
// 18 (thousandths), i8 refresh flag at 22; types 1110 and 1310 then carry an i16 period
// count n at 26 and n periods {u16 start, u16 end} (clock minutes since midnight) from 28.
// The model's own packet follows at 26, or at 28 + 4n.
#pragma once

#include "charts/Chart.h"

class MinLine;

class MinuteDataHandler : public ChartHandler {
  public:
    static constexpr int kFuturesType = 1110;
    static constexpr int kStockWithPeriodsType = 1310;

    explicit MinuteDataHandler(MinLine* chart);
    void handle(std::unique_ptr<uint8_t[]> data, std::size_t length) override;
};

class MinuteMarkHandler : public ChartHandler {
  public:
    explicit MinuteMarkHandler(MinLine* chart);
    void handle(std::unique_ptr<uint8_t[]> data, std::size_t length) override;
};
