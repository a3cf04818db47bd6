/*
 * Turns the packets of a table with server-chosen columns into a TableUpdate and installs it. Both
 * packet types reduce their head to the same Records figures; readRecords then formats each quote
 * record into a row of cells, which replaces the row of the same code or is appended. A
 * configuration fills columnTable and codeColumn, which outlive the packet: an update names no
 * columns and relies on those of the configuration before it. Counts are checked against the bytes
 * left in the packet before memory is sized by them.
 */
#include "quotes/ColumnTableHandler.h"

#include <algorithm>

#include "quotes/FixTableItem.h"
#include "quotes/LargeCapIndex.h"
#include "quotes/PagingScripts.h"
#include "quotes/QuoteFieldTable.h"
#include "quotes/QuoteValues.h"
#include "quotes/RowMerge.h"

namespace {

// kUpdateHeadSize counts from behind the type, which handle() has read by then: 2 + 2 + 8 + 4 + 4
// = 20.
constexpr std::size_t kHeaderSize = 32, kUpdateHeadSize = 20;
// More cells than any screen shows: a page beyond it is refused rather than built.
constexpr int64_t kMaxCells = int64_t(1) << 18;

plat::WString number(int n) {
    return plat::format(u"%d", n);
}

}  // namespace

ColumnTableHandler::ColumnTableHandler(TableModel* model, LargeCapIndex* table)
    : TableDataHandler(model, table) {
    channelId = kChannel;
}

void ColumnTableHandler::handle(std::unique_ptr<uint8_t[]> data, std::size_t length) {
    // Marked before anything is parsed, so a packet refused further down counts as well.
    markUpdated();
    if (!target) return;
    PacketReader in(data.get(), length);
    int16_t type = in.i16();
    if (!in.ok() || (type != kConfigType && type != kUpdateType)) return;
    TableUpdate update;
    Records records;
    bool read =
        type == kConfigType ? readConfiguration(in, update, records) : readUpdateHead(in, records);
    if (!read || !readRecords(in, records, type == kUpdateType, update)) return;
    // A configuration packet carries a whole page, as the full packet of every other paged
    // list does: the table then places its focus on the page the user paged to.
    if (type == kConfigType) target->pageLoaded = 1;
    install(std::move(update));
}

// Negative counts and sizes refuse the packet: no length check could hold them.
bool ColumnTableHandler::readConfiguration(PacketReader& in, TableUpdate& update,
                                           Records& records) {
    ColumnTableHeader header;
    const uint8_t* raw = in.bytes(kHeaderSize);
    if (!raw) return false;
    header.assign(raw, kHeaderSize);
    int keys = header.keyCount(), extras = header.extraCount(), columns = header.columnCount();
    int extraSize = header.extraSize(), initSize = header.initSize();
    int32_t count = header.recordCount();
    if (keys < 0 || extras < 0 || columns < 0 || extraSize < 0 || initSize < 0 || count < 0 ||
        header.valueSize() < 0 || header.recordSize() < 0)
        return false;
    // Records of no bytes would let a count cost time without bytes to show for it.
    if ((extras > 0 && extraSize == 0) || (count > 0 && initSize == 0)) return false;
    // Each list is checked against the bytes left before its vector is sized, so a large count in
    // a short packet allocates nothing.
    if (!in.fits(keys, 2)) return false;
    std::vector<int16_t> keyIds(static_cast<std::size_t>(keys));
    for (int16_t& id : keyIds) id = in.i16();
    if (!in.fits(extras, extraSize)) return false;
    std::vector<ExtraColumnInfo> extraColumns(static_cast<std::size_t>(extras));
    for (ExtraColumnInfo& info : extraColumns)
        info.assign(in.bytes(std::size_t(extraSize)), std::size_t(extraSize));
    if (!in.fits(columns, 2) || columns == 0) return false;
    std::vector<int16_t> columnIds(static_cast<std::size_t>(columns));
    for (int16_t& id : columnIds) id = in.i16();
    if (!in.fits(count, initSize) || count == 0) return false;
    // Up to here only locals were written: a packet refused earlier leaves the columns of the
    // previous configuration in place, which later updates still need.
    columnTable.assign(header, std::move(extraColumns), std::move(columnIds), std::move(keyIds));
    columnTable.makeRoomForInitInfos(std::size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        WireRecord<56> init;
        init.assign(in.bytes(std::size_t(initSize)), std::size_t(initSize));
        columnTable.addInitInfo(QuoteInitInfo(init));
    }
    TableRow head, keyRow;
    std::vector<int32_t> flags;
    for (int k = 0; k < columns; ++k) {
        int id = columnTable.columnId(k);
        plat::WString label, key;
        int flag = 4;
        lookupQuoteField(id, columnTable, label, key, flag);
        // The label heads the column in any case, but a column whose id is not among the packet's
        // key ids gets an empty key.
        if (!columnTable.isKeyListed(id)) key.clear();
        head.push_back(std::move(label));
        keyRow.push_back(std::move(key));
        flags.push_back(flag);
        // The column with id 2 identifies a row. Its position must be known before readRecords
        // runs, which matches rows by it.
        if (id == 2) codeColumn = k;
    }
    update.head = std::optional<TableRow>(std::move(head));
    update.columnKeys = std::move(keyRow);
    update.columnFlags = std::move(flags);
    setPaging();
    // The same four figures that readUpdateHead takes from an update, so that readRecords need not
    // know where they came from.
    records = {count, header.recordSize(), extras, header.valueSize()};
    return in.ok();
}

// Reads the page numbers from columnTable.header, so it must follow columnTable.assign. On page 3
// of 5 the scripts get begin 2, 4 and 3 and both conditions hold; on page 1 the previous page
// stays at 1 and the first condition is false.
void ColumnTableHandler::setPaging() {
    if (!item) return;
    int page = columnTable.header.pageNumber(), last = columnTable.header.lastPage();
    int previous = page - 1 < 2 ? 1 : page - 1;
    setPagingScripts(*item, {{{u"begin", number(previous)}},
                             {{u"begin", number(page + 1)}},
                             {{u"begin", number(page)}},
                             page != 1,
                             last >= page + 1});
}

bool ColumnTableHandler::readUpdateHead(PacketReader& in, Records& records) {
    if (in.remaining() < kUpdateHeadSize) return false;
    records.extraCount = in.i16();
    records.valueSize = in.i16();
    in.skip(8);
    records.count = in.i32();
    records.size = in.i32();
    return in.ok() && records.extraCount >= 0 && records.valueSize >= 0 && records.count >= 0 &&
           records.size >= 0;
}

// Everything readRecords relies on when it reads through raw pointers. The products are taken in
// 64 bits, since two large counts would overflow an int. No records at all is valid and gives no
// new rows.
bool ColumnTableHandler::recordsFit(PacketReader& in, const Records& records) const {
    if (!in.fits(records.count, records.size)) return false;
    if (records.count == 0) return true;
    // The extra values sit at the record's end, after the head: a record too short for
    // them is refused rather than read beyond.
    int64_t extraBytes = int64_t(records.extraCount) * records.valueSize;
    // With a 32-byte head, 3 extra values of 4 bytes need a record of at least 44 bytes.
    if (records.size < int64_t(QuoteRecord::kHeadSize) + extraBytes) return false;
    if (records.extraCount > 0 && records.valueSize == 0) return false;
    // With 32 columns this allows 8192 records.
    return int64_t(columnTable.columnCount()) * records.count <= kMaxCells;
}

bool ColumnTableHandler::readRecords(PacketReader& in, const Records& records, bool update,
                                     TableUpdate& out) {
    if (!recordsFit(in, records)) return false;
    int64_t extraBytes = int64_t(records.extraCount) * records.valueSize;
    int columns = columnTable.columnCount();
    // Stays 0 for a configuration, so none of its records is looked up and each resolved one is
    // appended.
    int oldRows = update ? target->getRowCount() : 0;
    RowMerge rows(codeColumn);
    rows.findAppended(false);
    // An update brings records only: the rows, head, keys and column flags start as those the
    // table has now, and the new records are merged into them.
    if (update) {
        rows.startFrom(*target, target->getColumnCount());
        out.head = target->headRow();
        out.columnKeys = target->keyRow();
        if (const std::vector<int32_t>* f = target->getColumnFlags()) out.columnFlags = *f;
    }
    for (int32_t i = 0; i < records.count; ++i) {
        // Needs no null check: recordsFit has made sure that all records lie within the packet.
        const uint8_t* record = in.bytes(std::size_t(records.size));
        QuoteRecord quote;
        quote.head.assign(record, QuoteRecord::kHeadSize);
        // Only the top four bits of the market type choose the body length.
        int marketClass = marketTypeOf(quote.typeCode()) & 0xF000;
        // The body ends where the extra values begin, even if its class would have a longer one. A
        // 100-byte record with 2 extra values of 4 bytes leaves at most 60 bytes for it.
        int64_t bodyBytes = std::min<int64_t>(int64_t(QuoteRecord::bodyLength(marketClass)),
                                              records.size - extraBytes - 32);
        quote.body.assign(record + QuoteRecord::kHeadSize, std::size_t(bodyBytes));
        std::vector<ExtraColumnValue> values(static_cast<std::size_t>(records.extraCount));
        for (int v = 0; v < records.extraCount; ++v) {
            // Counted back from the record's end: in that 100-byte record the two values start at
            // 92 and 96. The step is the full value size, though at most 10 bytes of each value
            // are taken.
            std::size_t at =
                std::size_t(records.size - int64_t(records.extraCount - v) * records.valueSize);
            values[std::size_t(v)].assign(
                record + at, std::min<std::size_t>(std::size_t(records.valueSize), 10));
        }
        // The row is given pointers to columnTable and to this pass's quote, so it must not be
        // kept beyond the pass.
        QuoteRow row(&columnTable, &quote, std::move(values));
        if (!row.resolved) continue;
        TableRow cells(static_cast<std::size_t>(columns));
        std::vector<int32_t> colours(static_cast<std::size_t>(columns));
        for (int k = 0; k < columns; ++k)
            formatQuoteField(row, columnTable.columnId(k), cells[std::size_t(k)],
                             colours[std::size_t(k)]);
        std::size_t at = std::size_t(codeColumn);
        // Without a code cell to compare, the record is appended.
        int found = oldRows == 0 || at >= cells.size() ? -1 : rows.find(cells[at]);
        if (found >= 0)
            rows.replace(found, std::move(cells), std::move(colours),
                         std::min(columns, target->getColumnCount()));
        else
            rows.append(std::move(cells), std::move(colours));
    }
    rows.into(out);
    return true;
}
