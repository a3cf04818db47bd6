// The fund chart's data handler (channel 30): each packet goes to the chart's model.
#pragma once

#include "charts/Chart.h"

class FundLine;

class FundDataHandler : public ChartHandler {
  public:
    explicit FundDataHandler(FundLine* chart);
    void handle(std::unique_ptr<uint8_t[]> data, std::size_t length) override;
};
