/*
 * Decodes full pages and updates of the recent list through one path. A full page first stores its
 * page numbers, its names and previous closes, and the paging scripts; an update relies on what
 * the last full page left in knownCodes. Each quote record is then joined to its known code,
 * formatted into thirteen cells and merged by code, and the finished matrices are installed at
 * once.
 */
#include "quotes/RecentListHandler.h"

#include "quotes/QuoteCells.h"
#include "quotes/QuoteValues.h"

namespace {

constexpr int32_t kMinRecord = 44;
constexpr std::size_t kNameRecord = 20;

// A price of the record: "--" when there is none, coloured against the previous close.
void priceCell(int32_t price, int32_t prev, int decimals, plat::WString& text, int32_t& colour) {
    text = priceOrDash(price, decimals);
    colour = int32_t(riseFallColourOf(price, prev));
}

}  // namespace

RecentListHandler::RecentListHandler(TableModel* model, LargeCapIndex* table)
    : StockListHandler(model, table, kColumns) {
    channelId = kChannel;
}

void RecentListHandler::handle(std::unique_ptr<uint8_t[]> data, std::size_t length) {
    markUpdated();
    if (!target || !modelFits()) return;
    PacketReader in(data.get(), length);
    int16_t type = in.i16();
    bool full = type == kPageType;
    int16_t page = 0, count = 0;
    if (full) {
        target->pageLoaded = 1;
        page = in.i16();
        count = in.i16();
    }
    int32_t n = in.count(), size = in.i32();
    // A full page needs room for a name and a quote record per row, 20 + 44 = 64 bytes at the
    // least size. The sum is made in 64 bits because the size comes from the packet and may be
    // near the 32-bit limit.
    if (!in.ok() || size < kMinRecord || !in.fits(n, int64_t(size) + (full ? kNameRecord : 0)))
        return;
    std::size_t names = in.offset(), records = names + (full ? std::size_t(n) * kNameRecord : 0);
    if (full) {
        storePages(page, count);
        readNames(in, names, records, n, std::size_t(size));
        setPaging();
    }
    RowMerge rows = startRows(full);
    for (int32_t i = 0; i < n; ++i) {
        // Seeking by the packet's own record size steps over trailing fields that addRow does not
        // read: with size 50, 6 bytes are passed over.
        in.seek(records + std::size_t(i) * std::size_t(size));
        addRow(in, rows);
    }
    TableUpdate update;
    rows.into(update);
    install(std::move(update));
}

void RecentListHandler::addRow(PacketReader& in, RowMerge& rows) {
    int16_t typeCode = in.i16();
    plat::WString code = in.fixedWide(6);
    int32_t price = in.i32();
    float turnover = in.f32(), amount = in.f32();
    int32_t total = in.i32(), last = in.i32(), open = in.i32();
    float volumeRatio = in.f32();
    int32_t high = in.i32(), low = in.i32();
    auto known = knownCodes.find(code);
    // A code that the last full page did not name has no name or previous close to show, so its
    // record is skipped.
    if (!in.ok() || known == knownCodes.end()) return;
    int32_t prev = known->second.previousClose;
    int decimals = priceDecimalsOf(typeCode);
    TableRow cells(kColumns);
    std::vector<int32_t> colours(kColumns, kHighlightTextColour);
    cells[0] = known->second.name;
    priceCell(price, prev, decimals, cells[1], colours[1]);
    // The difference is taken in 64 bits, where two 32-bit prices cannot overflow it. A price of
    // 10500 against 10000 gives 0.05, shown as "5.00%"; without a previous close the ratio is 0.
    float ratio = prev == 0 ? 0.f : float(int64_t(price) - prev) / float(prev);
    cells[2] = price == 0 ? plat::WString(u"--") : formatFloat(ratio * 100.f, 2, u"%");
    cells[3] = price == 0 ? plat::WString(u"--") : thousandthsText(int64_t(price) - prev, decimals);
    colours[2] = colours[3] = colours[1];
    cells[4] = percentText(turnover * 100.f, 0.01f);
    cells[5] = amountText(amount, true);
    colours[5] = int32_t(kAmountColour);
    cells[6] = volumeText(float(total));
    cells[7] = volumeText(float(last));
    priceCell(open, prev, decimals, cells[8], colours[8]);
    cells[9] = formatFloat(volumeRatio, 2);
    dashIfNearZero(cells[9], volumeRatio, 0.01f);
    priceCell(high, prev, decimals, cells[10], colours[10]);
    priceCell(low, prev, decimals, cells[11], colours[11]);
    cells[12] = code;
    // The merge finds the row by its last cell, the code, which must be filled by now.
    rows.merge(std::move(cells), std::move(colours), kColumns);
}
