/*
 * Turns packets of futures quotes into table updates. A page packet refills the contract map and
 * the paging state and then supplies all the rows; a push packet starts from the rows the table
 * shows and replaces those whose code is found. Both kinds run through one record loop, which
 * relies on the count, the record size and the reader standing at the first record. Cells, colours
 * and head are built in the other sorts' layout and then moved into the sort's own, so the three
 * must be moved alike.
 */
#include "quotes/FuturesListHandler.h"

#include "quotes/LargeCapIndex.h"
#include "quotes/PagingScripts.h"
#include "quotes/QuoteCells.h"
#include "quotes/QuoteDiagnostics.h"
#include "quotes/QuoteValues.h"
#include "quotes/RowMerge.h"

namespace {

// The page head is five i16 fields and three 4-byte ones (10 + 12 = 22); an entry is 16 + 4 bytes.
// The smallest record is 2 + 6 + 9 * 4 = 44 bytes, exactly what rowOf reads.
constexpr std::size_t kPageHead = 22, kEntry = 20;
constexpr int32_t kMinRecord = 44;
// The code is the last cell, behind both columns that can move, so its index holds under each
// sort.
constexpr int kCodeColumn = 12;

// Where the sort's column comes from in the other sorts' layout (-1: that layout itself).
int movedColumn(int sortType) {
    if (sortType == 10071 || sortType == -10071) return 10;  // 委比
    if (sortType == 10070) return 11;                        // 振幅
    return -1;
}

// `to` is the final index, whichever way the column moves: from 11 to 2, the old columns 2 to 10
// become 3 to 11.
template <class Row>
void moveColumn(Row& row, int from, int to) {
    // A negative `to` turns into a huge unsigned number and is refused too; arrangeHead relies on
    // this when the shown sort moves no column.
    if (from < 0 || std::size_t(from) >= row.size() || std::size_t(to) >= row.size()) return;
    auto value = std::move(row[std::size_t(from)]);
    row.erase(row.begin() + from);
    row.insert(row.begin() + to, std::move(value));
}

// A row in the layout of the other sorts, moved into the sort's own.
template <class Row>
void arrange(Row& row, int sortType) {
    moveColumn(row, movedColumn(sortType), 2);
}

}  // namespace

FuturesListHandler::FuturesListHandler(TableModel* model, LargeCapIndex* table)
    : TableDataHandler(model, table) {
    channelId = kChannel;
}

void FuturesListHandler::handle(std::unique_ptr<uint8_t[]> data, std::size_t length) {
    markUpdated();
    if (!target) return;
    if (target->getColumnCount() != kColumns) {
        reportTableProblem(u"the futures list has other columns than its packets");
        return;
    }
    PacketReader in(data.get(), length);
    int16_t type = in.i16();
    if (!in.ok()) return;
    // Any type but the two known ones keeps the count at 0: the loop is skipped and the table's
    // present rows are installed again.
    int32_t count = 0, size = kMinRecord;
    RowMerge rows(kCodeColumn);
    rows.findAppended(false);
    if (type == kPageType) {
        if (!readPage(in, length, count, size)) return;
    } else {
        if (type == kPushType) {
            count = in.count();
            size = in.i32();
            // The skip must come before fits, which measures from the reader's position. Records
            // longer than 44 bytes are accepted.
            if (!in.ok() || !in.skip(4) || size < kMinRecord || !in.fits(count, size)) return;
        }
        rows.startFrom(*target, kColumns);
    }
    TableRow head = arrangeHead(target->headRow().value_or(TableRow(kColumns)));
    // Only after arrangeHead, which reads the item's old sort type to learn how the present head
    // is laid out.
    if (item) item->sortType = sortType;
    std::size_t records = in.offset();
    for (int32_t i = 0; i < count; ++i) {
        // Each record is found by its stated size, so bytes after the 44 that rowOf reads do no
        // harm.
        in.seek(records + std::size_t(i) * std::size_t(size));
        TableRow cells;
        std::vector<int32_t> colours;
        if (!rowOf(in, cells, colours)) return;  // an unknown contract drops the packet
        if (type == kPageType) {
            rows.append(std::move(cells), std::move(colours), kColumns);
        } else if (int row = rows.find(cells[kCodeColumn]); row >= 0) {
            rows.replace(row, std::move(cells), std::move(colours), kColumns - 1);
        }
    }
    TableUpdate update;
    update.head = std::optional<TableRow>(std::move(head));
    rows.into(update);
    install(std::move(update));
}

// Leaves the reader at the first record, where handle takes its offset. The fields go into locals
// first, so a refused page keeps the earlier page's numbers, sort and contracts.
bool FuturesListHandler::readPage(PacketReader& in, std::size_t length, int32_t& count,
                                  int32_t& size) {
    target->pageLoaded = 1;
    if (length < kPageHead) return false;
    int16_t code = in.i16();
    int sort = in.i16(), page = in.i16(), pages = in.i16();
    count = in.count();
    size = in.i32();
    in.skip(4);
    // The entry size is added in 64 bits, as a record size near 2^31 would overflow an int32_t.
    // Ten records of 44 bytes need 10 * 64 = 640 bytes after the head.
    if (!in.ok() || size < kMinRecord || !in.fits(count, int64_t(size) + kEntry)) return false;
    typeCode = code;
    sortType = sort;
    currentPage = page;
    pageCount = pages;
    if (item) {
        int p = currentPage;
        // On page 1 of 3 the previous link is held at 1 and switched off, and the next one asks
        // for 2; on page 3, 3 >= 4 fails and there is no next link.
        setPagingScripts(*item, {{{u"cp", decimal(p - 1 < 1 ? 1 : p - 1)}},
                                 {{u"cp", decimal(p + 1)}},
                                 {{u"cp", decimal(p)}},
                                 p != 1,
                                 pageCount >= p + 1});
    }
    contracts.clear();
    std::size_t records = kPageHead + std::size_t(count) * kEntry;
    for (int32_t i = 0; i < count; ++i) {
        in.seek(kPageHead + std::size_t(i) * kEntry);
        plat::WString name = in.fixedWide(16);
        int32_t reference = in.i32();
        // Entry i and record i describe the same contract, but only the record has the code, 2
        // bytes in.
        in.seek(records + std::size_t(i) * std::size_t(size) + 2);
        plat::WString contract = in.fixedWide(6);
        if (name.empty()) name = contract;
        // try_emplace keeps the first entry when a code comes twice.
        contracts.try_emplace(std::move(contract), Contract{std::move(name), reference});
    }
    in.seek(records);
    return in.ok();
}

TableRow FuturesListHandler::arrangeHead(TableRow head) const {
    int shown = item ? item->sortType : sortType;
    if (movedColumn(shown) == movedColumn(sortType)) return head;
    // From sort 10071 to 10070, column 2 first returns to 10, then column 11 comes to 2. Without
    // the first step the old sort's column would stay in front.
    moveColumn(head, 2, movedColumn(shown));  // back to the other sorts' layout
    arrange(head, sortType);
    return head;
}

bool FuturesListHandler::rowOf(PacketReader& in, TableRow& cells,
                               std::vector<int32_t>& colours) const {
    in.skip(2);
    plat::WString code = in.fixedWide(6);
    int32_t price = in.i32(), total = in.i32(), interest = in.i32();
    int32_t bid = in.i32(), bidVolume = in.i32(), ask = in.i32(), askVolume = in.i32();
    int32_t high = in.i32(), low = in.i32();
    auto contract = contracts.find(code);
    if (!in.ok() || contract == contracts.end()) return false;
    int32_t r = contract->second.reference;
    int decimals = priceDecimalsOf(typeCode);
    int32_t c = int32_t(riseFallColourOf(price, r));
    auto price3 = [&](int32_t v) { return priceOrDash(v, decimals); };
    auto count = [](int32_t v) { return v == 0 ? plat::WString(u"--") : decimal(v); };
    // Without a last price, bid and ask take the level colour whatever their own values.
    auto sideColour = [&](int32_t v) {
        return price == 0 ? int32_t(kLevelColour) : int32_t(riseFallColourOf(v, r));
    };
    // The difference is taken in 64 bits before the division. A price of 3150 against 3000 gives 5
    // percent; a zero reference gives 0 instead of a division by zero.
    float change = r == 0 ? 0.f : float(int64_t(price) - r) / float(r) * 100.f;
    float ratio = bidVolume + int64_t(askVolume) == 0 ? 0.f
                                                      : float(int64_t(bidVolume) - askVolume) /
                                                            float(int64_t(bidVolume) + askVolume);
    float amplitude = r == 0 ? 0.f : float(int64_t(high) - low) / float(r);
    plat::WString ratioText = formatFloat(ratio, 2), amplitudeText = formatFloat(amplitude, 2);
    dashIfNearZero(ratioText, ratio, 0.01f);
    dashIfNearZero(amplitudeText, amplitude, 0.01f);
    cells = {contract->second.name,
             price3(price),
             price == 0 ? plat::WString(u"--") : formatFloat(change, 2, u"%"),
             price == 0 ? plat::WString(u"--") : thousandthsText(int64_t(price) - r, decimals),
             count(total),
             count(interest),
             price3(bid),
             price3(ask),
             formatNonZero(u"%d", bidVolume),
             formatNonZero(u"%d", askVolume),
             ratioText,
             amplitudeText,
             code};
    colours = {kHighlightTextColour,
               c,
               c,
               c,
               kHighlightTextColour,
               kHighlightTextColour,
               sideColour(bid),
               sideColour(ask),
               kHighlightTextColour,
               kHighlightTextColour,
               int32_t(riseFallColourOfFloat(ratio, 0)),
               int32_t(riseFallColourOfFloat(amplitude, 0)),
               kHighlightTextColour};
    // Both vectors take the same move, so each colour stays with its cell.
    arrange(cells, sortType);
    arrange(colours, sortType);
    return true;
}
