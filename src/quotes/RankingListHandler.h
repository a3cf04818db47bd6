// The handler of the ranking table ("stockTop", data channel 12): one page of a market's
// securities sorted by a server-side key. Each packet replaces the page, retitles the sort
// column when the packet's sort differs from the one the page asked for, and rewrites the
// table's paging scripts and address ("marketType", "sortType", "begin" from 1).
//
// Packet (little-endian): 2 unread bytes, i16 market type (a security type code: the price
// decimals), i16 last page, i16 sort type, i16 page, i32 count n, then n records of 44
// bytes: 17-byte name (the device's code page), 5 unread, 6-byte code, i32 last price in
// thousandths, f32 amount, i32 total volume, i32 ranking value in hundredths. The length is
// exactly 14 + 44 n.
#pragma once

#include "quotes/TableDataHandler.h"

class RankingListHandler : public TableDataHandler {
  public:
    static constexpr int kChannel = 12;
    static constexpr int kColumns = 6;
    // The sort by amount shows its columns in another order.
    static constexpr int kByAmount = 10067;

    RankingListHandler(TableModel* model, LargeCapIndex* table);
    void handle(std::unique_ptr<uint8_t[]> data, std::size_t length) override;
};

// The title of the sort column for a sort type.
const char16_t* rankingSortTitle(int sortType);
// The head of the ranking table for a sort type.
TableRow rankingHead(int sortType);
