/*
 * Holds the state that outlives a packet of a code list: the known codes, the page number and the
 * page count. A full page refreshes that state and starts from no rows, while an update reads it
 * and starts from the model's rows.
 */
#include "quotes/StockListHandler.h"

#include "quotes/FixTableItem.h"
#include "quotes/LargeCapIndex.h"
#include "quotes/PagingScripts.h"
#include "quotes/QuoteCells.h"
#include "quotes/QuoteDiagnostics.h"

StockListHandler::StockListHandler(TableModel* model, LargeCapIndex* table, int columnCount)
    : TableDataHandler(model, table), columns(columnCount) {}

bool StockListHandler::modelFits() const {
    if (target && target->getColumnCount() == columns) return true;
    reportTableProblem(u"the list has other columns than its packets; the packet is dropped");
    return false;
}

void StockListHandler::storePages(int16_t page, int16_t count) {
    if (page >= 0) currentPage = page;
    if (count >= 0) pageCount = count;
}

void StockListHandler::setPaging() {
    if (!item) return;
    int p = currentPage;
    // With page 2 of 3 the next page would be 3, and 3 < 3 is false, so there is none. On page 0
    // the previous number is -1, but p != 0 marks it as absent.
    setPagingScripts(*item, {{{u"curPage", decimal(p - 1)}},
                             {{u"curPage", decimal(p + 1)}},
                             {{u"curPage", decimal(p)}},
                             p != 0,
                             p + 1 < pageCount});
}

void StockListHandler::readNames(PacketReader& in, std::size_t names, std::size_t codes, int32_t n,
                                 std::size_t recordSize) {
    knownCodes.clear();
    for (int32_t i = 0; i < n; ++i) {
        in.seek(names + std::size_t(i) * 20);
        plat::WString name = in.fixedWide(16);
        int32_t previousClose = in.i32();
        in.seek(codes + std::size_t(i) * recordSize + 2);
        plat::WString code = in.fixedWide(6);
        // The code stands in for an empty name; it must be copied before the next line moves it
        // into the map. A code named twice keeps its first entry.
        if (name.empty()) name = code;
        knownCodes.try_emplace(std::move(code), Known{std::move(name), previousClose});
    }
}

RowMerge StockListHandler::startRows(bool fullPage) const {
    RowMerge rows(columns - 1);
    if (!fullPage) rows.startFrom(*target, columns);
    return rows;
}
