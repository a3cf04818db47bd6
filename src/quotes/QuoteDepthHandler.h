// The handler of the short quote panel ("price", "futureprice" whose "type" is not "full";
// data channel 9): a stock quote (1060 full, 1061 update) or a futures quote (1120, 1121)
// into the panel, and the five best bids and asks into the order book (five rows of
// label, price and volume for each side). A full packet names the security and its
// reference price; an update refreshes the values of the security named last.
//
// Packet (little-endian): i16 type; full packets: 16-byte name (the device's code page) and
// i32 reference price; then the 32-byte security block (i16 type code, 6-byte code, 4
// unread, i32 last volume, i32 outer and i32 inner volume, 8 unread) and the value block:
// for stocks 112 bytes when the type code's low four bits are not 0 (open, high, low, last,
// total volume, f32 amount, five bid and ask levels of price and volume, i32 divisor at 104),
// else 80 (divisor at 76); for futures 96 (open, high, low, last, total volume, open
// interest, bid, bid volume, ask, ask volume, previous settlement, average, previous open
// interest at 72).
#pragma once

#include "quotes/PacketReader.h"
#include "quotes/QuotePanelHandler.h"
#include "quotes/QuoteRecords.h"

class QuoteDepthHandler : public QuotePanelHandler {
  public:
    static constexpr int kChannel = 9;

    QuoteDepthHandler(TableModel* panel, LargeCapIndex* panelTable, TableModel* depth,
                      LargeCapIndex* depthTable);
    void handle(std::unique_ptr<uint8_t[]> data, std::size_t length) override;

  private:
    void stockPanel(const QuoteRecord& quote, bool orderBook);
    void futuresPanel(const QuoteRecord& quote);

    plat::WString securityCode;
};
