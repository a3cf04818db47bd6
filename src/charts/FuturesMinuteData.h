// The minute model of futures: prices, average prices and volumes of the day with the
// futures quote values (previous settlement, open interest and its change). Every futures
// packet brings its session table (see MinuteDataHandler); there are no time marks.
//
// Packet (little-endian): i16 security type at 8, i16 count n at 16, i16 last-minute index
// at 20, the 96-byte quote block at 44 (open 0, high 4, low 8, latest 12, open interest 20,
// bid volume 28, ask volume 36, previous settlement 40, previous open interest 72), n
// records {i32 price, i32 cumulative volume} from 156.
#pragma once

#include "charts/MinuteDataSource.h"

class FuturesMinuteData : public MinuteDataSource {
  public:
    FuturesMinuteData() : MinuteDataSource(1) {}

    // The reference of colours and of the percentage axis is the previous settlement.
    int getPreClose() const override { return preSettlePrice; }
    int getPreSettlePrice() const override { return preSettlePrice; }
    int getOpenInterestChange() const override { return openInterestChange; }
    float getOpenInterest() const override { return openInterest; }
    bool isNotIndex() const override { return true; }
    bool parseMinutePacket(const uint8_t* data, int type, const plat::WString& referenceText,
                           std::size_t length, int refreshFlag) override;
    bool parseMarkList(const uint8_t* data, std::size_t length) override;

  protected:
    // Without a session table a minute is midnight.
    int defaultClock(int) const override { return 0; }

  private:
    void completeMinutes();

    int preSettlePrice = 0;
    int openInterestChange = 0;
    float openInterest = 0.0f;
};
