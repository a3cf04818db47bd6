/*
 * Checks how a tag name leads to the code that handles it, and how a tag's attributes are read
 * under a long or a short name. findTagRow() turns a name or alias into a row of tagTable(), and
 * the handler id in that row selects what a group has added to TagHandlers. The first matching row
 * wins, so the order of the rows matters as much as their content. The getAttr() tests need a
 * document whose cursor already stands on an element, so each calls setDocument() and
 * findElement() first.
 */
#include <gtest/gtest.h>

#include "page/PageBuilder.h"
#include "page/TagGroups.h"
#include "page/TagTable.h"
#include "page/XmlDocument.h"
#include "ui/ToolkitFixture.h"

namespace {

TEST(TagTable, HoldsEveryTagInItsOrder) {
    const auto table = tagTable();
    // The count and the rows at both ends are pinned, so adding, removing or moving a tag there
    // has to be matched here.
    ASSERT_EQ(table.size(), 62u);
    EXPECT_EQ(table.front().longName, u"style");
    EXPECT_EQ(table[1].longName, u"body");
    EXPECT_EQ(table.back().longName, u"newmsg");
}

TEST(TagTable, NamesMatchWithoutRegardToCaseAndTheFirstRowWins) {
    struct Case {
        const char16_t* name;
        const char16_t* row;  // long name of the expected row; null: no row
    };
    // "te" is an alias in two rows, and the tree's comes first; "time" is still reached by its
    // long name. Whole names are compared, so "bodyx" does not find "body". Names such as
    // "commanditem" and "qdml" may occur in a page and still have no row here.
    const Case cases[] = {
        {u"te", u"tree"},
        {u"TE", u"tree"},
        {u"Te", u"tree"},
        {u"time", u"time"},
        {u"TIME", u"time"},
        {u"by", u"body"},
        {u"BODY", u"body"},
        {u"Sy", u"style"},
        {u"marqueeupdate", u"marqueeUpdate"},
        {u"MQD", u"marqueeUpdate"},
        {u"stocktop", u"stockTop"},
        {u"ffs", u"futurefs"},
        {u"fs", u"fs"},
        {u"affiximg", u"affixImg"},
        {u"scom", u"scommand"},
        {u"RF", u"redirectfile"},
        {u"commanditem", nullptr},
        {u"ci", nullptr},
        {u"page", nullptr},
        {u"li", nullptr},
        {u"qdml", nullptr},
        {u"", nullptr},
        {u"bodyx", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(plat::toUtf8(c.name));
        const TagRow* row = findTagRow(c.name);
        if (!c.row) {
            EXPECT_EQ(row, nullptr);
        } else {
            // A missing row has to end the test here, because the next line reads through the
            // pointer.
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->longName, plat::WStringView(c.row));
        }
    }
}

// The results of findTagRow() are used without a check, so each name in this test must have a row.
TEST(TagTable, FixedNestedFlags) {
    EXPECT_EQ(findTagRow(u"marquee")->nested, NestedFlag::AlwaysOn);
    EXPECT_EQ(findTagRow(u"progressbar")->nested, NestedFlag::AlwaysOff);
    EXPECT_EQ(findTagRow(u"affixImg")->nested, NestedFlag::AlwaysOff);
    EXPECT_EQ(findTagRow(u"button")->nested, NestedFlag::Passed);
    EXPECT_TRUE(findTagRow(u"text")->returnsItem);
    EXPECT_FALSE(findTagRow(u"a")->returnsItem);
}

TEST(TagTable, EveryRowHasAHandlerAndNoNameIsShadowedByAccident) {
    PageBuilder builder;
    const TagGroups groups(builder);
    for (const TagRow& row : tagTable()) {
        EXPECT_TRUE(groups.handlers.has(row.handler)) << plat::toUtf8(row.longName);
        // Only the alias "te" of "time" is shadowed (by the tree); every other name reaches
        // its own row.
        EXPECT_EQ(findTagRow(row.longName), &row) << plat::toUtf8(row.longName);
        // Rows without an alias are left out because an empty name finds no row.
        if (!row.alias.empty() && row.longName != u"time")
            EXPECT_EQ(findTagRow(row.alias), &row) << plat::toUtf8(row.alias);
    }
}

// A group of two handlers, as a tag group registers them.
struct ProbeGroup {
    // Records the nested flag in the text, so the test can see that run() passes it on, and
    // returns the address of a member, so the result can be recognised.
    Item* first(XmlDocument&, bool nested) {
        calls.push_back(nested ? "first nested" : "first");
        return &built;
    }
    // A handler may run and still produce no item; its entry in calls is what tells this from a
    // handler that was not run.
    Item* second(XmlDocument&, bool) {
        calls.push_back("second");
        return nullptr;
    }
    std::vector<std::string> calls;
    // The group owns this item, so the pointer returned by first() is valid as long as the group
    // is.
    uitest::BoxItem built{1, 1};
};

// Only two ids are bound, which leaves all others free to stand for unregistered ones.
constexpr TagBinding<ProbeGroup> kProbeBindings[] = {
    {TagId::Text, &ProbeGroup::first},
    {TagId::Newmsg, &ProbeGroup::second},
};

TEST(TagHandlers, RunTheHandlerOfTheGroupThatRegisteredTheId) {
    ProbeGroup group;
    TagHandlers table;
    table.add(group, kProbeBindings);
    XmlDocument doc;
    EXPECT_EQ(table.run(TagId::Text, doc, true), &group.built);
    EXPECT_EQ(table.run(TagId::Text, doc, false), &group.built);
    EXPECT_EQ(table.run(TagId::Newmsg, doc, false), nullptr);
    // An id that no group registered runs nothing.
    EXPECT_EQ(table.run(TagId::Body, doc, false), nullptr);
    // Four runs leave three entries: Newmsg and Body both gave null, but only Newmsg reached a
    // handler.
    EXPECT_EQ(group.calls, (std::vector<std::string>{"first nested", "first", "second"}));
    EXPECT_TRUE(table.has(TagId::Text));
    EXPECT_FALSE(table.has(TagId::Body));
    // Everything but the two bound ids is reported as missing.
    EXPECT_EQ(table.missing().size(), kTagIdCount - 2);
}

TEST(GetAttr, TheLongNameWinsUnlessItIsEmpty) {
    struct Case {
        const char16_t* element;
        const char16_t* value;
    };
    // An empty long name counts as absent, so class='' falls back to the alias, whichever of the
    // two is written first. With neither present the result is empty text, not an error.
    const Case cases[] = {
        {u"<a class='x' cl='y'/>", u"x"},
        {u"<a cl='y' class='x'/>", u"x"},
        {u"<a class='' cl='y'/>", u"y"},
        {u"<a cl='y'/>", u"y"},
        {u"<a Class='x' cl='y'/>", u"y"},  // attribute names are case-sensitive
        {u"<a CL='y'/>", u""},
        {u"<a/>", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(plat::toUtf8(c.element));
        XmlDocument doc;
        doc.setDocument(c.element);
        ASSERT_TRUE(doc.findElement());
        EXPECT_EQ(getAttr(doc, u"class", u"cl"), c.value);
    }
    XmlDocument doc;
    doc.setDocument(u"<a pagebase='p'/>");
    ASSERT_TRUE(doc.findElement());
    // The alias may be left out for attributes that have one name only.
    EXPECT_EQ(getAttr(doc, u"pagebase"), u"p");
}

// The one walk over a tag's attributes answers as a look-up of the long name and then one
// of the alias would: the first of each name decides, entities are decoded.
TEST(GetAttr, RepeatedNamesAndEntitiesAsTwoLookUps) {
    struct Case {
        const char16_t* element;
        const char16_t* value;
    };
    // In the first case the empty class decides for its name, the later class='x' is ignored, and
    // the alias gives "y". In the second the first cl wins over cl='z'. An entity counts as
    // content: '&lt;' decodes to "<", so the alias is not consulted.
    const Case cases[] = {
        {u"<a class='' class='x' cl='y'/>", u"y"}, {u"<a cl='y' class='' cl='z'/>", u"y"},
        {u"<a class='x' class='w'/>", u"x"},       {u"<a cl='a&amp;b' class=''/>", u"a&b"},
        {u"<a class='&lt;' cl='y'/>", u"<"},       {u"<a id='1' cl='y' tip='t'/>", u"y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(plat::toUtf8(c.element));
        XmlDocument doc;
        doc.setDocument(c.element);
        ASSERT_TRUE(doc.findElement());
        EXPECT_EQ(getAttr(doc, u"class", u"cl"), c.value);
        // Read twice: a decoded value is kept and handed out again.
        EXPECT_EQ(getAttr(doc, u"class", u"cl"), c.value);
    }
}

}  // namespace
