/*
 * Checks a list that owns its objects, above all when they are destroyed and in which order. Each
 * test object adds its one-letter name to a log string in its destructor, so comparing the log
 * with the list's content shows which objects are gone and which have passed to the caller.
 */
#include "util/OwningList.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Writes its name into the log when it goes.
struct Noted {
    Noted(std::string* log, char name) : log(log), name(name) {}
    ~Noted() { *log += name; }
    // Not owned. The string must outlive the objects that write to it, so the tests declare the
    // log before the list and before the pointers that receive objects.
    std::string* log;
    char name;
};

void fill(OwningList<Noted>& list, std::string& log, const char* names) {
    for (const char* n = names; *n; ++n) list.push_back(std::make_unique<Noted>(&log, *n));
}

std::string namesOf(const OwningList<Noted>& list) {
    std::string out;
    for (const Noted* n : list) out += n->name;
    return out;
}

TEST(OwningList, ObjectsGoFirstToLastWithTheListAndWhatIsHandedBackOutlivesIt) {
    std::string log;
    std::unique_ptr<Noted> taken, replaced;
    std::vector<std::unique_ptr<Noted>> handedOver;
    {
        OwningList<Noted> list;
        fill(list, log, "abcd");
        list.insert(1, std::make_unique<Noted>(&log, 'x'));
        list.insert(99, std::make_unique<Noted>(&log, 'e'));  // past the end: appended
        list.insert(0, nullptr);                              // nothing is listed
        ASSERT_EQ(namesOf(list), "axbcde");
        // From "axbcde", take(1) removes x and closes the gap; replace(0) then puts y in a's place
        // and hands a back, which leaves "ybcde".
        taken = list.take(1);
        replaced = list.replace(0, std::make_unique<Noted>(&log, 'y'));
        EXPECT_EQ(namesOf(list), "ybcde");
        EXPECT_EQ(list.view().size(), 5u);
        EXPECT_EQ(log, "");
    }
    // Only the five objects still listed were destroyed; x and a live on in the outer pointers.
    EXPECT_EQ(log, "ybcde");
    EXPECT_EQ(taken->name, 'x');
    EXPECT_EQ(replaced->name, 'a');

    log.clear();
    {
        OwningList<Noted> list;
        fill(list, log, "pq");
        handedOver = list.takeAll();
        EXPECT_TRUE(list.empty());
    }
    EXPECT_EQ(log, "");  // handed over: the caller's now
    ASSERT_EQ(handedOver.size(), 2u);
    EXPECT_EQ(handedOver[0]->name, 'p');
    handedOver.clear();
    EXPECT_EQ(log, "pq");
}

TEST(OwningList, ClearTellsEachObjectBeforeItGoesWhileTheListIsEmpty) {
    struct Case {
        const char* names;
        int throwAt;  // -1: none
        const char* told;
        const char* gone;
    };
    const Case cases[] = {
        {"abc", -1, "abc", "abc"},
        {"abc", 1, "ab", "abc"},  // a throwing notice still lets every object go
        {"", -1, "", ""},
    };
    for (const Case& c : cases) {
        std::string log, told;
        OwningList<Noted> list;
        fill(list, log, c.names);
        int seen = 0;
        // A start value that no case can produce, so a size of 0 must come from the callback.
        size_t sizeWhileTold = 99;
        auto before = [&](Noted* n) {
            told += n->name;
            sizeWhileTold = list.size();
            // With throwAt 1, a is told at count 0 and b at count 1, which throws after b was
            // noted. So c is never told, yet all three must be destroyed. The count starts at 0,
            // so -1 never matches.
            if (seen++ == c.throwAt) throw std::runtime_error("notice");
        };
        if (c.throwAt >= 0)
            EXPECT_THROW(list.clear(before), std::runtime_error);
        else
            list.clear(before);
        EXPECT_EQ(told, c.told) << c.names;
        EXPECT_EQ(log, c.gone) << c.names;
        EXPECT_TRUE(list.empty());
        // With no names the callback does not run and the start value stays.
        if (*c.names) EXPECT_EQ(sizeWhileTold, 0u);
    }
}

}  // namespace
