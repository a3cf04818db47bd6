#include <gtest/gtest.h>

#include "net/RequestTable.h"

namespace {

NetRequest request(int32_t id, uint32_t sendTick, bool resent = false) {
    NetRequest r;
    r.url = u"http://h:1/p?pageid=" + plat::fromUtf8(std::to_string(id));
    r.requestId = id;
    r.sendTick = sendTick;
    r.resent = resent;
    return r;
}

TEST(RequestTable, InsertKeepsAnExistingEntryAndCopiesCarryAllFields) {
    RequestTable t;
    NetRequest first = request(5, 100);
    first.screenId = 3;
    first.synchronous = true;
    EXPECT_TRUE(t.insert(first));
    EXPECT_FALSE(t.insert(request(5, 999)));
    auto found = t.find(5);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->sendTick, 100u);
    EXPECT_EQ(found->screenId, 3);
    EXPECT_TRUE(found->synchronous);
    EXPECT_EQ(found->url, first.url);
}

TEST(RequestTable, TakeFindsAndRemovesInOneStep) {
    RequestTable t;
    t.insert(request(1, 0));
    EXPECT_TRUE(t.take(1));
    EXPECT_FALSE(t.take(1));
    EXPECT_FALSE(t.contains(1));
    EXPECT_FALSE(t.erase(1));
    EXPECT_TRUE(t.empty());
}

TEST(RequestTable, FirstIdIsTheLowest) {
    RequestTable t;
    EXPECT_FALSE(t.firstId());
    t.insert(request(9, 0));
    t.insert(request(-1, 0));
    t.insert(request(4, 0));
    EXPECT_EQ(t.firstId(), -1);
    EXPECT_EQ(t.size(), 3u);
}

TEST(RequestTable, EraseForScreenTakesOnlyThatScreensRequests) {
    RequestTable t;
    for (auto [id, screen] : {std::pair{2, 5}, {4, -1}, {6, 5}, {8, 7}}) {
        NetRequest r = request(id, 0);
        r.screenId = screen;
        t.insert(r);
    }
    EXPECT_EQ(t.eraseForScreen(5), (std::vector<int32_t>{2, 6}));
    EXPECT_TRUE(t.eraseForScreen(5).empty());
    EXPECT_TRUE(t.contains(4));  // made for any screen
    EXPECT_TRUE(t.contains(8));
    EXPECT_EQ(t.size(), 2u);
}

TEST(RequestTable, FirstTimedOutTakesTheLowestIdOlderThanTheLimit) {
    struct Case {
        uint32_t now;
        int32_t expected;  // 0: none
    };
    RequestTable t;
    t.insert(request(7, 1000));  // older, but a higher id
    t.insert(request(3, 1500));
    for (Case c : {Case{1500, 0}, Case{2000, 0}, Case{2001, 7}, Case{2501, 3}}) {
        auto late = t.firstTimedOut(c.now, 1000);
        EXPECT_EQ(late ? late->requestId : 0, c.expected) << "now " << c.now;
    }
}

// The receive thread sleeps until the first outstanding request times out: the time left
// is the shortest over the table, reaching 0 when a request is late, across the tick wrap.
TEST(RequestTable, TheTimeUntilTheFirstTimeOutIsTheShortestLeft) {
    struct Case {
        uint32_t now;
        int32_t left;
    };
    RequestTable t;
    EXPECT_FALSE(t.untilFirstTimeout(0, 1000));  // nothing outstanding: no time-out to wait for
    t.insert(request(3, 1500));
    t.insert(request(7, 1000));
    for (Case c :
         {Case{1000, 1001}, Case{1500, 501}, Case{2000, 1}, Case{2001, 0}, Case{9000, 0}}) {
        EXPECT_EQ(t.untilFirstTimeout(c.now, 1000), c.left) << "now " << c.now;
        // When it reaches 0 the request counts as timed out, not before.
        EXPECT_EQ(bool(t.firstTimedOut(c.now, 1000)), c.left == 0) << "now " << c.now;
    }
    RequestTable wrapped;
    wrapped.insert(request(1, 0xFFFFFF00u));
    EXPECT_EQ(wrapped.untilFirstTimeout(0x00000010u, 1000), 1000 - 0x110 + 1);
}

TEST(RequestTable, AgeIsTakenAcrossTheTickWrap) {
    RequestTable t;
    t.insert(request(1, 0xFFFFFF00u));
    EXPECT_FALSE(t.firstTimedOut(0x00000010u, 1000));  // 0x110 ms old
    EXPECT_TRUE(t.firstTimedOut(0x00000400u, 1000));   // 0x500 ms old
    // A send tick ahead of now (another thread stamped it just after we read the clock)
    // is a negative age, not a huge one.
    EXPECT_FALSE(t.firstTimedOut(0xFFFFFE00u, 1000));
}

TEST(RequestTable, MarkResentRestampsOnlyAnUnmarkedEntry) {
    RequestTable t;
    t.insert(request(2, 10));
    EXPECT_TRUE(t.markResent(2, 500));
    EXPECT_FALSE(t.markResent(2, 900));
    EXPECT_FALSE(t.markResent(3, 900));
    EXPECT_TRUE(t.find(2)->resent);
    EXPECT_EQ(t.find(2)->sendTick, 500u);
}

TEST(RequestTable, TheLockMayBeHeldAroundTableOperations) {
    // The engine guards its other request tables with the same lock and calls the table
    // while holding it.
    plat::CriticalSectionLock hold(requestTableLock());
    RequestTable t;
    EXPECT_TRUE(t.insert(request(1, 0)));
    EXPECT_TRUE(t.erase(1));
}

}  // namespace
