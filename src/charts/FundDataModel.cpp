/*
 * Decodes a fund packet into records, growth series and extremes. parse builds these in local
 * variables and replaces the members only once the record count has proved to fit, so a refused
 * packet leaves the old content whole. The header is kept as raw bytes, from which headerInt reads
 * a number when a getter asks.
 */
#include "charts/FundDataModel.h"

#include <algorithm>

#include "charts/ChartMath.h"
#include "quotes/PacketReader.h"

int FundDataModel::headerInt(std::size_t offset) const {
    // Before the first packet the header is empty, and its numbers read as 0.
    if (header.size() < kHeaderSize) return 0;
    PacketReader in(header.data() + offset, 4);
    return in.i32();
}

plat::WString FundDataModel::getDateLabel(int k) const {
    if (records.empty()) return {};
    // With 5 records, k = 0, 1, 2 gives records 0, 2 and 4.
    int i = int(int64_t(k) * (getRecordCount() - 1) / 2);
    return plat::format(u"%d", getDate(i));
}

// The growth against the base in ten-thousandths (64-bit: an index-scale series of values
// near 2^31 would overflow 32 bits); a base of 0 takes this value and gives 0.
int32_t FundDataModel::growthOf(int32_t value, int32_t& base) {
    if (base == 0) {
        base = value;
        return 0;
    }
    // A value of 10250 against a base of 10000 gives 250, which is 2.50 %.
    return clampToInt((int64_t(value) - base) * 10000 / base);
}

bool FundDataModel::parse(const uint8_t* body, std::size_t length) {
    if (!body || length < kHeaderSize) return false;
    PacketReader in(body, length);
    in.seek(117);
    const int32_t n = in.i32();
    // Checked before the vector is sized, so a false count cannot ask for more memory than the
    // packet's length justifies.
    if (n <= 0 || !in.fits(n, 16)) return false;
    std::vector<Record> next(static_cast<std::size_t>(n));
    for (Record& r : next) {
        r.date = in.i32();
        r.nav = in.i32();
        r.cumulative = in.i32();
        r.comparison = in.i32();
    }
    int32_t base = next.front().nav, comparisonBase = next.front().comparison;
    Extremes e;
    e.minNav = next.front().nav;
    e.minComparison = next.front().comparison;
    e.minCumulativeNav = next.front().cumulative;
    // Only a starting value: the first record's growth is always 0, so both minima end at 0 or
    // below. The maxima start at 0 and never fall below it.
    e.minNavGrowth = e.minComparisonGrowth = 10000;
    for (Record& r : next) {
        r.comparisonGrowth = growthOf(r.comparison, comparisonBase);
        r.navGrowth = growthOf(r.nav, base);
        e.maxComparison = std::max(e.maxComparison, r.comparison);
        e.maxNav = std::max(e.maxNav, r.nav);
        e.minComparison = std::min(e.minComparison, r.comparison);
        e.minNav = std::min(e.minNav, r.nav);
        e.maxComparisonGrowth = std::max(e.maxComparisonGrowth, r.comparisonGrowth);
        e.maxNavGrowth = std::max(e.maxNavGrowth, r.navGrowth);
        e.minComparisonGrowth = std::min(e.minComparisonGrowth, r.comparisonGrowth);
        e.minNavGrowth = std::min(e.minNavGrowth, r.navGrowth);
        e.maxCumulativeNav = std::max(e.maxCumulativeNav, r.cumulative);
        e.minCumulativeNav = std::min(e.minCumulativeNav, r.cumulative);
    }
    header.assign(body, body + kHeaderSize);
    auto text = [&](std::size_t offset, std::size_t width) {
        PacketReader field(body + offset, width);
        return field.fixedWide(width);
    };
    comparisonName = text(2, 16);
    fundName = text(18, 16);
    shortText = text(34, 10);
    statusText = text(68, 32);
    records = std::move(next);
    range = e;
    dataPresent = true;
    // Told last, so that a listener reading the model sees the new records, texts and extremes
    // together.
    notifyListeners(0);
    return true;
}
