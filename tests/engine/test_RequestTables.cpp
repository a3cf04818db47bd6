// Request ids, cancel cells and the synchronous result slot.
#include <gtest/gtest.h>

#include <thread>

#include "engine/RequestTables.h"
#include "net/RequestTable.h"
#include "platform/UiThread.h"

namespace {

class RequestTablesTest : public ::testing::Test {
  protected:
    void SetUp() override { pendingRequests().clear(); }
    void TearDown() override { pendingRequests().clear(); }
    static void pend(int32_t id) {
        NetRequest r;
        r.requestId = id;
        pendingRequests().insert(r);
    }
    RequestTables tables;
};

TEST_F(RequestTablesTest, IdsWrapWithinSixteenBitsSkippingZeroAndOutstandingIds) {
    EXPECT_EQ(tables.advance(), 1);
    tables.setCounterForTest(32766);
    EXPECT_EQ(tables.advance(), 32767);
    EXPECT_EQ(tables.advance(), 1);  // never 0, never beyond what the header carries
    pend(2);
    tables.addSync(3);
    EXPECT_EQ(tables.advance(), 4);  // 2 is still pending, 3 still awaited
    tables.setCounterForTest(32767);
    pend(1);
    EXPECT_EQ(tables.advance(), 4);  // the wrap skips 1 and 2 (pending) and 3 (awaited)
}

TEST_F(RequestTablesTest, ClientKeepsHearingAfterThousandsOfRequests) {
    // Every id handed out fits the header's signed 16 bits, through several wraps.
    for (int i = 0; i < 100000; ++i) {
        int32_t id = tables.advance();
        ASSERT_GE(id, 1);
        ASSERT_LE(id, RequestTables::kMaxRequestId);
        ASSERT_EQ(static_cast<int16_t>(id), id);
    }
}

TEST_F(RequestTablesTest, CancelCellsAndCancel) {
    CancelCell cell;
    int32_t id = tables.issue(&cell);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->load(), 0);
    EXPECT_EQ(tables.cancelCell(id), cell);
    pend(id);
    tables.cancelCurrent();
    EXPECT_EQ(cell->load(), 1);
    EXPECT_FALSE(pendingRequests().contains(id));
    tables.removeCancelCell(id);
    EXPECT_EQ(tables.cancelCell(id), nullptr);
    EXPECT_EQ(cell->load(), 1);  // whoever still holds the cell can read it

    // A reused id gets a fresh cell, so an old cancel does not stop the new request.
    tables.setCounterForTest(id - 1);
    CancelCell again;
    tables.issue(&again);
    EXPECT_NE(again, cell);
    EXPECT_EQ(again->load(), 0);
}

TEST_F(RequestTablesTest, CellsOfFinishedRequestsGoWhenTheNextIdIsIssued) {
    CancelCell held;
    const int32_t pending = tables.issue();
    pend(pending);
    const int32_t awaited = tables.issue();
    tables.addSync(awaited);
    const int32_t finished = tables.issue(&held);  // a local page: never pending
    const int32_t newest = tables.issue();
    // The finished request was the newest when `newest` was issued, so it stayed once.
    EXPECT_NE(tables.cancelCell(finished), nullptr);
    tables.issue();
    EXPECT_EQ(tables.cancelCell(finished), nullptr);
    EXPECT_EQ(held.use_count(), 1);  // its holder keeps the cell
    EXPECT_NE(tables.cancelCell(pending), nullptr);
    EXPECT_NE(tables.cancelCell(awaited), nullptr);
    EXPECT_NE(tables.cancelCell(newest), nullptr);

    // A long session of local pages leaves the table as small as it found it.
    for (int i = 0; i < 1000; ++i) tables.issue();
    EXPECT_EQ(tables.cancelCellCount(), 4u);  // pending, awaited and the last two
}

TEST_F(RequestTablesTest, SyncSlotTakesOnlyTheAwaitedAnswer) {
    SyncResultSlot& slot = tables.syncSlot();
    slot.begin(5);
    EXPECT_FALSE(slot.complete(4, DataBlock::copyOf(reinterpret_cast<const uint8_t*>("no"), 2)));
    // An answer faster than the sender's return is kept for the wait that follows.
    EXPECT_TRUE(slot.complete(5, DataBlock::copyOf(reinterpret_cast<const uint8_t*>("yes"), 3)));
    EXPECT_FALSE(slot.complete(5, DataBlock::copyOf(reinterpret_cast<const uint8_t*>("dup"), 3)));
    DataBlock got = slot.wait(10000);
    ASSERT_TRUE(got);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(got.bytes.get())), "yes");
    EXPECT_FALSE(slot.isAwaited(5));  // a late answer after the wait is released
}

TEST_F(RequestTablesTest, SyncWaitEndsOnAnswerFromAnotherThreadOrStopOrTimeout) {
    SyncResultSlot& slot = tables.syncSlot();
    slot.begin(8);
    std::thread transport([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        slot.complete(8, DataBlock::copyOf(reinterpret_cast<const uint8_t*>("a"), 1));
    });
    DataBlock got = slot.wait(10000);
    transport.join();
    EXPECT_EQ(got.length, 1);

    slot.begin(9);
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        slot.stopWaiting();
    });
    EXPECT_FALSE(slot.wait(10000));
    stopper.join();

    slot.begin(10);
    EXPECT_FALSE(slot.wait(1));  // the time-out: nothing
    slot.begin(11);
    EXPECT_TRUE(slot.complete(11, DataBlock{}));  // a time-out hand-over ends the wait empty
    EXPECT_FALSE(slot.wait(10000));
}

TEST_F(RequestTablesTest, TheUiThreadNeverBlocksInTheSyncWait) {
#ifdef NDEBUG
    GTEST_SKIP() << "the check is made in debug builds";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SyncResultSlot& slot = tables.syncSlot();
    EXPECT_DEATH(
        {
            plat::initUiThread();
            slot.begin(12);
            slot.wait(100);
        },
        "a synchronous fetch's wait on the user-interface thread outside a modal wait");
}

}  // namespace
