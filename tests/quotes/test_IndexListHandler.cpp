// The index list packets (data channel 7) into the table's model.
#include <gtest/gtest.h>

#include "QuoteFixture.h"
#include "quotes/IndexListHandler.h"
#include "quotes/LargeCapIndex.h"
#include "quotes/QuoteValues.h"
#include "ui/DefaultStyles.h"

namespace {

using quotetest::block;
using quotetest::deliverTo;
using quotetest::indexPacket;
using quotetest::IndexQuote;
using quotetest::rowText;

// Tests pick these by position: 0 is 000001, 1 is 399001 and 2 is 000300.
const std::vector<IndexQuote> kThree(quotetest::sampleIndexes().begin(),
                                     quotetest::sampleIndexes().begin() + 3);

// An index table with its handler, as the "padindex" tag makes it.
struct IndexTable {
    // The six titles matter: the handler fills name, value, change in percent, change, amount and
    // code, and takes no rows into a table of another width.
    IndexTable()
        : table(u"",
                std::make_unique<TableModel>(TextMatrix{}, ColourMatrix{}, TableRow(6, u"t"),
                                             std::vector<int32_t>{}),
                2, createQuoteTableStyle().get()) {
        // The table took the model over, so the pointer is fetched back from it. The model holds
        // the handler, which in turn points to the model and the table.
        model = table.getModel();
        model->setDataHandler(std::make_shared<IndexListHandler>(model, &table));
    }
    void deliver(const std::vector<uint8_t>& packet) { deliverTo(*model, packet); }
    std::string row(int r) const { return rowText(*model, r); }

    LargeCapIndex table;
    TableModel* model;
};

// The table is a struct of its own, so that a test can also make a second one that has received
// nothing yet.
class IndexList : public ::testing::Test, public IndexTable {};

TEST_F(IndexList, AListPacketReplacesTheTableInRecordOrder) {
    deliver(indexPacket(kThree));
    ASSERT_EQ(model->getRowCount(), 3);
    // Prices travel in thousandths: 3050120 is shown as 3050.12. The change of 8.89 is against a
    // reference of 3041.23, which gives 0.29%.
    EXPECT_EQ(row(0), "上证指数 | 3050.12 | 0.29% | 8.89 | 2.50千亿 | 000001");
    EXPECT_EQ(row(1), "深证成指 | 9876.54 | -0.32% | -31.63 | 3.12千亿 | 399001");
    EXPECT_EQ(row(2), "沪深300 | 3621.07 | 0.41% | 14.82 | 1.50千亿 | 000300");
    EXPECT_EQ(model->getCellColor(0, 0), kHighlightTextColour);
    EXPECT_EQ(model->getCellColor(1, 0), int32_t(kRiseColour));
    EXPECT_EQ(model->getCellColor(3, 1), int32_t(kFallColour));
    EXPECT_EQ(model->getCellColor(4, 1), int32_t(kAmountColour));
    EXPECT_EQ(model->getCellColor(5, 2), kHighlightTextColour);
    // This is the sign the grid waits for to place its focus after paging.
    EXPECT_EQ(model->pageLoaded, 1);

    // An empty list is a valid answer and clears the rows, unlike the malformed packets further
    // down.
    deliver(indexPacket({}));  // n = 0 and length 6: an empty list
    EXPECT_EQ(model->getRowCount(), 0);
}

TEST_F(IndexList, AnUpdateChangesItsRowsAndFlagsTheChangedCells) {
    deliver(indexPacket(kThree));
    // The records come in another order than the rows, so each must be matched by its code and not
    // by its position.
    std::vector<IndexQuote> update = {kThree[2], kThree[0]};
    // The reference is 3606.25, so the new change is 3630.07 - 3606.25 = 23.82, or 0.66%. The
    // amount stays the same and gets no flag.
    update[0].value = 3630070;   // 沪深300 up 9.00
    update[1].amount = 2.5e11f;  // 上证指数 as it was
    deliver(indexPacket(update, 1041));
    EXPECT_EQ(row(0), "上证指数 | 3050.12 | 0.29% | 8.89 | 2.50千亿 | 000001");
    EXPECT_EQ(row(1), "深证成指 | 9876.54 | -0.32% | -31.63 | 3.12千亿 | 399001");
    EXPECT_EQ(row(2), "沪深300 | 3630.07! | 0.66%! | 23.82! | 1.50千亿 | 000300");
    // The next update clears the flags of cells it did not change.
    deliver(indexPacket({kThree[1]}, 1041));
    EXPECT_EQ(row(2), "沪深300 | 3630.07 | 0.66% | 23.82 | 1.50千亿 | 000300");
}

// Rows moved or removed by the favourites commands between updates: an update finds each
// code where it stands now, and a code whose row went comes back at the end.
TEST_F(IndexList, AnUpdateFindsRowsWhereTheyStandAfterRowEdits) {
    deliver(indexPacket(kThree));
    std::vector<IndexQuote> update = {kThree[2]};
    update[0].value = 3630070;
    // This update comes before the edits on purpose: a row position remembered from it would be
    // wrong after the swap.
    deliver(indexPacket(update, 1041));
    ASSERT_TRUE(model->swapRows(0, 2));
    update[0].value = 3640070;  // 沪深300, now the first row, up 19.00
    deliver(indexPacket(update, 1041));
    EXPECT_EQ(row(0), "沪深300 | 3640.07! | 0.94%! | 33.82! | 1.50千亿 | 000300");
    EXPECT_EQ(row(2), "上证指数 | 3050.12 | 0.29% | 8.89 | 2.50千亿 | 000001");
    ASSERT_TRUE(model->removeRow(0));
    // The code has no row now, so it is appended after the two that are left. A new row has no
    // earlier cells to compare with and carries no flags.
    deliver(indexPacket(update, 1041));
    ASSERT_EQ(model->getRowCount(), 3);
    EXPECT_EQ(row(0), "深证成指 | 9876.54 | -0.32% | -31.63 | 3.12千亿 | 399001");
    EXPECT_EQ(row(2), "沪深300 | 3640.07 | 0.94% | 33.82 | 1.50千亿 | 000300");
}

TEST_F(IndexList, MalformedPacketsLeaveTheTableAsItWas) {
    deliver(indexPacket(kThree));
    // The length must match the record count exactly, so a single spare byte is enough for a
    // packet to be refused.
    std::vector<uint8_t> longer = indexPacket(kThree);
    longer.push_back(0);
    std::vector<uint8_t> shorter = indexPacket(kThree, 1041);
    shorter.pop_back();
    std::vector<uint8_t> negative = indexPacket({}, 1041);
    // Bytes 2 to 5 hold the count, which becomes -1.
    negative[2] = negative[3] = negative[4] = negative[5] = 0xFF;
    std::vector<uint8_t> unknown =
        indexPacket({kThree[0], {"399005", "中小板指", 1, 2, 3.0f}}, 1041);
    // One unknown code refuses the whole packet, including the valid record before it. Without
    // this change, a half-applied packet would look the same as a refused one.
    unknown[6 + 8] = 0x01;  // the first record's value changes too: it must not stay
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"one byte too long", longer},
        {"one byte short", shorter},
        {"negative count", negative},
        {"an unknown code", unknown},
        {"under six bytes", {0x10, 0x04, 0x01}},
    };
    for (const auto& [name, packet] : cases) {
        SCOPED_TRACE(name);
        // Cleared for each case, so that the flag seen below was set by this packet and not by an
        // earlier one.
        table.dataArrived = false;
        deliver(packet);
        EXPECT_TRUE(table.dataArrived);  // a rejected packet still counts as an answer
        ASSERT_EQ(model->getRowCount(), 3);
        EXPECT_EQ(row(0), "上证指数 | 3050.12 | 0.29% | 8.89 | 2.50千亿 | 000001");
    }
    // Before any list, updates have no names to show.
    IndexTable fresh;
    // Names come with the list packet, so an update on a fresh table adds no row even for a code
    // that is well known elsewhere.
    fresh.deliver(indexPacket({kThree[0]}, 1041));
    EXPECT_EQ(fresh.model->getRowCount(), 0);
}

TEST_F(IndexList, CellsOfMissingValuesAndAmounts) {
    // The numbers of a record are reference, value and amount. A value of 0 leaves all four
    // figures as dashes. A reference of 0 allows no percentage, yet the change is still value
    // minus 0, here 2000.00. Equal value and reference give 0.00% in the level colour. Amounts
    // pick their unit by size: 5e3 is 0.50万 and 2.5e9 is 25.00亿.
    deliver(indexPacket({{"000002", "万科A", 9870, 0, 0.0f},
                         {"399106", "深证综指", 0, 2000000, 5e3f},
                         {"000003", "B股指数", 250000, 250000, 2.5e9f}}));
    EXPECT_EQ(row(0), "万科A | -- | -- | -- | -- | 000002");
    EXPECT_EQ(model->getCellColor(1, 0), int32_t(kLevelColour));
    EXPECT_EQ(row(1), "深证综指 | 2000.00 | -- | 2000.00 | 0.50万 | 399106");  // no reference
    EXPECT_EQ(row(2), "B股指数 | 250.00 | 0.00% | 0.00 | 25.00亿 | 000003");
    EXPECT_EQ(model->getCellColor(2, 2), int32_t(kLevelColour));
}

// Four columns instead of six: the handler reports this on stderr and leaves the model empty.
TEST_F(IndexList, ATableShapedOtherwiseTakesNoRows) {
    LargeCapIndex other(u"",
                        std::make_unique<TableModel>(TextMatrix{}, ColourMatrix{},
                                                     TableRow(4, u"t"), std::vector<int32_t>{}),
                        0, createQuoteTableStyle().get());
    auto handler = std::make_shared<IndexListHandler>(other.getModel(), &other);
    std::vector<uint8_t> packet = indexPacket(kThree);
    // The capture must start before the packet is handled, or the message would be missed; reading
    // it back ends the capture.
    testing::internal::CaptureStderr();
    handler->handle(block(packet), packet.size());
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    EXPECT_EQ(other.getModel()->getRowCount(), 0);
}

}  // namespace
