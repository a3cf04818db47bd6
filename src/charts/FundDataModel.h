// A fund's net-value history: the 121-byte header (names, latest values, state) and one
// record per day (date, unit net value, cumulative net value, a comparison series), the
// growth of the fund and of the comparison since their first non-zero value, and the
// extremes of every series for the chart's scale.
//
// Packet (channel 30, little-endian): comparison name (16 bytes, code page 936) at 2, fund
// name (16) at 18, short text (10) at 34, i32 latest unit and cumulative net values at 44
// and 48 (ten-thousandths), growth rate at 52 (hundredths of a percent), previous unit and
// cumulative net values at 56 and 60, date yyyymmdd at 64, status text (32) at 68, record
// count n at 117 (> 0), then n records of 16 bytes {date, unit, cumulative, comparison}.
#pragma once

#include <cstdint>
#include <vector>

#include "charts/DataModel.h"
#include "platform/Str.h"

class FundDataModel : public DataModel {
  public:
    static constexpr std::size_t kHeaderSize = 121;

    bool hasData() const { return dataPresent; }
    const plat::WString& getComparisonName() const { return comparisonName; }
    const plat::WString& getFundName() const { return fundName; }
    const plat::WString& getShortText() const { return shortText; }
    const plat::WString& getStatusText() const { return statusText; }
    int getLatestNav() const { return headerInt(44); }
    int getLatestCumulativeNav() const { return headerInt(48); }
    int getGrowthRate() const { return headerInt(52); }
    int getPreviousNav() const { return headerInt(56); }
    int getPreviousCumulativeNav() const { return headerInt(60); }
    int getNavDate() const { return headerInt(64); }

    int getRecordCount() const { return int(records.size()); }
    int getDate(int i) const { return valid(i) ? records[std::size_t(i)].date : 0; }
    int getNav(int i) const { return valid(i) ? records[std::size_t(i)].nav : 0; }
    int getCumulativeNav(int i) const { return valid(i) ? records[std::size_t(i)].cumulative : 0; }
    int getComparisonValue(int i) const {
        return valid(i) ? records[std::size_t(i)].comparison : 0;
    }
    // Growth in ten-thousandths of the first non-zero value (123 is 1.23 %).
    int getNavGrowth(int i) const { return valid(i) ? records[std::size_t(i)].navGrowth : 0; }
    int getComparisonGrowth(int i) const {
        return valid(i) ? records[std::size_t(i)].comparisonGrowth : 0;
    }
    // "%d" of the date of the first (k = 0), middle (1) and last (2) record.
    plat::WString getDateLabel(int k) const;

    struct Extremes {
        int maxNav = 0, maxCumulativeNav = 0, maxComparison = 0, maxNavGrowth = 0,
            maxComparisonGrowth = 0;
        int minNav = 0, minCumulativeNav = 0, minComparison = 0, minNavGrowth = 0,
            minComparisonGrowth = 0;
    };
    const Extremes& extremes() const { return range; }

    // Decodes a packet: true when taken (the listeners are then told). A packet that is
    // not whole changes nothing and tells no one.
    bool parse(const uint8_t* body, std::size_t length);

  private:
    struct Record {
        int32_t date, nav, cumulative, comparison;
        int32_t navGrowth, comparisonGrowth;
    };
    bool valid(int i) const { return i >= 0 && i < int(records.size()); }
    int headerInt(std::size_t offset) const;
    static int32_t growthOf(int32_t value, int32_t& base);

    std::vector<uint8_t> header;
    std::vector<Record> records;
    plat::WString comparisonName, fundName, shortText, statusText;
    Extremes range;
    bool dataPresent = false;
};
