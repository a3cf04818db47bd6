// The handler of the full quote panel ("price", "futureprice" of "type" "full"; data
// channel 51): one quote record (QuoteRecords.h) with, in type 1150, the security's init
// record. Stocks, indexes and the other classes get the stock layout (ten rows; the two
// market indexes "1A0001" and "2A01" their rising, falling and flat counts instead) and
// the order book of ten rows (the asks from the fifth level down, then the bids); futures
// get the eleven-row futures layout and an empty order book.
//
// Packet (little-endian): i16 type (1150 with the init block, 1151 without); type 1150: i16
// length w and w bytes whose first 56 are the init record; then i32 record size S, the
// 32-byte head and min(B, S - 32) bytes of the body (B the body length of the head's class).
#pragma once

#include "quotes/QuotePanelHandler.h"
#include "quotes/QuoteRecords.h"

class QuoteDetailHandler : public QuotePanelHandler {
  public:
    static constexpr int kChannel = 51;

    QuoteDetailHandler(TableModel* panel, LargeCapIndex* panelTable, TableModel* depth,
                       LargeCapIndex* depthTable);
    void handle(std::unique_ptr<uint8_t[]> data, std::size_t length) override;

  private:
    struct Book;
    void stockPanel(const QuoteRecord& quote);
    bool futuresPanel(const QuoteRecord& quote);
    // The order book's cells (when there is a book) and its ratio and average price.
    Book fillBook(const QuoteRecord& quote, int marketClass);
    void ratioRows(const QuoteRecord& quote, int marketClass, const Book& book, Cells& panel,
                   int rows);

    WireRecord<56> initRecord;
};
