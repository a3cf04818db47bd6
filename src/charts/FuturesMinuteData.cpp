/*
 * Turns a futures minute packet into per-minute prices, volumes and averages together with the
 * day's quote values. parseMinutePacket checks the lengths before it replaces any stored quotes or
 * minutes, then has completeMinutes fill gaps and averages, and only afterwards sets dataReady and
 * notifies the listeners.
 */
#include "charts/FuturesMinuteData.h"

#include <algorithm>

#include "charts/ChartMath.h"
#include "net/PageTimings.h"
#include "platform/Time.h"
#include "quotes/PacketReader.h"

namespace {

// Records take 8 bytes each, so 241 of them need 156 + 1928 = 2084 bytes.
constexpr std::size_t kBlockAt = 44, kBlockLength = 96, kRecordsAt = 156;

}  // namespace

bool FuturesMinuteData::parseMinutePacket(const uint8_t* data, int, const plat::WString& reference,
                                          std::size_t length, int flag) {
    refreshFlag = flag;
    dataReady = false;
    if (!data || length <= kBlockAt + kBlockLength) {  // the quote block must be whole
        recordsValid = false;
        return false;
    }
    PacketReader in(data, length);
    in.seek(8);
    const int16_t type = in.i16();
    in.seek(16);
    const int n = in.i16();
    in.seek(20);
    const int lastIndex = in.i16();
    // The records must fit from their offset; a packet of no records needs only the block.
    if (n < 0 || (n > 0 && (length < kRecordsAt ||
                            !PacketReader(data + kRecordsAt, length - kRecordsAt).fits(n, 8)))) {
        recordsValid = false;
        return false;
    }
    securityType = type;
    const uint8_t* block = data + kBlockAt;
    int64_t bid = blockInt(block, 28), ask = blockInt(block, 36);
    // The surplus of bids as a percentage of both sides: 300 against 100 gives 50. It is 0 when
    // the two sum to zero, which would otherwise be the divisor.
    orderRatio = bid + ask == 0 ? 0.0f : float(double(bid - ask) * 100.0 / double(bid + ask));
    takePrices(block);
    preClose = referenceOf(reference);
    lastTime = lastTimeOf(lastIndex);

    minuteCount = n;
    minutes.assign(std::size_t(n), Minute{});
    totalVolume = 0;
    if (n > 0) {
        PacketReader records(data + kRecordsAt, length - kRecordsAt);
        // Turns running totals into volumes per minute. Totals of 100, 150, 140, 170 give 100, 50,
        // 0, 30: a fall counts as no volume, and the next minute is measured from the lower total.
        // totalVolume keeps the highest, 170.
        int64_t previous = 0;
        for (int i = 0; i < n; ++i) {
            Minute& m = minutes[std::size_t(i)];
            m.price = records.i32();
            int32_t cumulative = records.i32();
            m.volume = clampToInt(std::max<int64_t>(0, int64_t(cumulative) - previous));
            previous = cumulative;
            totalVolume = std::max(totalVolume, cumulative);
        }
    }
    int32_t interest = blockInt(block, 20);
    openInterest = float(interest);
    preSettlePrice = blockInt(block, 40);
    openInterestChange = clampToInt(int64_t(interest) - blockInt(block, 72));
    recordsValid = true;
    // Needs every price and volume in place, and listeners must not see minutes without averages.
    completeMinutes();
    dataReady = true;
    pageTimings().parseEndTick.store(plat::tickCount());
    notifyDataChanged();
    return true;
}

void FuturesMinuteData::completeMinutes() {
    float volumeSum = 0.0f, amountSum = 0.0f;
    for (int i = 0; i < minuteCount; ++i) {
        Minute& m = minutes[std::size_t(i)];
        // Going forward, a run of zero prices takes the last price before it, since each
        // predecessor is already filled.
        if (m.price == 0) m.price = i == 0 ? firstPrice() : minutes[std::size_t(i) - 1].price;
        volumeSum += float(m.volume);
        amountSum += float(m.price) * float(m.volume);
        // The average is weighted by volume: 10 at 3500 and 30 at 3520 give 3515. Until something
        // is traded it is the minute's own price.
        m.average =
            double(volumeSum) < 0.0000001 ? m.price : truncToInt(double(amountSum / volumeSum));
    }
}

// The list's content is ignored; only the end of parsing is recorded.
bool FuturesMinuteData::parseMarkList(const uint8_t*, std::size_t) {
    pageTimings().parseEndTick.store(plat::tickCount());
    return true;
}
