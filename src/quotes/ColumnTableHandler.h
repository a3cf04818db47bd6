// The handler of the configurable quote table ("tableconfig", data channel 50), whose
// columns the server chooses. Type 2000 brings the configuration (paging, the column ids,
// columns the packet describes itself, one init record per security) and a page of quote
// records, and replaces the table; type 2001 brings quote records that update the rows of
// their codes, flagging the cells that changed. Every cell is made by the quote field
// dictionary (QuoteFieldTable.h).
//
// Type 2000: i16 type, the 32-byte ColumnTableHeader, K i16 key ids, E extra column
// descriptions of Se bytes, C i16 column ids, N init records of Si bytes, N quote records
// of Sr bytes. Type 2001: i16 type, i16 E, i16 Sv, 8 unread bytes, i32 N, i32 Sr, N
// records. A record: the 32-byte head, the body, and its E extra values of Sv bytes at the
// end.
#pragma once

#include "quotes/PacketReader.h"
#include "quotes/QuoteRecords.h"
#include "quotes/TableDataHandler.h"

class ColumnTableHandler : public TableDataHandler {
  public:
    static constexpr int kChannel = 50;
    static constexpr int16_t kConfigType = 2000, kUpdateType = 2001;

    ColumnTableHandler(TableModel* model, LargeCapIndex* table);
    void handle(std::unique_ptr<uint8_t[]> data, std::size_t length) override;

    const ColumnTable& columns() const { return columnTable; }
    int codeColumnIndex() const { return codeColumn; }

  private:
    struct Records {
        int32_t count = 0, size = 0;
        int extraCount = 0, valueSize = 0;
    };
    bool readConfiguration(PacketReader& in, TableUpdate& update, Records& records);
    bool readUpdateHead(PacketReader& in, Records& records);
    void setPaging();
    bool recordsFit(PacketReader& in, const Records& records) const;
    bool readRecords(PacketReader& in, const Records& records, bool update, TableUpdate& out);

    ColumnTable columnTable;
    int codeColumn = 0;
};
