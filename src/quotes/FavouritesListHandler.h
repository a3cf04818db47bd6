// The handler of the favourites table ("mychoose", data channel 8): quotes of the stocks in
// the user's favourites. Only codes the current user's stock list holds are shown.
//
// Packet (little-endian): i16 type (1030 a full page, else an update), i16 page (from 0),
// i16 page count, i32 count n; type 1030: n name records of 20 bytes (16-byte name in the
// device's code page, i32 previous close in thousandths); then n quote records of 28 bytes:
// i16 type code, 6-byte code, i32 last price, f32 amount, i32 total volume, i32 volume of
// the last trade, f32 turnover rate (a fraction). The length is exactly 10 + 48 n (1030) or
// 10 + 28 n.
#pragma once

#include "quotes/StockListHandler.h"

class FavouriteStore;

class FavouritesListHandler : public StockListHandler {
  public:
    static constexpr int kChannel = 8;
    static constexpr int16_t kPageType = 1030;
    static constexpr int kColumns = 9;

    // `favourites` may be null (no filtering).
    FavouritesListHandler(TableModel* model, LargeCapIndex* table,
                          const FavouriteStore* favourites);
    void handle(std::unique_ptr<uint8_t[]> data, std::size_t length) override;

  private:
    bool shown(const plat::WString& code) const;

    const FavouriteStore* favourites;
};
