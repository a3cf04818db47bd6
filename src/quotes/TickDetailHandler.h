// The handler of the trade-by-trade table ("detailed", "futuredetail"; data channel 10). A
// full packet brings the day's trading periods, the reference price, the price decimals and
// a list of trades, and replaces the table; a pushed packet brings one trade, which takes
// the oldest row's place at the bottom. Stock-style lists (full 1050 with pushed 1052, and
// 1320 with 1321) show time, price, lots and side; futures lists (1100 with 1101) time,
// price, volume, trade nature and open interest.
//
// Full packet (little-endian): i16 type, i16 period count n (at least 1), n pairs of i16
// start and end clock minutes, then at P = 4 (n + 1): 16-byte name, i32 reference price, 8
// unread, i16 type code, 6-byte code, i32 count, count trade records of 24 bytes. Stock
// record: i16 minute index (0 before the opening), 2 unread, i32 price, i32 cumulative
// volume, i32 bid, i32 ask. Futures record: i16 minute, i8 side, 1 unread, i32 price, i32
// cumulative volume, 8 unread, i32 open interest. Pushed stock record (34 bytes): from
// offset 2, 8 unread, i16 minute index, 2 unread, i32 price, i32 volume, i32 bid, i32 ask.
// Pushed futures record (17 bytes): from offset 2, i16 minute, i32 volume, i8 side, i32
// price, i32 open interest.
#pragma once

#include <vector>

#include "quotes/PacketReader.h"
#include "quotes/TableDataHandler.h"

class TickDetailHandler : public TableDataHandler {
  public:
    static constexpr int kChannel = 10;

    TickDetailHandler(TableModel* model, LargeCapIndex* table);
    void handle(std::unique_ptr<uint8_t[]> data, std::size_t length) override;

    struct Session {
        int first, start, length;  // first minute index, clock minute, minutes
    };
    // The session table from (start, end) clock minutes.
    void buildSessionTable(const std::vector<std::pair<int, int>>& periods);
    // The clock minute of a minute of the day's sessions; 0 outside them.
    int minuteToClock(int minute) const;
    int lastType() const { return lastFullType; }

  private:
    struct Trade;
    bool readFull(PacketReader& in, int16_t type, std::size_t length, std::vector<Trade>& trades);
    void stockRows(const std::vector<Trade>& trades, TextMatrix& rows, ColourMatrix& colours);
    void futuresRows(const std::vector<Trade>& trades, TextMatrix& rows, ColourMatrix& colours);
    void stockRow(const Trade& t, int64_t lots, bool pushed, TextMatrix& rows,
                  ColourMatrix& colours);
    void futuresRow(const Trade& t, int64_t volume, TextMatrix& rows, ColourMatrix& colours);

    int32_t referencePrice = 0;
    int32_t lastOpenInterest = 0;
    int lastFullType = 0;
    int decimals = 2;
    std::vector<Session> sessions;
    int32_t lastBid = 0, lastAsk = 0;
};

// Whether a trade was an active buy, judged against the best bid and ask.
bool isActiveBuy(int32_t ask, int32_t bid, int32_t limit, int32_t price);
// The nature of a futures trade from its volume and the change of the open interest.
const char16_t* futuresTradeNature(int64_t volume, int64_t interestChange, bool activeBuy);
