// The favourites (channel 8) and recently viewed (channel 40) quote lists.
#include <gtest/gtest.h>

#include "QuoteFixture.h"
#include "QuotePackets.h"
#include "quotes/FavouritesListHandler.h"
#include "quotes/LargeCapIndex.h"
#include "quotes/QuoteValues.h"
#include "quotes/RecentListHandler.h"
#include "ui/DefaultStyles.h"
#include "util/FavouriteStore.h"

namespace {

using quotetest::Bytes;
using quotetest::deliverTo;
using quotetest::rowText;

// Serves both packet kinds; favouritesPacket leaves out open, high, low and volumeRatio. Fields
// not given are zero, which the lists show as dashes.
struct Stock {
    const char* code;
    const char* name;
    int32_t previousClose, price;
    float amount = 0;
    int32_t total = 0, last = 0;
    float turnover = 0;
    int32_t open = 0, high = 0, low = 0;
    float volumeRatio = 0;
};

// Types 1030 and 1031 both carry the page numbers, but only 1030 has the block of names and
// previous closes. The block precedes all records and matches them by position.
std::vector<uint8_t> favouritesPacket(const std::vector<Stock>& stocks, int16_t type = 1030,
                                      int page = 0, int pages = 1) {
    Bytes b;
    b.i16(type).i16(page).i16(pages).i32(int(stocks.size()));
    if (type == 1030)
        for (const Stock& s : stocks) b.gbk(s.name, 16).i32(s.previousClose);
    for (const Stock& s : stocks)
        b.i16(0x1101).text(s.code, 6).i32(s.price).f32(s.amount).i32(s.total).i32(s.last).f32(
            s.turnover);
    return b.data;
}

// Unlike a favourites update, type 1131 has no page numbers either. The header states the record
// size, so longer records can be stepped over.
std::vector<uint8_t> recentPacket(const std::vector<Stock>& stocks, int16_t type = 1130,
                                  int recordSize = 44, int page = 0, int pages = 1) {
    Bytes b;
    b.i16(type);
    if (type == 1130) b.i16(page).i16(pages);
    b.i32(int(stocks.size())).i32(recordSize);
    if (type == 1130)
        for (const Stock& s : stocks) b.gbk(s.name, 16).i32(s.previousClose);
    for (const Stock& s : stocks) {
        b.i16(0x1101).text(s.code, 6).i32(s.price).f32(s.turnover).f32(s.amount).i32(s.total);
        b.i32(s.last).i32(s.open).f32(s.volumeRatio).i32(s.high).i32(s.low);
        // The fields above fill 44 bytes. With a recordSize of 40 nothing is padded, and the
        // header then states less than was written.
        b.zeros(std::size_t(std::max(recordSize - 44, 0)));
    }
    return b.data;
}

// Prices are in thousandths and turnover is a fraction: 7230 - 7150 = 80 shows as 0.08, 80 / 7150
// as 1.12%, and 0.0123 as 1.23%.
const std::vector<Stock> kStocks = {
    {"600000", "浦发银行", 7150, 7230, 12345.0f, 99999, 150000, 0.0123f},
    {"600036", "招商银行", 32000, 31500, 3.5e8f, 150000, 800, 0.005f},
    {"000002", "万科A", 9870, 0, 0, 0, 0, 0},
};

// A list table with its handler, as the tags make them.
struct ListTable {
    // The handler needs the model and the table, so it comes from a function called once both
    // exist. A test picks the list through that function and the column count, which must agree.
    ListTable(int columns, std::shared_ptr<TableDataHandler> (*make)(TableModel*, LargeCapIndex*))
        : table(u"",
                std::make_unique<TableModel>(TextMatrix{}, ColourMatrix{},
                                             TableRow(std::size_t(columns), u"t"),
                                             std::vector<int32_t>{}),
                2, createQuoteTableStyle().get(), INTERACTIVE) {
        model = table.getModel();
        model->setDataHandler(make(model, &table));
        table.dataUrl = u"/quote/list?curPage=0";
    }
    void deliver(const std::vector<uint8_t>& packet) { deliverTo(*model, packet); }
    std::string row(int r) const { return rowText(*model, r); }
    // The table owns the model; the pointer below only borrows it and lasts as long as the table.
    LargeCapIndex table;
    TableModel* model;
};

// Shared by the tests, since a plain function pointer such as favourites cannot carry a store of
// its own. The Favourites fixture clears it before filling it.
FavouriteStore store;

std::shared_ptr<TableDataHandler> favourites(TableModel* m, LargeCapIndex* t) {
    return std::make_shared<FavouritesListHandler>(m, t, &store);
}
std::shared_ptr<TableDataHandler> recent(TableModel* m, LargeCapIndex* t) {
    return std::make_shared<RecentListHandler>(m, t);
}

class Favourites : public ::testing::Test, public ListTable {
  protected:
    // The handler is made by the base class, before the store is filled, so it has to read the
    // favourites when a packet arrives and not when it is constructed.
    Favourites() : ListTable(9, favourites) {
        store.clear();
        store.selectUser(u"u1");
        for (const Stock& s : kStocks) store.currentGroup()->add(0, plat::fromUtf8(s.code));
    }
};

TEST_F(Favourites, AFullPageListsTheFavouritesInPacketOrder) {
    deliver(favouritesPacket(kStocks));
    ASSERT_EQ(model->getRowCount(), 3);
    EXPECT_EQ(row(0), "浦发银行 | 7.23 | 1.12% | 0.08 | 1.23万 | 99999 | 15.00万 | 1.23% | 600000");
    EXPECT_EQ(row(1),
              "招商银行 | 31.50 | -1.56% | -0.50 | 3.50亿 | 15.00万 | 800 | 0.50% | 600036");
    EXPECT_EQ(row(2), "万科A | -- | -- | -- | -- | -- | -- | -- | 000002");
    EXPECT_EQ(model->getCellColor(1, 0), int32_t(kRiseColour));
    EXPECT_EQ(model->getCellColor(3, 1), int32_t(kFallColour));
    EXPECT_EQ(model->getCellColor(2, 2), int32_t(kLevelColour));
    EXPECT_EQ(model->getCellColor(0, 2), kHighlightTextColour);
    EXPECT_EQ(model->getCellColor(4, 0), int32_t(kAmountColour));
    EXPECT_EQ(model->pageLoaded, 1);
}

TEST_F(Favourites, UpdatesFlagWhatChangedAndOnlyFavouritesAreShown) {
    deliver(favouritesPacket(kStocks));
    std::vector<Stock> update = {kStocks[0]};
    // The new price gives 150 / 7150 = 2.10% and a change of 0.15, so three cells are marked. The
    // amount and volumes are sent again with the same values and stay unmarked.
    update[0].price = 7300;
    deliver(favouritesPacket(update, 1031));
    EXPECT_EQ(row(0),
              "浦发银行 | 7.30! | 2.10%! | 0.15! | 1.23万 | 99999 | 15.00万 | 1.23% | 600000");
    EXPECT_EQ(row(1),
              "招商银行 | 31.50 | -1.56% | -0.50 | 3.50亿 | 15.00万 | 800 | 0.50% | 600036");
    // A code taken out of the favourites is neither refreshed nor listed again.
    store.currentGroup()->remove(0, u"600036");
    update = {kStocks[1]};
    // A price of 1 would be plain to see if the row were refreshed. The row itself stays until the
    // next full page, which lists two stocks and moves 000002 up to row 1.
    update[0].price = 1;
    deliver(favouritesPacket(update, 1031));
    EXPECT_EQ(plat::toUtf8(model->getValueAt(1, 1)), "31.50");
    deliver(favouritesPacket(kStocks));
    ASSERT_EQ(model->getRowCount(), 2);
    EXPECT_EQ(plat::toUtf8(model->getValueAt(8, 1)), "000002");
}

TEST_F(Favourites, PagingAndRejectedPackets) {
    // Pages count from 0 here, so the last page of three is 2. The cases build on each other: the
    // final one relies on the links that page 2 left.
    struct Case {
        int page, pages;
        const char *up, *down;
    } cases[] = {{0, 3, "", "forward(/quote/list?curPage=1)"},
                 {1, 3, "forward(/quote/list?curPage=0)", "forward(/quote/list?curPage=2)"},
                 {2, 3, "forward(/quote/list?curPage=1)", ""},
                 {-1, -1, "forward(/quote/list?curPage=1)", ""}};  // the last page stays
    for (const Case& c : cases) {
        deliver(favouritesPacket(kStocks, 1030, c.page, c.pages));
        EXPECT_EQ(plat::toUtf8(table.upPageScript), c.up);
        EXPECT_EQ(plat::toUtf8(table.downPageScript), c.down);
    }
    std::vector<uint8_t> longer = favouritesPacket(kStocks);
    longer.push_back(0);
    std::vector<uint8_t> namesMissing = favouritesPacket(kStocks, 1031);
    // 1031 is 0x0407 in little-endian order, so a first byte of 0x06 makes it 1030. The packet is
    // then short by the name block of 20 bytes a stock.
    namesMissing[0] = 0x06;  // type 1030 without its name records
    std::vector<uint8_t> negative = favouritesPacket({}, 1031);
    // The count sits in bytes 6 to 9, and setting its highest byte makes it negative.
    negative[9] = 0xFF;
    const std::pair<const char*, std::vector<uint8_t>> rejected[] = {
        {"one byte too long", longer},
        {"a full page without names", namesMissing},
        {"negative count", negative},
        {"short", {0x06, 0x04, 0, 0}},
    };
    for (const auto& [name, packet] : rejected) {
        SCOPED_TRACE(name);
        deliver(packet);
        ASSERT_EQ(model->getRowCount(), 3);
        EXPECT_EQ(plat::toUtf8(model->getValueAt(1, 0)), "7.23");
        // Several of these packets claim page 0, which would clear the link up, so the link left
        // by page 2 shows that a refused packet does not touch the paging.
        EXPECT_EQ(plat::toUtf8(table.upPageScript), "forward(/quote/list?curPage=1)");
    }
    // Updates before any full page have no names to show.
    ListTable fresh(9, favourites);
    fresh.deliver(favouritesPacket(kStocks, 1031));
    EXPECT_EQ(fresh.model->getRowCount(), 0);
}

class Recent : public ::testing::Test, public ListTable {
  protected:
    Recent() : ListTable(13, recent) {}
};

TEST_F(Recent, RecordsOfAnySizeFromFortyFourBytes) {
    std::vector<Stock> stocks = kStocks;
    stocks[0].open = 7100;
    stocks[0].high = 7300;
    stocks[0].low = 7150;
    stocks[0].volumeRatio = 1.5f;
    // Without a previous close the percentage is 0.00% instead of a division by zero, and the
    // change is the whole price, 31.50.
    stocks[1].previousClose = 0;
    stocks[1].total = 12000000;
    std::vector<uint8_t> padded = recentPacket(stocks, 1130, 48);
    padded.insert(padded.end(), 6, 0xAB);  // garbage after the last record
    deliver(padded);
    ASSERT_EQ(model->getRowCount(), 3);
    EXPECT_EQ(row(0),
              "浦发银行 | 7.23 | 1.12% | 0.08 | 1.23% | 1.23万 | 99999 | 15.00万 | 7.10 | 1.50 | "
              "7.30 | 7.15 | 600000");
    // Open, high and low are coloured against the previous close of 7.15: 7.10 falls, 7.30 rises,
    // and a low of exactly 7.15 is level.
    EXPECT_EQ(model->getCellColor(8, 0), int32_t(kFallColour));
    EXPECT_EQ(model->getCellColor(10, 0), int32_t(kRiseColour));
    EXPECT_EQ(model->getCellColor(11, 0), int32_t(kLevelColour));
    EXPECT_EQ(
        row(1),
        "招商银行 | 31.50 | 0.00% | 31.50 | 0.50% | 3.50亿 | 0.12亿 | 800 | -- | -- | -- | -- "
        "| 600036");
    deliver(recentPacket(stocks, 1130, 40));  // records under 44 bytes
    EXPECT_EQ(model->getRowCount(), 3);
    EXPECT_EQ(plat::toUtf8(model->getValueAt(1, 0)), "7.23");
}

TEST_F(Recent, UpdatesChangeRowsButNotThePaging) {
    deliver(recentPacket(kStocks, 1130, 44, 1, 3));
    EXPECT_EQ(plat::toUtf8(table.upPageScript), "forward(/quote/list?curPage=0)");
    std::vector<Stock> update = {kStocks[1]};
    update[0].price = 32500;
    // With another page in the URL, links built again during the update would differ; the
    // unchanged link shows that none were.
    table.dataUrl = u"/quote/list?curPage=9";
    deliver(recentPacket(update, 1131));
    EXPECT_EQ(plat::toUtf8(table.upPageScript), "forward(/quote/list?curPage=0)");
    EXPECT_EQ(
        row(1),
        "招商银行 | 32.50! | 1.56%! | 0.50! | 0.50% | 3.50亿 | 15.00万 | 800 | -- | -- | -- | "
        "-- | 600036");
}

TEST(StockLists, ATableOfOtherColumnsTakesNoRows) {
    ListTable narrow(6, recent);
    // The refusal is reported on stderr. The capture has to be ended by GetCapturedStderr, which
    // also returns the text.
    testing::internal::CaptureStderr();
    narrow.deliver(recentPacket(kStocks));
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    EXPECT_EQ(narrow.model->getRowCount(), 0);
}

}  // namespace
