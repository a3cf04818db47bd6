/*
 * Decodes stock and index minute packets and time-mark lists into the table that the chart reads.
 * A minute packet is checked whole, then its quote block, its records and the derived prices are
 * filled in that order, because each step uses values of the one before. Marks and minutes may
 * arrive in either order: whichever comes second triggers the mapping of marks to minutes.
 * Listeners are told only after the data is complete.
 */
#include "charts/StockMinuteData.h"

#include <algorithm>

#include "charts/ChartMath.h"
#include "net/PageTimings.h"
#include "platform/Time.h"
#include "quotes/PacketReader.h"
#include "quotes/QuoteValues.h"

namespace {

// The quote block's length and the offsets of its volumes for a quote class.
struct BlockLayout {
    int length;
    int bids[5], asks[5];
    int levels;
    int lotOffset;
};

// Offsets count from the start of the quote block. An index has one bid and one ask volume; the
// unused array entries are zero and levels keeps the loop away from them.
BlockLayout blockLayoutOf(int quoteClass) {
    if (quoteClass == 0) return {80, {32}, {36}, 1, 76};
    if (quoteClass == 0x8000) return {88, {40, 44, 48, 52, 56}, {60, 64, 68, 72, 76}, 5, 80};
    return {112, {28, 36, 44, 52, 60}, {68, 76, 84, 92, 100}, 5, 104};
}

}  // namespace

bool StockMinuteData::parseMinutePacket(const uint8_t* data, int, const plat::WString& reference,
                                        std::size_t length, int flag) {
    // These two change even when the packet is then refused, so the old minutes remain readable
    // but are no longer marked ready.
    refreshFlag = flag;
    dataReady = false;
    PacketReader in(data, length);
    if (length < 16) return false;
    const int layout = in.i16();
    in.seek(8);
    const int16_t type = in.i16();
    const int quoteClass = marketTypeOf(type) & 0xF000;
    const BlockLayout block = blockLayoutOf(quoteClass);
    // Each packet says its own layout.
    const bool extended = layout == kExtendedLayout;
    const std::size_t blockAt = extended ? 16 : 44;
    const std::size_t countAt = extended ? 96 : 16;
    const std::size_t recordsAt = extended ? 100 : 156;
    const int recordSize = extended ? 16 : 8;
    in.seek(countAt);
    const int n = int16_t(uint16_t(in.u32()));  // the low 16 bits count, signed
    // Every field is read only once the packet is known to hold it.
    if (length - 16 < std::size_t(block.length) || length < blockAt + block.length || !in.ok() ||
        n < 0 || length < recordsAt ||
        !PacketReader(data + recordsAt, length - recordsAt).fits(n, recordSize)) {
        recordsValid = false;
        return false;
    }
    extendedRecords = extended;
    securityType = type;
    const uint8_t* quote = data + blockAt;
    int lastIndex = 0;
    if (!extended) {
        in.seek(20);
        lastIndex = in.i16();
    }
    int64_t bid = 0, ask = 0;
    for (int i = 0; i < block.levels; ++i) {
        bid += blockInt(quote, std::size_t(block.bids[i]));
        ask += blockInt(quote, std::size_t(block.asks[i]));
    }
    int64_t sum = ask + bid;
    // Bids of 300 against asks of 100 give 200 * 100 / 400 = 50. With no orders at all the divisor
    // 1 avoids 0 / 0 and the ratio is 0.
    orderRatio = float(double(bid - ask) * 100.0 / double(sum != 0 ? sum : 1));
    takePrices(quote);
    const int32_t dayVolume = blockInt(quote, 16);
    PacketReader turnoverIn(quote + 20, 4);
    const float turnover = finiteOr0(turnoverIn.f32());
    int32_t lot = blockInt(quote, std::size_t(block.lotOffset));
    if (lot == 0) lot = 1;
    // The same divisor serves the day's total and the records, which keeps both in one unit: with
    // a lot of 100, 12300 becomes 123.
    const int32_t divisor = type == 4362 || quoteClass == 0x8000 ? 1 : lot;
    preClose = referenceOf(reference);
    lastTime = lastTimeOf(lastIndex);
    totalVolume = clampToInt(int64_t(dayVolume) / divisor);

    minuteCount = n;
    // The table may be longer than minuteCount; the entries past n stay zero and the getters do
    // not reach them.
    minutes.assign(std::size_t(std::max(n, kDayMinutes)), Minute{});
    PacketReader records(data + recordsAt, length - recordsAt);
    int64_t previous = 0;
    for (int i = 0; i < n; ++i) {
        Minute& m = minutes[std::size_t(i)];
        m.price = records.i32();
        int64_t cumulative = int64_t(records.i32()) / divisor;
        if (extended) {
            m.extra = records.i16();
            records.skip(6);
        }
        // Records carry running totals, so 500, 800, 800 become 500, 300, 0. A total that falls
        // counts as no volume, and the next minute is measured from the lower total.
        m.volume = clampToInt(std::max<int64_t>(0, cumulative - previous));
        previous = cumulative;
    }
    totalAmount = turnover * (quoteClass == 0 ? 0.01f : 0.0001f);
    recordsValid = true;
    completeMinutes(quoteClass);
    // A mark list that came before any valid minutes was kept unmapped and gets its minutes here.
    if (marksReceived) mapMarks();
    dataReady = true;
    notifyDataChanged();
    return true;
}

// Extra prices from their changes, minutes without trades carried on, and the running
// average price (indices have none).
void StockMinuteData::completeMinutes(int quoteClass) {
    // The sums run over the whole day, so each average covers all minutes up to its own: 2 lots at
    // 10000 and 1 at 10300 give 10100. Until something trades, the average is the price itself.
    float volumeSum = 0.0f, amountSum = 0.0f;
    for (int i = 0; i < minuteCount; ++i) {
        Minute& m = minutes[std::size_t(i)];
        // A change of 250 on a close of 10000 gives about 10250. In the normal layout the change
        // is 0, so the extra price equals the previous close.
        m.extra = truncToInt(double((float(m.extra) * 0.0001f + 1.0f) * float(preClose)));
        if (m.price == 0) {
            if (i == 0) {
                m.price = m.extra = firstPrice();
            } else {
                // The entry before is already filled, so a price is carried across a gap of any
                // length.
                m.price = minutes[std::size_t(i) - 1].price;
                m.extra = minutes[std::size_t(i) - 1].extra;
            }
        }
        if (quoteClass == 0) continue;
        volumeSum += float(m.volume) * 100.0f;
        amountSum = float(double(amountSum) + double(m.price) * double(m.volume) * 100.0);
        m.average = volumeSum < 0.0000001f ? m.price : truncToInt(double(amountSum / volumeSum));
    }
}

bool StockMinuteData::parseMarkList(const uint8_t* data, std::size_t length) {
    PacketReader in(data, length);
    int type = in.i16();
    int32_t m = in.i32();
    // Everything is checked before marks.clear(), so a refused list leaves the old marks in place.
    bool taken = length > 13 && type == kMarkListType && isExactLength(length, 14, m, 4);
    if (taken) {
        in.seek(14);
        marks.clear();
        marks.reserve(std::size_t(m));
        for (int i = 0; i < m; ++i) marks.push_back(Mark{in.i32(), 0});
        marksReceived = true;
        marksMapped = false;
        // Without valid minutes the marks wait for the next accepted minute packet, and no
        // listener is told yet.
        if (recordsValid) {
            mapMarks();
            notifyMarksChanged();
        }
    }
    if (!(taken && marksMapped)) pageTimings().parseEndTick.store(plat::tickCount());
    return taken;
}

int StockMinuteData::markMinuteOf(int time) {
    // 101530 gives 10 * 60 + 15 - 570 = 45, and 130500 gives 785 - 660 = 125. Times before 9:30
    // fall on minute 0, and 150000 is held at 239 instead of 240.
    int h = time / 10000, m = (time % 10000) / 100;
    if (h < 12) return std::max(0, h * 60 + m - 570);
    return std::min(239, h * 60 + m - 660);
}

void StockMinuteData::mapMarks() {
    for (Mark& mark : marks) mark.minute = markMinuteOf(mark.time);
    marksMapped = true;
}

int StockMinuteData::getMarkMinute(int index) const {
    if (index < 0 || index >= int(marks.size())) return -1;
    return marks[std::size_t(index)].minute;
}

int StockMinuteData::getMarkKind(int minute) const {
    if (minute < 0 || !marksMapped) return -1;
    int count = 0;
    for (const Mark& mark : marks)
        if (mark.minute == minute && ++count >= 2) return 2;
    return -1;
}

plat::WString StockMinuteData::getMarkText(int minute) const {
    plat::WString text;
    if (!marksMapped) return text;
    for (const Mark& mark : marks) {
        if (mark.minute != minute) continue;
        if (!text.empty()) text += u',';
        text += plat::format(u"%d", mark.time);
    }
    return text;
}
