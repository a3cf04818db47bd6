// The style record: its typed property bag (first-match lookup, append order, kinds), the
// colour it hands out, its holders and the repaint region.
#include <gtest/gtest.h>

#include "ui/Background.h"
#include "ui/Border.h"
#include "ui/ItemView.h"
#include "ui/Style.h"

namespace {

using Id = StylePropertyId;

// Absence has its own answer for each kind: a null pointer, an empty text, or an optional without
// value. A missing number can therefore be told from a stored 0.
TEST(StyleBag, EmptyBagAnswersAbsentForEveryKind) {
    Style s;
    EXPECT_EQ(s.getProperty(Id::FocusedStyle), nullptr);
    EXPECT_EQ(s.findProperty(Id::Columns), nullptr);
    EXPECT_EQ(s.getPropertyText(Id::IconFile), u"");
    EXPECT_FALSE(s.getIntProperty(Id::Columns).has_value());
    EXPECT_EQ(s.getStyleProperty(Id::FocusedStyle), nullptr);
    EXPECT_EQ(s.getBorderProperty(Id::ComboBorder), nullptr);
    EXPECT_TRUE(s.properties().empty());
}

// The bag goes from [Columns 3] to [Columns 3, IconFile] to [Columns 5, IconFile]: a known id is
// changed where it stands and only a new one lengthens the list.
TEST(StyleBag, SetPropertyOverwritesTheFirstEntryAndAppendsNewIds) {
    Style s;
    EXPECT_TRUE(s.setProperty(Id::Columns, StyleIntValue{3}));
    ASSERT_EQ(s.properties().size(), 1u);
    EXPECT_TRUE(s.setProperty(Id::IconFile, plat::WString(u"/dog.png")));
    EXPECT_TRUE(s.setProperty(Id::Columns, StyleIntValue{5}));
    ASSERT_EQ(s.properties().size(), 2u);
    EXPECT_EQ(s.properties()[0].id, Id::Columns);  // kept its place
    EXPECT_EQ(s.properties()[1].id, Id::IconFile);
    EXPECT_EQ(s.getIntProperty(Id::Columns), 5);
    EXPECT_EQ(s.getPropertyText(Id::IconFile), u"/dog.png");
}

TEST(StyleBag, LookupTakesTheFirstOfDuplicateIdsFromTheConstructor) {
    // Built through the constructor's list, a repeated id is held once: the later value
    // overwrites the first entry in place.
    Style s(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, std::nullopt, nullptr, nullptr, nullptr,
            {{Id::Columns, StyleIntValue{2}},
             {Id::LineType, StyleIntValue{1}},
             {Id::Columns, StyleIntValue{4}}});
    // Three pairs go in and two entries remain, Columns with 4 and LineType with 1.
    ASSERT_EQ(s.properties().size(), 2u);
    EXPECT_EQ(s.properties()[0].id, Id::Columns);
    EXPECT_EQ(s.getIntProperty(Id::Columns), 4);
}

// The id decides which kind it accepts. A refused value makes setProperty return false and leaves
// no entry behind, so callers that ignore the result simply read the id as absent.
TEST(StyleBag, ValuesOfTheWrongKindAreRefusedAndReadAsAbsent) {
    Style s;
    EXPECT_FALSE(s.setProperty(Id::FocusedStyle, StyleIntValue{7}));  // wants a Style*
    EXPECT_FALSE(s.setProperty(Id::IconFile, StyleIntValue{7}));      // wants a text
    EXPECT_FALSE(s.hasProperty(Id::FocusedStyle));
    // Ids that take any value accept every kind.
    EXPECT_TRUE(s.setProperty(Id::MakeVisible, StyleBoxedInt{1}));
    EXPECT_TRUE(s.setProperty(Id::TabPageOwnStyle, plat::WString(u"x")));
    // A typed read of another kind sees nothing.
    EXPECT_EQ(s.get<StyleIntValue>(Id::TabPageOwnStyle), nullptr);
    EXPECT_EQ(s.getPropertyText(Id::MakeVisible), u"");
}

// std::monostate is accepted even for an id that wants a text. The getters then answer as for a
// missing id, and only hasProperty tells the two apart.
TEST(StyleBag, AnIdWithoutValueIsPresentButReadsAsEmpty) {
    Style s;
    EXPECT_TRUE(s.setProperty(Id::IconFile, std::monostate{}));
    EXPECT_TRUE(s.hasProperty(Id::IconFile));
    EXPECT_EQ(s.getPropertyText(Id::IconFile), u"");
    EXPECT_EQ(s.getStyleProperty(Id::IconFile), nullptr);
}

// getIntProperty reads both number kinds, while get<T> matches the stored type exactly. Code that
// must know which of the two was stored has to use get<T>.
TEST(StyleBag, IntAndFlagKindsBothReadAsNumbers) {
    Style s;
    s.setProperty(Id::Underline, StyleBoxedInt{1});
    s.setProperty(Id::MenuFontColor, StyleIntValue{0x123456});
    EXPECT_EQ(s.getIntProperty(Id::Underline), 1);
    EXPECT_EQ(s.getIntProperty(Id::MenuFontColor), 0x123456);
    EXPECT_NE(s.get<StyleBoxedInt>(Id::Underline), nullptr);
    EXPECT_EQ(s.get<StyleIntValue>(Id::Underline), nullptr);
}

TEST(StyleBag, PaintersViewsAndSubStylesAreSharedByPointer) {
    auto border = std::make_shared<LineBorder>(0xFFFFFF, 2);
    auto view = std::make_shared<MIDP2LayoutView>();
    StyleRef sub = new Style();
    Style a, b;
    // The conversion to the base pointer shares the count of the original, so both styles end up
    // holding the same border and no copy is made.
    a.setProperty(Id::ComboBorder, std::shared_ptr<Border>(border));
    b.setProperty(Id::ComboBorder, std::shared_ptr<Border>(border));
    a.setProperty(Id::View, std::shared_ptr<ItemView>(view));
    a.setProperty(Id::FocusedStyle, sub);
    EXPECT_EQ(a.getBorderProperty(Id::ComboBorder), border.get());
    EXPECT_EQ(b.getBorderProperty(Id::ComboBorder), border.get());
    EXPECT_EQ(a.getViewProperty(Id::View), view);
    EXPECT_EQ(a.getStyleProperty(Id::FocusedStyle), sub.get());
    // The three holders are the local variable, a and b; the temporaries made for the calls are
    // already gone.
    EXPECT_EQ(border.use_count(), 3);
}

TEST(StyleColour, ColourValueWinsOverThePlainColour) {
    Style s;
    s.fontColor = 0xFFFFFF;
    EXPECT_EQ(s.getColor(), 0xFFFFFFu);
    // The plain colour keeps its value but is no longer handed out once a colour value is set.
    s.fontColorValue = ColorValue(0x123456);
    EXPECT_EQ(s.getColor(), 0x123456u);
}

TEST(StyleTable, EveryIdHasOneKindAndTheTableIsOrdered) {
    size_t n = 0;
    const StylePropertyInfo* table = stylePropertyTable(n);
    ASSERT_GT(n, 80u);
    // Strictly ascending order also proves that no id is listed twice.
    for (size_t i = 1; i < n; ++i) EXPECT_LT(table[i - 1].id, table[i].id);
    EXPECT_EQ(stylePropertyKind(Id::View), StyleValueKind::View);
    EXPECT_EQ(stylePropertyKind(Id::InlineBorder), StyleValueKind::Border);
    EXPECT_EQ(stylePropertyKind(Id::Underline), StyleValueKind::Flag);
    // An id outside the table is answered with None instead of an error.
    EXPECT_EQ(stylePropertyKind(StylePropertyId(12345)), StyleValueKind::None);
}

TEST(StyleHolders, TheLastHolderFreesAStyleAndWhatItHoldsOnce) {
    // Other styles may already be alive in the process, so the checks count from here and not from
    // 0.
    const size_t before = Style::liveCount();
    auto shared = std::make_shared<ColorBackground>(0x707070);
    {
        StyleRef focused = new Style();
        StyleRef a = new Style(), b = new Style();
        a->background = shared;
        b->setProperty(Id::ComboBackground, std::shared_ptr<Background>(shared));
        a->setProperty(Id::FocusedStyle, focused);
        b->setProperty(Id::FocusedStyle, focused);
        EXPECT_EQ(Style::liveCount(), before + 3);
        // Dropping this holder frees nothing, because a and b both hold the sub-style. Dropping a
        // then frees a alone, which leaves b and the sub-style: 2.
        focused = nullptr;
        a = nullptr;
        // b still holds the sub-style.
        EXPECT_EQ(Style::liveCount(), before + 2);
        EXPECT_NE(b->getStyleProperty(Id::FocusedStyle), nullptr);
        // Copying a style shares its sub-style instead of cloning it. The copy raises the count to
        // 3, and releasing b brings it back to 2.
        StyleRef copy = new Style(*b);
        b = nullptr;
        EXPECT_EQ(Style::liveCount(), before + 2);  // the copy holds the sub-style too
    }
    EXPECT_EQ(Style::liveCount(), before);
    // The background was held by both styles and must be released by each; only the local pointer
    // is left.
    EXPECT_EQ(shared.use_count(), 1);

    // A style kept for the process outlives every holder.
    static Style* const kept = Style::keepForever(new Style());
    { StyleRef holder = kept; }
    // The one extra style is the kept one: its short-lived holder above came and went without
    // freeing it.
    EXPECT_EQ(Style::liveCount(), before + 1);
}

TEST(RepaintRegion, GrowsToTheUnionOfItsRectangles) {
    RepaintRegion r;
    // The left and top edges only ever shrink towards smaller values, so they start beyond the
    // rectangles to let the first one set them.
    r.left = r.top = 1000;
    r.add(10, 20, 30, 40);
    // The arguments are x, y, width and height. The first rectangle reaches 10 + 30 = 40 and 20 +
    // 40 = 60; this one ends at 15 and 35, so it moves the left edge alone.
    r.add(5, 30, 10, 5);
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 40);
    EXPECT_EQ(r.bottom, 60);
}

}  // namespace
