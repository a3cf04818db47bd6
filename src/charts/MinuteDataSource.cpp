/*
 * Holds what the minute models share: the session table that turns minute indexes into clock
 * times, and small decoders for quote fields. The session length is the sum of the periods, so the
 * table and the length are replaced together.
 */
#include "charts/MinuteDataSource.h"

#include <algorithm>
#include <cstdint>

#include "quotes/PacketReader.h"
#include "quotes/QuoteValues.h"

int MinuteDataSource::getMarketType() const {
    return marketTypeOf(securityType);
}

plat::WString MinuteDataSource::getMinuteTimeText(int minute) const {
    int clock = -1;
    // Both ends are inclusive and the first match wins, so a shared boundary belongs to the
    // earlier period. With 570-690 and 780-900, minute 120 reads 11:30 and minute 121 reads 13:01.
    for (const Period& p : periods)
        if (minute >= p.firstMinute && minute <= p.firstMinute + p.length) {
            clock = p.startClock + (minute - p.firstMinute);
            break;
        }
    // Reached without a session table or for a minute outside it.
    if (clock < 0) clock = defaultClock(minute);
    return plat::format(u"%02d:%02d", clock / 60, clock % 60);
}

plat::WString MinuteDataSource::getAxisTimeText(int k) const {
    return getMinuteTimeText(int(int64_t(k) * sessionMinutes / 2));
}

void MinuteDataSource::setTradingPeriods(const uint8_t* table, int count) {
    if (!table || count <= 0) return;
    PacketReader in(table, std::size_t(count) * 4);
    // The table is built aside, so a refused one leaves the old periods and length untouched.
    std::vector<Period> next;
    next.reserve(std::size_t(count));
    int first = 0;
    for (int i = 0; i < count; ++i) {
        int start = in.u16(), end = in.u16();
        // A period that ends before it starts lasts no minute (the axis stays sound).
        int length = std::max(0, end - start);
        next.push_back(Period{first, start, length});
        first += length;
        // More trading minutes than a day has: not a session table.
        if (first > kMinutesPerDay) return;
    }
    periods = std::move(next);
    sessionMinutes = first;
}

int32_t MinuteDataSource::blockInt(const uint8_t* block, std::size_t offset) {
    PacketReader in(block + offset, 4);
    return in.i32();
}

void MinuteDataSource::takePrices(const uint8_t* block) {
    openPrice = blockInt(block, 0);
    highPrice = blockInt(block, 4);
    lowPrice = blockInt(block, 8);
    lastPrice = blockInt(block, 12);
}

int MinuteDataSource::lastTimeOf(int k) {
    // Index 120 gives 690, thus 1130; index 121 gives 691 + 90 = 781, thus 1301.
    int t = k + 570;
    if (k > 120) t += 90;
    return (t / 60) * 100 + t % 60;
}

int MinuteDataSource::referenceOf(const plat::WString& text) {
    return plat::toInt(text);
}
