// The handler of the futures quote list ("futureindex", data channel 20), thirteen columns.
// Type 1140 brings one page (the contracts' names and reference prices, the page numbers,
// the sort type and a quote record per contract) and replaces the table and its paging
// scripts (parameter "cp", from 1); type 1141 brings pushed records that update the rows
// of contracts on the page and flag the cells that changed. The column after the price
// follows the sort: 委比 (sort ±10071) or 振幅 (10070) move there.
//
// Type 1140 (little-endian): i16 type, i16 type code (price decimals), i16 sort type, i16
// page, i16 page count, i32 count n, i32 record size S (at least 44), 4 unread bytes, n
// entries of a 16-byte name and an i32 reference price, n records of S bytes. Type 1141: i16
// type, i32 n, i32 S, 4 unread bytes, n records. A record's first 44 bytes: 2 unread, 6-byte
// code, i32 last price, i32 total volume, i32 open interest, i32 bid, i32 bid volume, i32
// ask, i32 ask volume, i32 high, i32 low.
#pragma once

#include <map>

#include "quotes/PacketReader.h"
#include "quotes/TableDataHandler.h"

class FuturesListHandler : public TableDataHandler {
  public:
    static constexpr int kChannel = 20;
    static constexpr int16_t kPageType = 1140, kPushType = 1141;
    static constexpr int kColumns = 13;

    FuturesListHandler(TableModel* model, LargeCapIndex* table);
    void handle(std::unique_ptr<uint8_t[]> data, std::size_t length) override;

    struct Contract {
        plat::WString name;
        int32_t reference = 0;
    };

  private:
    bool readPage(PacketReader& in, std::size_t length, int32_t& count, int32_t& size);
    // The head in the layout of the handler's sort type.
    TableRow arrangeHead(TableRow head) const;
    bool rowOf(PacketReader& in, TableRow& cells, std::vector<int32_t>& colours) const;

    std::map<plat::WString, Contract> contracts;
    int currentPage = 0, pageCount = 0;
    int sortType = 10057;
    int16_t typeCode = 0x4201;
};
