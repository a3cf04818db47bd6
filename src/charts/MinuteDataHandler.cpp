/*
 * Unpacks the outer header of minute packets and passes the rest, with the reference price as
 * text, to the chart; mark lists go through whole. The data source is chosen first and the trading
 * periods set next, so both are in place when the minute data is taken.
 */
#include "charts/MinuteDataHandler.h"

#include "charts/MinLine.h"
#include "quotes/PacketReader.h"

MinuteDataHandler::MinuteDataHandler(MinLine* target) : ChartHandler(target) {}

void MinuteDataHandler::handle(std::unique_ptr<uint8_t[]> data, std::size_t length) {
    auto* line = static_cast<MinLine*>(chart);
    if (!line || !data || length < 26) return;
    const uint8_t* bytes = data.get();
    PacketReader in(bytes, length);
    const int type = in.i16();
    in.seek(18);
    const plat::WString reference = plat::format(u"%d", in.i32());
    const int refreshFlag = int8_t(in.u8());
    line->setDataSource(type == kFuturesType ? u"futureminline" : u"stockminline");
    std::size_t start = 26;
    if (type == kFuturesType || type == kStockWithPeriodsType) {
        if (length < 28) return;
        in.seek(26);
        const int n = in.i16();
        // setTradingPeriods gets no length, so the table must be proved whole here. Two periods
        // put the start of the model's packet at 36.
        if (n < 0 || !in.fits(n, 4)) return;
        line->setTradingPeriods(bytes + 28, n);
        start = 28 + 4 * std::size_t(n);
    }
    line->takeMinuteData(bytes + start, type, reference, length - start, refreshFlag);
}

MinuteMarkHandler::MinuteMarkHandler(MinLine* target) : ChartHandler(target) {}

void MinuteMarkHandler::handle(std::unique_ptr<uint8_t[]> data, std::size_t length) {
    if (auto* line = static_cast<MinLine*>(chart); line && data)
        line->takeMarkList(data.get(), length);
}
