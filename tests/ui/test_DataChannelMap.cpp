// Registration and look-up of data handlers by channel.
#include <gtest/gtest.h>

#include "ui/DataHandler.h"

namespace {

// It adds up the reported lengths, so a test can tell that a handler reached through the map
// really ran. The buffer is taken by value and unused, so it is freed once the call is over.
struct CountingHandler : DataHandler {
    void handle(std::unique_ptr<uint8_t[]>, std::size_t length) override { bytes += length; }
    std::size_t bytes = 0;
};

TEST(DataChannelMap, FirstInsertStaysAndEraseDropsTheWholeEntry) {
    DataChannelMap map;
    auto a = std::make_shared<CountingHandler>();
    auto b = std::make_shared<CountingHandler>();
    map.insert(9, a);
    map.insert(9, b);  // the channel is taken: the first registration stays
    // The map is asked by channel and index. A null at index 1 shows that b was refused outright
    // and not queued behind a.
    EXPECT_EQ(map.handlerAt(9, 0), a);
    EXPECT_EQ(map.handlerAt(9, 1), nullptr);
    EXPECT_EQ(map.handlerAt(10, 0), nullptr);
    map.erase(9);
    EXPECT_FALSE(map.contains(9));
    EXPECT_EQ(map.handlerAt(9, 0), nullptr);
    map.erase(9);  // erasing an absent channel is harmless
    map.insert(7, a);
    map.insert(8, b);
    map.clear();
    EXPECT_FALSE(map.contains(7));
    EXPECT_FALSE(map.contains(8));
}

TEST(DataChannelMap, AHandlerErasesOnlyItsOwnRegistration) {
    DataChannelMap map;
    auto a = std::make_shared<CountingHandler>();
    auto b = std::make_shared<CountingHandler>();
    map.insert(9, a);
    map.insert(9, b);  // refused: a stays
    // Erasing by handler compares the registered pointer, not just the channel. Since b never got
    // in, its request must leave a's entry alone; otherwise a refused handler could remove the one
    // in use.
    map.eraseHandler(9, b.get());
    EXPECT_EQ(map.handlerAt(9, 0), a);
    map.eraseHandler(8, a.get());  // another channel
    EXPECT_EQ(map.handlerAt(9, 0), a);
    map.eraseHandler(9, a.get());
    EXPECT_FALSE(map.contains(9));
}

TEST(DataChannelMap, SharedListIsReadAtLookUpAndKeepsAHandlerAlive) {
    DataChannelMap map;
    auto list = std::make_shared<DataHandlerList>();
    // The map shares this list and does not copy it, so handlers pushed after the registration are
    // found by the next look-up.
    map.insertList(kPictureChannel, list);
    EXPECT_EQ(map.handlerAt(kPictureChannel, 0), nullptr);  // empty list
    auto h = std::make_shared<CountingHandler>();
    list->push_back(nullptr);
    list->push_back(h);
    EXPECT_EQ(map.handlerAt(kPictureChannel, 0), nullptr);  // empty entry
    // The look-up hands out a shared_ptr of its own. After the entry, the list and h are dropped
    // below, it is the last owner of the handler.
    std::shared_ptr<DataHandler> found = map.handlerAt(kPictureChannel, 1);
    ASSERT_EQ(found, h);
    map.erase(kPictureChannel);
    list.reset();
    h.reset();
    // The buffer holds 4 bytes but 3 is passed as the length, and the count follows that argument.
    found->handle(std::make_unique<uint8_t[]>(4), 3);  // still alive through the look-up
    EXPECT_EQ(static_cast<CountingHandler*>(found.get())->bytes, 3u);
}

}  // namespace

namespace {

TEST(DataChannelMap, ClearForgetsEveryChannel) {
    DataChannelMap map;
    map.insert(7, std::make_shared<CountingHandler>());
    map.insertList(kPictureChannel, std::make_shared<const DataHandlerList>());
    map.clear();
    EXPECT_FALSE(map.contains(7));
    EXPECT_FALSE(map.contains(kPictureChannel));
    EXPECT_EQ(map.handlerAt(7, 0), nullptr);
}

}  // namespace
