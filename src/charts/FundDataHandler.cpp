/*
 * Lends each packet's bytes to the FundLine; the buffer is freed when handle returns, so the
 * pointer must not be kept.
 */
#include "charts/FundDataHandler.h"

#include "charts/FundLine.h"

FundDataHandler::FundDataHandler(FundLine* target) : ChartHandler(target) {}

void FundDataHandler::handle(std::unique_ptr<uint8_t[]> data, std::size_t length) {
    if (auto* line = static_cast<FundLine*>(chart); line && data)
        line->takeFundData(data.get(), length);
}
