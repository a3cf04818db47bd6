#include "charts/KLine.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "charts/ChartMath.h"
#include "net/PageTimings.h"
#include "platform/Time.h"
#include "quotes/PacketReader.h"
#include "ui/Event.h"
#include "ui/Screen.h"

namespace {

constexpr int kMarkListType = 1020;

// The change of a close against the one before, in ten-thousandths, rounded half away
// from zero through single precision; 0 against a close of 0.
int32_t changeOf(int32_t close, int32_t previous) {
    if (previous == 0) return 0;
    float c = float(double(int64_t(close) - previous) * 10000.0 / double(previous));
    double sign = c > 0 ? 0.5 : c < 0 ? -0.5 : 0.0;
    return truncToInt(double(c) + sign);
}

}  // namespace

KLine::KLine() = default;

KLine::~KLine() {
    if (Screen* s = getScreen()) s->infoLine.reserveInfoLineWidth(this, 0);
}

void KLine::showNotify() {
    if (reserveBar() != 0) requestInit();  // measured before the bar row was there
    registerHandlers(kDataChannel, kMarkChannel);
    if (!dataUrl.empty() && sendRequest && requestOnShow) {
        if (firstShow)
            forward(pagedUrl());
        else if (navigator)
            navigator->openUrl(pagedUrl(), 1, 0);
        firstShow = false;
    }
    if (!markUrl.empty() && requestOnShow && period == kMarkPeriod && navigator)
        navigator->openUrl(markUrl, 0, 0);
    sendRequest = true;
    requestOnShow = false;
    Chart::showNotify();
}

void KLine::hideNotify() {
    Chart::hideNotify();
    unregisterHandlers();
    if (Screen* s = getScreen()) s->infoLine.reserveInfoLineWidth(this, 0);
}

plat::WString KLine::pagedUrl() const {
    plat::WString p = plat::format(u"begin=%d", heldCount());
    std::size_t q = dataUrl.find(u'?');
    if (q == plat::WString::npos) return dataUrl + u"?" + p;
    return dataUrl.substr(0, q + 1) + p + u"&" + dataUrl.substr(q + 1);
}

void KLine::requestPage() {
    // A full list would drop an older page at once.
    if (!dataUrl.empty() && hasMorePages && heldCount() < kMaxHeldPeriods) forward(pagedUrl());
}

bool KLine::takeKLineData(const uint8_t* block, std::size_t length) {
    newCount = 0;
    if (!block || length < 20) {
        dataValid = false;
        return false;
    }
    PacketReader in(block, length);
    in.seek(16);
    const int32_t n = in.i32();
    newCount = n;
    if (!isExactLength(length, 20, n, 32)) {
        dataValid = false;
        return false;
    }
    in.seek(8);
    securityType = in.i16();
    hasMorePages = n >= pageSize;
    std::vector<PeriodRecord> records(static_cast<std::size_t>(n));
    in.seek(20);
    blankCount = 0;
    for (int i = 0; i < n; ++i) {
        PeriodRecord& r = records[std::size_t(i)];
        r.date = in.i32();
        r.open = in.i32();
        r.high = in.i32();
        r.low = in.i32();
        r.close = in.i32();
        r.amount = in.i32();
        r.volume = std::max(in.i32(), 0);
        r.extra = in.i32();
        if (r.date == 0) ++blankCount;
        int32_t previous = i == 0 ? r.open : records[std::size_t(i) - 1].close;
        r.change = changeOf(r.close, previous);
        r.previousClose = i == 0 ? r.close : records[std::size_t(i) - 1].close;
    }
    if (blankCount > 0) firstVisible = blankCount;
    dataValid = true;
    // A full list keeps its newest periods: a block wholly older than them adds nothing.
    if (heldCount() >= kMaxHeldPeriods && n > 0 &&
        records.back().date < series.records.front().date)
        return true;
    int shift = merge(std::move(records));
    series.rebuild();
    placeAfterMerge(shift);
    dataPresent = true;
    marksMatched = false;
    candlesDrawn = false;
    if (marksReceived) matchMarks();
    pageTimings().parseEndTick.store(plat::tickCount());
    repaintChart();
    return true;
}

// Merges a block into the held records (ascending dates) and keeps the newest
// kMaxHeldPeriods of them; returns how far the held records that stay moved (to the right
// when older periods came in front, to the left when the oldest were dropped).
int KLine::merge(std::vector<PeriodRecord> block) {
    int seam = -1;
    int shift = join(std::move(block), seam);
    std::vector<PeriodRecord>& held = series.records;
    // The first record of a block took its own close as the previous one; where it now
    // follows another period, it takes that period's close.
    if (seam > 0 && seam < int(held.size())) {
        PeriodRecord& r = held[std::size_t(seam)];
        r.previousClose = held[std::size_t(seam) - 1].close;
        r.change = changeOf(r.close, r.previousClose);
    }
    const int drop = int(held.size()) - kMaxHeldPeriods;
    if (drop > 0) {
        held.erase(held.begin(), held.begin() + drop);
        shift -= drop;
    }
    return shift;
}

// The merge by dates; `seam` is the index of the first record that follows a record from
// the other list (-1 when there is none).
int KLine::join(std::vector<PeriodRecord> block, int& seam) {
    std::vector<PeriodRecord>& held = series.records;
    const int n = int(block.size()), h = int(held.size());
    if (n == 0) return 0;
    if (h == 0) {
        held = std::move(block);
        return 0;
    }
    auto join = [](std::vector<PeriodRecord> a, auto from, auto to) {
        a.insert(a.end(), from, to);
        return a;
    };
    if (block.front().date > held.back().date) {
        seam = h;
        held.insert(held.end(), block.begin(), block.end());
        return 0;
    }
    if (block.back().date < held.front().date) {
        seam = n;
        held = join(std::move(block), held.begin(), held.end());
        return n;
    }
    for (int c = 0; c < n && c < h; ++c) {
        if (block.front().date > held[std::size_t(h - 1 - c)].date) {
            seam = h - c;
            held.resize(std::size_t(h - c));
            held.insert(held.end(), block.begin(), block.end());
            return 0;
        }
        if (held[std::size_t(c)].date > block.back().date) {
            seam = n;
            held = join(std::move(block), held.begin() + c, held.end());
            return n - c;
        }
    }
    // Pages of equal size: the block takes the place of as many held records.
    seam = n;
    held = join(std::move(block), held.begin() + std::min(n, h), held.end());
    return 0;
}

void KLine::placeAfterMerge(int shift) {
    const int total = heldCount();
    if (followLatest) {
        int c = capacity();
        firstVisible = total - c;
        if (firstVisible < 0 || firstVisible >= total) firstVisible = 0;
        cursor = lastVisible = std::max(total - 1, 0);
        followLatest = false;
        return;
    }
    // A block that only added newer periods (or replaced the newest) leaves the window on
    // its records; when the oldest were dropped they moved left.
    int p = shift > 0 ? shift - 1 : shift;
    if (shift > 0) {
        // Older periods came in front: the window keeps its records and the cursor takes
        // the step left that asked for them.
        firstVisible += p;
        if (firstVisible < 0 || firstVisible >= total) firstVisible = 0;
        cursor = std::clamp(cursor + p, 0, std::max(total - 1, 0));
        lastVisible += p;
        if (lastVisible < 0 || lastVisible >= total) lastVisible = total - 1;
        return;
    }
    firstVisible = std::max(firstVisible + p, 0);
    if (cursor >= 0) cursor = std::max(cursor + p, 0);
    clampWindow();
}

bool KLine::takeMarkList(const uint8_t* data, std::size_t length) {
    PacketReader in(data, length);
    int type = in.i16();
    int32_t m = in.i32();
    if (length <= 13 || type != kMarkListType || !isExactLength(length, 14, m, 4)) return false;
    in.seek(14);
    marks.assign(std::size_t(m), Mark{});
    for (Mark& mark : marks) mark = Mark{in.i32(), -1};
    marksReceived = true;
    marksMatched = false;
    if (dataPresent) {
        matchMarks();
        pageTimings().parseEndTick.store(plat::tickCount());
        repaintChart();
    }
    return true;
}

void KLine::matchMarks() {
    if (!dataPresent || !marksReceived) return;
    std::unordered_map<int32_t, int> firstOfDate;
    for (int i = heldCount() - 1; i >= 0; --i) firstOfDate[series.records[std::size_t(i)].date] = i;
    for (Mark& mark : marks) {
        auto it = firstOfDate.find(mark.date);
        mark.record = it == firstOfDate.end() ? -1 : it->second;
    }
    marksMatched = true;
    marksDrawn = false;
}

int KLine::markKind(int record) const {
    int count = 0;
    for (const Mark& mark : marks)
        if (mark.record == record && ++count >= 2) return 2;
    return -1;
}

void KLine::setIndicator(int number) {
    indicator = ((number % kIndicatorCount) + kIndicatorCount) % kIndicatorCount;
}

void KLine::nextIndicator() {
    indicator = (indicator + 1) % kIndicatorCount;
}

plat::WString KLine::dumpText() const {
    static const char16_t* kNames[kIndicatorCount] = {u"MACD", u"RSI", u"WR", u"KDJ", u"PSY"};
    int32_t firstDate = heldCount() ? series.records.front().date : 0;
    int32_t lastDate = heldCount() ? series.records.back().date : 0;
    return plat::format(
        u"records=%d dates=%d..%d window=%d..%d cursor=%d%s indicator=%s width=%d more=%d "
        u"drawn=%d clashes=%d",
        heldCount(), firstDate, lastDate, firstVisible, lastVisible, cursor,
        cursorShown ? u" shown" : u"", kNames[indicator], candleWidth, hasMorePages ? 1 : 0,
        fullDrawings, textClashes());
}
