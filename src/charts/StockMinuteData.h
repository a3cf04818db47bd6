// The minute model of stocks, funds, bonds and indices: the stock minute packet (normal or
// extended layout), the running average price, the extra line of the extended layout as
// prices, and the type-1020 time-mark list.
//
// Packet (little-endian): i16 layout at 0 (1794 = extended), i16 security type at 8, then
//   normal:   i32 count n at 16 (its low 16 bits, signed), i16 last-minute index at 20, the
//             quote block at 44, n records {i32 price, i32 cumulative volume} from 156;
//   extended: the quote block at 16, i32 count at 96, n records {i32 price, i32 cumulative
//             volume, i16 extra (change against the previous close in ten-thousandths),
//             6 bytes} from 100.
// The quote block is 80 bytes for indices, 88 for class 0x8000 and 112 for the others.
#pragma once

#include "charts/MinuteDataSource.h"

class StockMinuteData : public MinuteDataSource {
  public:
    static constexpr int kDayMinutes = 241;  // the table holds at least the default day
    static constexpr int kExtendedLayout = 1794;
    static constexpr int kMarkListType = 1020;

    StockMinuteData() : MinuteDataSource(240) {}

    bool hasExtendedRecords() const override { return extendedRecords; }
    int getMarkCount() const override { return int(marks.size()); }
    int getMarkMinute(int index) const override;
    int getMarkKind(int minute) const override;
    plat::WString getMarkText(int minute) const override;
    float getTotalAmount() const override { return totalAmount; }
    bool isNotIndex() const override { return (getMarketType() & 0xF000) != 0; }
    bool parseMinutePacket(const uint8_t* data, int type, const plat::WString& referenceText,
                           std::size_t length, int refreshFlag) override;
    bool parseMarkList(const uint8_t* data, std::size_t length) override;
    void notifyMarksChanged() override { notifyListeners(1); }

    // The minute a mark's HHMMSS time falls on (seconds ignored, the midday break skipped).
    static int markMinuteOf(int time);

  protected:
    int defaultClock(int minute) const override {
        return minute <= 120 ? minute + 570 : minute + 660;
    }

  private:
    struct Mark {
        int time, minute;
    };
    void completeMinutes(int quoteClass);
    void mapMarks();

    bool extendedRecords = false;
    float totalAmount = 0.0f;
    std::vector<Mark> marks;
    bool marksReceived = false, marksMapped = false;
};
