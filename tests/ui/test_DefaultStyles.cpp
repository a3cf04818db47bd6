/*
 * Pins the values of the toolkit's ready-made styles and fonts, and which of them are shared. The
 * create functions build a new style with its own focused sub-style on each call, so changing one
 * result leaves the next untouched. The default and tab bar getters are compared by identity,
 * since their callers share one object. Focused and pressed looks hang on a style as properties
 * and are read through it.
 */
#include <gtest/gtest.h>

#include "ui/Background.h"
#include "ui/Border.h"
#include "ui/DefaultStyles.h"
#include "ui/Fonts.h"
#include "ui/UiMetrics.h"

namespace {

// Gives the focused sub-style as a plain pointer. Tests that rely on its presence assert it before
// they read through it.
Style* focusedOf(Style* s) {
    return s->getStyleProperty(StylePropertyId::FocusedStyle);
}

TEST(DefaultStyles, FactoriesReturnFreshStylesWithFreshFocusedStyles) {
    const StyleRef a = createHyperlinkStyle();
    const StyleRef b = createHyperlinkStyle();
    EXPECT_NE(a, b);
    ASSERT_TRUE(focusedOf(a.get()));
    EXPECT_NE(focusedOf(a.get()), focusedOf(b.get()));
    // The value has two bits set, 0x800 and 0x1. The choice item test below gets the same sum by
    // passing 0x800 to a factory that contributes 0x1 itself.
    EXPECT_EQ(a->layout, 0x801);
    EXPECT_EQ(focusedOf(a.get())->background->getColor(), 0x707070u);
    EXPECT_EQ(defaultItemStyle(), defaultItemStyle());
}

TEST(DefaultStyles, ChoiceItemStyleAddsTheExtraLayout) {
    const StyleRef s = createChoiceItemStyle(0x800);
    EXPECT_EQ(s->layout, 0x801);
    // The extra layout has to reach the focused style as well, or an item would be laid out
    // differently once it gains focus.
    EXPECT_EQ(focusedOf(s.get())->layout, 0x801);
    EXPECT_EQ(createChoiceItemStyle(0)->layout, 0x1);
    EXPECT_EQ(s->getPropertyText(StylePropertyId::IconFile), u"/dog.png");
}

TEST(DefaultStyles, TextFieldFocusHasAWideBorderAndOtherPaddings) {
    const StyleRef s = createTextFieldStyle();
    Style* f = focusedOf(s.get());
    ASSERT_TRUE(f);
    EXPECT_EQ(s->paddingLeft, 6);
    // The focused padding of 2 and the border of 4 checked next add up to 6, the left padding of
    // the unfocused style.
    EXPECT_EQ(f->paddingLeft, 2);
    EXPECT_EQ(f->border->getWidth(), 4);
    EXPECT_EQ(f->border->getColor(), 0x00B3FFu);
    EXPECT_EQ(s->getIntProperty(StylePropertyId::Flag132), 1);
    EXPECT_EQ(f->getIntProperty(StylePropertyId::Flag132), 0);
    // Pointers are compared: the style refers to the one shared painter and not to an equal copy.
    EXPECT_EQ(s->getBackgroundProperty(StylePropertyId::TextFieldBackground),
              textFieldRoundBackground().get());
}

TEST(DefaultStyles, SharedStyles) {
    Style* focused = defaultFocusedStyle();
    EXPECT_EQ(focused->getColor(), 0xFFFFFFu);  // the colour object wins over 0x1E5556
    EXPECT_EQ(focused->border->insets(), 1);
    EXPECT_EQ(defaultInlineStyle()->paddingVertical, 4);
    EXPECT_EQ(defaultInlineStyle()->paddingLeft, 1);
    EXPECT_EQ(softKeyBarStyle()->paddingTop, 3);
    EXPECT_EQ(tabBarStyle(1)->background->getColor(), 0x00B3FFu);
    EXPECT_FALSE(tabBarStyle(2)->background);
    // An index outside the known range falls back to the very object that index 2 yields, so
    // callers get a usable style and not null.
    EXPECT_EQ(tabBarStyle(7), tabBarStyle(2));  // out of range: the bare style
    EXPECT_EQ(kComboMetricLarge, 5);
    EXPECT_EQ(kComboMetricWide, 9);
    EXPECT_EQ(kComboMetricSmall, 2);
}

TEST(DefaultStyles, QuoteTablesDifferOnlyInRowChoice) {
    const StyleRef quote = createQuoteTableStyle();
    const StyleRef trust = createTrustTableStyle();
    EXPECT_EQ(quote->getIntProperty(StylePropertyId::TableRowChoice), 1);
    EXPECT_EQ(trust->getIntProperty(StylePropertyId::TableRowChoice), 0);
    EXPECT_EQ(quote->getIntProperty(StylePropertyId::TableHeadFontColor), 0xFFFF52);
    EXPECT_EQ(quote->font, getSmallFont());
    // The focused style sets no font colour value of its own.
    EXPECT_FALSE(focusedOf(quote.get())->fontColorValue);
}

TEST(DefaultStyles, CommandItemStyleCarriesItsPressedLook) {
    const StyleRef s = createCommandItemStyle();
    Style* pressed = s->getStyleProperty(StylePropertyId::PressedStyle);
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed->layout, 0x1);
    EXPECT_EQ(pressed->getColor(), 0x222222u);  // "sys-menu-p-fc" without settings
    EXPECT_EQ(s->font, getLargeFont());
}

// The expected heights hold for a font height of 14 alone, so the test stops at once if the
// metrics have another value. For the small font, 14 x 0.83 is 11.62, and the cast drops the
// fraction to give 11.
TEST(Fonts, SmallAndLargeFollowTheFontHeight) {
    // The metrics hold 14 until the display measures the system font.
    ASSERT_EQ(uiMetrics().fontHeight, 14);
    EXPECT_EQ(getSmallFont()->logFont().height, 11);  // (int)(14 x 0.83)
    EXPECT_EQ(getLargeFont()->logFont().height, 15);
    EXPECT_EQ(getDefaultFont(), getDefaultFont());
}

}  // namespace
