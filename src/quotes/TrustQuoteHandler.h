// The handler of the small quote panel beside an order entry form ("trust", data channel 11):
// one security's name, price, limit prices and best three bids and asks, written into the
// value columns (1 and 3) of a five-row table whose labels the page built. Prices are
// coloured against the reference price; cells whose text changed since the last packet of
// the same security are marked. When row 2 begins with "卖一" the sides are swapped.
//
// Packet (at least 82 bytes, little-endian): 2 unread, i16 type code (price decimals),
// 6-byte code, 16-byte name (the device's code page), i32 reference price, i32 price, three
// i32 bids, 8 unread, three i32 asks, 8 unread, i32 upper limit, i32 lower limit.
#pragma once

#include "quotes/TableDataHandler.h"

class TrustQuoteHandler : public TableDataHandler {
  public:
    static constexpr int kChannel = 11;
    static constexpr std::size_t kPacketSize = 82;

    TrustQuoteHandler(TableModel* model, LargeCapIndex* table);
    void handle(std::unique_ptr<uint8_t[]> data, std::size_t length) override;
};
