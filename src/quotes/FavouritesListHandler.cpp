/*
 * Builds the rows of the favourites table from page and update packets. A page first brings names
 * and previous closes, which are kept in knownCodes; the quotes of that page and of later updates
 * are joined to them by code. Quotes of codes that are unknown or outside the current favourites
 * group are dropped, and the rest are merged into the rows and installed.
 */
#include "quotes/FavouritesListHandler.h"

#include "quotes/QuoteCells.h"
#include "quotes/QuoteValues.h"
#include "util/FavouriteStore.h"

namespace {

constexpr std::size_t kHead = 10, kNameRecord = 20, kQuoteRecord = 28;

}  // namespace

FavouritesListHandler::FavouritesListHandler(TableModel* model, LargeCapIndex* table,
                                             const FavouriteStore* store)
    : StockListHandler(model, table, kColumns), favourites(store) {
    channelId = kChannel;
}

bool FavouritesListHandler::shown(const plat::WString& code) const {
    // Without a store or a current group nothing is filtered.
    const FavouriteGroups* group = favourites ? favourites->currentGroup() : nullptr;
    return !group || group->contains(FavouriteGroups::kStock, code);
}

void FavouritesListHandler::handle(std::unique_ptr<uint8_t[]> data, std::size_t length) {
    markUpdated();
    if (!target || !modelFits()) return;
    PacketReader in(data.get(), length);
    int16_t type = in.i16();
    int16_t page = in.i16(), count = in.i16();
    int32_t n = in.count();
    bool full = type == kPageType;
    // For n = 2 a page must have 10 + 2 * 48 = 106 bytes and an update 10 + 2 * 28 = 66. Nothing
    // is stored before this check has passed.
    if (!in.ok() ||
        !isExactLength(length, kHead, n, full ? kNameRecord + kQuoteRecord : kQuoteRecord))
        return;
    storePages(page, count);
    std::size_t records = kHead + (full ? std::size_t(n) * kNameRecord : 0);
    if (full) {
        target->pageLoaded = 1;
        // The name records hold no code, so the call is also given the start and size of the quote
        // records. It must come before the loop, which looks the codes up.
        readNames(in, kHead, records, n, kQuoteRecord);
    }
    RowMerge rows = startRows(full);
    setPaging();
    in.seek(records);
    for (int32_t i = 0; i < n; ++i) {
        int16_t typeCode = in.i16();
        plat::WString code = in.fixedWide(6);
        int32_t price = in.i32();
        float amount = in.f32();
        int32_t total = in.i32(), last = in.i32();
        float turnover = in.f32();
        auto known = knownCodes.find(code);
        // Skipped only after all 28 bytes are read, so that the reader stands at the next record.
        if (known == knownCodes.end() || !shown(code)) continue;
        int32_t prev = known->second.previousClose;
        int decimals = priceDecimalsOf(typeCode);
        int32_t c = int32_t(tradeColour(price, prev));
        // A price of 10500 against 10000 gives 5 percent. The difference is taken in 64 bits so
        // that it cannot overflow, and a previous close of 0 gives 0 instead of a division by
        // zero.
        float ratio = prev == 0 ? 0.f : float(int64_t(price) - prev) / float(prev) * 100.f;
        TableRow cells = {known->second.name,
                          thousandthsText(price, decimals),
                          formatFloat(ratio, 2, u"%"),
                          thousandthsText(int64_t(price) - prev, decimals),
                          amountText(amount),
                          volumeText(float(total)),
                          volumeText(float(last)),
                          percentText(turnover * 100.f, 0.01f),
                          code};
        // A price of 0 would otherwise show as a fall of 100 percent.
        if (price == 0) cells[1] = cells[2] = cells[3] = u"--";
        rows.merge(std::move(cells),
                   {kHighlightTextColour, c, c, c, int32_t(kAmountColour), kHighlightTextColour,
                    kHighlightTextColour, kHighlightTextColour, kHighlightTextColour},
                   kColumns);
    }
    TableUpdate update;
    rows.into(update);
    install(std::move(update));
}
