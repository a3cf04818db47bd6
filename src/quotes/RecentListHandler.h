// The handler of the recently viewed table ("recentbrowser", data channel 40). Like the
// favourites list, but with thirteen columns, a record size given by the packet and no
// filtering by the favourites; only full pages change the paging.
//
// Packet (little-endian): i16 type (1130 a full page, else an update); type 1130: i16 page
// (from 0), i16 page count; then i32 count n, i32 record size s (at least 44); type 1130: n
// name records of 20 bytes (16-byte name, i32 previous close); then n records of s bytes,
// of which the first 44 are read: i16 type code, 6-byte code, i32 last price, f32 turnover
// rate, f32 amount, i32 total volume, i32 last volume, i32 open, f32 volume ratio, i32
// high, i32 low. Bytes after the records are ignored.
#pragma once

#include "quotes/StockListHandler.h"

class RecentListHandler : public StockListHandler {
  public:
    static constexpr int kChannel = 40;
    static constexpr int16_t kPageType = 1130;
    static constexpr int kColumns = 13;

    RecentListHandler(TableModel* model, LargeCapIndex* table);
    void handle(std::unique_ptr<uint8_t[]> data, std::size_t length) override;

  private:
    void addRow(PacketReader& in, RowMerge& rows);
};
