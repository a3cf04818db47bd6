// The candlestick chart's data handlers: period records (channel 14) and time-mark lists
// (channel 17).
#pragma once

#include "charts/Chart.h"

class KLine;

class KLineDataHandler : public ChartHandler {
  public:
    explicit KLineDataHandler(KLine* chart);
    // A packet of type 1010 gives its block from offset 20 to the chart; others are dropped.
    void handle(std::unique_ptr<uint8_t[]> data, std::size_t length) override;
};

class KLineMarkHandler : public ChartHandler {
  public:
    explicit KLineMarkHandler(KLine* chart);
    void handle(std::unique_ptr<uint8_t[]> data, std::size_t length) override;
};
