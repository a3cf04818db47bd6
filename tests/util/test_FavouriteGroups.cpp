/*
 * Checks the lists of favourite codes kept per kind and the store that keeps one group of such
 * lists per user name. The earlier tests drive a group directly: adding a code makes the list of
 * its kind, and lookups, removals and moves then work on that list. The last test goes through the
 * store, where selecting a user makes or finds a group, codes are added through the returned
 * pointer, and the store reads them back by user name.
 */
#include "util/FavouriteGroups.h"

#include <gtest/gtest.h>

#include "util/FavouriteStore.h"

namespace {

using plat::WString;

// A kind without a list and a kind whose list was emptied both give an empty vector, so a check
// that must tell them apart needs kinds() or hasLists().
std::vector<WString> codes(const FavouriteGroups& g, int kind) {
    const CodeList* list = g.list(kind);
    return list ? list->codes() : std::vector<WString>{};
}

TEST(FavouriteGroups, KindNames) {
    const struct {
        const char16_t* name;
        int kind;
    } cases[] = {{u"stock", 0}, {u"FUND", 1}, {u"Stock", 0}, {u"", -1}, {u"bond", -1}};
    for (const auto& c : cases) EXPECT_EQ(FavouriteGroups::kindFromName(c.name), c.kind);
    EXPECT_EQ(FavouriteGroups::kindName(0), u"stock");
    EXPECT_EQ(FavouriteGroups::kindName(1), u"fund");
    EXPECT_EQ(FavouriteGroups::kindName(7), u"");
}

TEST(FavouriteGroups, ListsAreMadeByTheFirstCodeOfTheirKindAndKeepOneOfEachCode) {
    FavouriteGroups g;
    EXPECT_FALSE(g.hasLists());
    EXPECT_FALSE(g.contains(0, u"600000"));
    EXPECT_FALSE(g.remove(0, u"600000"));
    // Kind 1 goes in before kind 0 so that the {1, 0} expected from kinds() shows the order of
    // first use, not numeric order.
    EXPECT_TRUE(g.add(1, u"F0001"));
    EXPECT_TRUE(g.add(0, u"600000"));
    EXPECT_FALSE(g.add(1, u"f0001"));  // the same code in another case
    EXPECT_TRUE(g.add(1, u"000001"));
    EXPECT_EQ(g.kinds(), (std::vector<int>{1, 0}));
    EXPECT_EQ(codes(g, 1), (std::vector<WString>{u"F0001", u"000001"}));
    EXPECT_TRUE(g.contains(1, u"f0001"));
    EXPECT_FALSE(g.contains(0, u"000001"));
    EXPECT_EQ(g.joinedCodes(1), u"F0001,000001");
    EXPECT_EQ(g.joinedCodes(2), u"");

    EXPECT_TRUE(g.remove(0, u"600000"));
    EXPECT_EQ(g.kinds(), (std::vector<int>{1, 0}));  // an emptied list stays
    EXPECT_EQ(g.joinedCodes(0), u"");
    g.clear();
    EXPECT_FALSE(g.hasLists());
}

TEST(FavouriteGroups, MoveSwapsWithTheNeighbourAndStopsAtTheEdges) {
    const struct {
        const char16_t* code;
        bool up;
        bool found;
        std::vector<WString> after;
    } cases[] = {
        {u"b", true, true, {u"b", u"a", u"c"}},
        {u"B", false, true, {u"a", u"c", u"B"}},  // the code as spelled in the call
        {u"a", true, true, {u"a", u"b", u"c"}},   // first, up: nothing changes
        {u"c", false, true, {u"a", u"b", u"c"}},  // last, down
        {u"x", true, false, {u"a", u"b", u"c"}},
    };
    for (const auto& c : cases) {
        // Each case starts from a, b, c again, because a move changes the order and would give the
        // next case other neighbours.
        FavouriteGroups g;
        for (const char16_t* code : {u"a", u"b", u"c"}) g.add(0, code);
        EXPECT_EQ(g.move(0, c.code, c.up), c.found) << plat::toUtf8(c.code);
        EXPECT_EQ(codes(g, 0), c.after) << plat::toUtf8(c.code);
    }
    FavouriteGroups none;
    EXPECT_FALSE(none.move(0, u"a", true));
}

TEST(FavouriteStore, SelectingAUserMakesAndKeepsItsGroup) {
    FavouriteStore store;
    EXPECT_EQ(store.currentGroup(), nullptr);
    store.selectUser(u"张三");
    FavouriteGroups* first = store.currentGroup();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, u"张三");
    first->add(0, u"600000");
    store.selectUser(u"李四");
    store.selectUser(u"张三");  // again: the same group, not a second one
    // The pointer was taken before the second user was added, so this also requires that a growing
    // store leaves its existing groups where they are.
    EXPECT_EQ(store.currentGroup(), first);
    EXPECT_EQ(store.currentUser(), u"张三");
    EXPECT_EQ(store.groups().size(), 2u);
    EXPECT_EQ(store.favouriteCodes(0, u"张三"), u"600000");
    EXPECT_EQ(store.favouriteCodes(1, u"张三"), u"");
    EXPECT_EQ(store.favouriteCodes(0, u"nobody"), u"");

    auto other = std::make_unique<FavouriteGroups>();
    other->name = u"张三";
    EXPECT_FALSE(store.addGroup(std::move(other)));  // the first group of a name stays
    EXPECT_EQ(store.find(u"张三"), first);
}

}  // namespace
