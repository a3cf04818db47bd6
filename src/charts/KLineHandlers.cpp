/*
 * Checks what arrives on the two channels just enough to pass it on: a period packet loses its
 * 20-byte head, a mark list goes whole to takeMarkList, and the bytes last only for the call.
 */
#include "charts/KLineHandlers.h"

#include "charts/KLine.h"
#include "quotes/PacketReader.h"

KLineDataHandler::KLineDataHandler(KLine* target) : ChartHandler(target) {}

void KLineDataHandler::handle(std::unique_ptr<uint8_t[]> data, std::size_t length) {
    auto* line = static_cast<KLine*>(chart);
    if (!line || !data || length < 20) return;
    PacketReader in(data.get(), length);
    if (in.i16() == KLine::kPeriodType) line->takeKLineData(data.get() + 20, length - 20);
}

KLineMarkHandler::KLineMarkHandler(KLine* target) : ChartHandler(target) {}

void KLineMarkHandler::handle(std::unique_ptr<uint8_t[]> data, std::size_t length) {
    if (auto* line = static_cast<KLine*>(chart); line && data)
        line->takeMarkList(data.get(), length);
}
