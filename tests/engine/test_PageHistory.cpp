// The page history: capacity with the first page kept, cache ids, transient pages, moving
// back and forth, replacing, and when dropped records are deleted.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/PageHistory.h"
#include "engine/PageRecord.h"

namespace {

std::set<std::string>& deleted() {
    static std::set<std::string> names;
    return names;
}

struct NamedRecord : PageRecord {
    explicit NamedRecord(std::string n, const char16_t* id = u"") : name(std::move(n)) {
        cacheId = id;
    }
    ~NamedRecord() override { deleted().insert(name); }
    std::string name;
};

std::unique_ptr<PageRecord> page(const std::string& name, const char16_t* cacheId = nullptr) {
    std::u16string id = cacheId ? std::u16string(cacheId) : plat::fromUtf8(name);
    auto r = std::make_unique<NamedRecord>(name);
    r->cacheId = id;
    return r;
}

std::string nameOf(const PageRecord* r) {
    return r ? static_cast<const NamedRecord*>(r)->name : "-";
}

// "a b [c]": the listed pages with the current one in brackets, then "+t" for a transient.
std::string listing(const PageHistory& h) {
    std::string out;
    for (int i = 0; i < h.count(); ++i) {
        if (!out.empty()) out += ' ';
        out += i == h.currentIndex() ? "[" + nameOf(h.at(i)) + "]" : nameOf(h.at(i));
    }
    if (h.transient()) out += " +" + nameOf(h.transient());
    return out;
}

class PageHistoryTest : public ::testing::Test {
  protected:
    void SetUp() override { deleted().clear(); }
    PageHistory history;
};

TEST_F(PageHistoryTest, ElevenKeptPagesLeaveTheFirstAndTheLastNine) {
    for (int i = 0; i < 11; ++i) history.push(page("p" + std::to_string(i)), true);
    EXPECT_EQ(listing(history), "p0 p2 p3 p4 p5 p6 p7 p8 p9 [p10]");
    EXPECT_EQ(history.dropCount(), 1u);
    EXPECT_EQ(history.currentIndex(), 9);
}

TEST_F(PageHistoryTest, FirstPageIsShownAtZeroLaterOnesAbove) {
    EXPECT_EQ(history.push(page("a"), true), 0);
    EXPECT_EQ(history.push(page("b"), true), 1);
    PageHistory other;
    EXPECT_EQ(other.push(page("t"), false), 0);  // a first page that is not kept
}

TEST_F(PageHistoryTest, SameCacheIdReplacesTheListedPageEmptyIdsNeverMatch) {
    history.push(page("a", u"A"), true);
    history.push(page("b", u"B"), true);
    history.push(page("a2", u"a"), true);  // ids compare without case
    EXPECT_EQ(listing(history), "b [a2]");
    history.push(page("x", u""), true);
    history.push(page("y", u""), true);
    EXPECT_EQ(listing(history), "b a2 x [y]");
}

TEST_F(PageHistoryTest, UncachedPageIsShownButNotKept) {
    history.push(page("a"), true);
    history.push(page("b"), true);
    EXPECT_EQ(history.push(page("t"), false), 2);  // shown with the back command
    EXPECT_EQ(listing(history), "a [b] +t");
    EXPECT_EQ(nameOf(history.goTo(1)), "b");  // back returns to the page before it
    EXPECT_EQ(listing(history), "a [b]");
    EXPECT_EQ(nameOf(history.goTo(-1)), "-");  // and it is not found going forward
}

TEST_F(PageHistoryTest, BackAndForward) {
    for (const char* n : {"a", "b", "c"}) history.push(page(n), true);
    EXPECT_EQ(nameOf(history.goTo(1)), "b");
    EXPECT_EQ(nameOf(history.goTo(-1)), "c");
    EXPECT_EQ(nameOf(history.goTo(5)), "a");        // stops at the first page
    EXPECT_EQ(nameOf(history.goTo(INT_MIN)), "-");  // past the newest page: nothing
    EXPECT_EQ(nameOf(history.goTo(INT_MAX)), "a");
    history.push(page("d"), true);  // the forward pages go
    EXPECT_EQ(listing(history), "a [d]");
}

TEST_F(PageHistoryTest, Replace) {
    history.push(page("a"), true);
    history.push(page("b"), true);
    EXPECT_EQ(history.replace(page("b2"), true), 1);
    EXPECT_EQ(listing(history), "a [b2]");
    EXPECT_EQ(history.replace(page("t"), false), 1);  // the old page leaves, t is transient
    EXPECT_EQ(listing(history), "[a] +t");
    EXPECT_EQ(history.replace(page("t2"), false), 0);
    EXPECT_EQ(listing(history), "[a] +t2");
    EXPECT_EQ(history.replace(page("k"), true), 1);  // kept: goes after the current page
    EXPECT_EQ(listing(history), "a [k]");
    PageHistory empty;
    EXPECT_EQ(empty.replace(page("e"), true), 0);  // nothing to replace: pushed
}

TEST_F(PageHistoryTest, DroppedRecordIsDeletedAfterThreeMoreDrops) {
    history.push(page("a", u"k"), true);
    history.push(page("a2", u"k"), true);  // a is dropped
    EXPECT_EQ(deleted().count("a"), 0u);
    history.push(page("b", u"k"), true);
    history.push(page("c", u"k"), true);
    EXPECT_EQ(deleted().count("a"), 0u);  // three in the drop list
    history.push(page("d", u"k"), true);
    EXPECT_EQ(deleted(), (std::set<std::string>{"a"}));
}

TEST_F(PageHistoryTest, HeldDeletesWaitUntilTheHoldEnds) {
    history.push(page("first", u"k"), true);
    {
        PageDeleteHold hold(history);
        for (const char* n : {"b", "c", "d", "e", "f"}) history.push(page(n, u"k"), true);
        EXPECT_TRUE(deleted().empty());
        EXPECT_EQ(history.dropCount(), 5u);
    }
    EXPECT_EQ(deleted(), (std::set<std::string>{"first", "b"}));
    EXPECT_EQ(history.dropCount(), 3u);
}

TEST_F(PageHistoryTest, ClearedHistoryStartsAgainAtZero) {
    history.push(page("a"), true);
    history.push(page("b"), true);
    history.clear();
    EXPECT_EQ(history.count(), 0);
    EXPECT_EQ(history.push(page("c"), true), 0);
    EXPECT_EQ(listing(history), "[c]");
}

}  // namespace
