// What the favourites and the recently viewed lists share: a full page names its codes
// (display name and previous close) and replaces the rows; other packets refresh the rows
// of known codes in place and flag the cells that changed. The page number and count of
// the last full page set the table's paging scripts (parameter "curPage", from 0).
#pragma once

#include <map>

#include "quotes/PacketReader.h"
#include "quotes/RowMerge.h"
#include "quotes/TableDataHandler.h"

class StockListHandler : public TableDataHandler {
  public:
    struct Known {
        plat::WString name;
        int32_t previousClose = 0;
    };
    const std::map<plat::WString, Known>& known() const { return knownCodes; }
    int page() const { return currentPage; }
    int pages() const { return pageCount; }

  protected:
    StockListHandler(TableModel* model, LargeCapIndex* table, int columns);

    // Whether the model has the table's columns (a page that names codes it does not show
    // would be lost otherwise); reported when not.
    bool modelFits() const;
    // Page fields below zero keep the last ones.
    void storePages(int16_t page, int16_t count);
    void setPaging();
    // The names of a full page: n name records (16-byte name, i32 previous close) at
    // `names`, each paired with the code of quote record i (6 bytes at `codes` + i x
    // `recordSize` + 2).
    void readNames(PacketReader& in, std::size_t names, std::size_t codes, int32_t n,
                   std::size_t recordSize);
    // The rows a packet starts from: none for a full page, the model's for an update.
    RowMerge startRows(bool fullPage) const;

    std::map<plat::WString, Known> knownCodes;
    int16_t currentPage = 0, pageCount = 0;
    int columns;
};
