/*
 * Checks style sheets in two stages: text parsed into the global rule table, then rules or single
 * properties applied to a Style. Parsed rules and finished styles are turned into text and
 * compared with golden files, while smaller tests pin down edge cases such as name case, property
 * order and empty input. The rule table is shared by the whole process, so it is emptied around
 * each test and again before each golden parse case.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "page/StyleSheet.h"
#include "support/GoldenFile.h"
#include "support/ui/StyleDump.h"
#include "ui/Background.h"
#include "ui/Border.h"
#include "ui/Fonts.h"
#include "ui/ImageBackground.h"
#include "ui/Style.h"

namespace {

using testsupport::GoldenCase;

// Writes one rule per line in table order, with no newline at the end, so an empty table gives an
// empty string.
std::string dumpRules(const StyleRuleTable& table) {
    std::ostringstream out;
    for (const auto& [name, rule] : table) {
        if (out.tellp() > 0) out << '\n';
        out << plat::toUtf8(name) << " {";
        // The first property follows a blank and later ones "; ", so two properties read "x { a:
        // 1; b: 2 }" and a rule without any reads "x { }".
        const char* sep = " ";
        for (const auto& [property, value] : rule->properties) {
            out << sep << plat::toUtf8(property) << ": " << plat::toUtf8(value);
            sep = "; ";
        }
        out << " }";
    }
    return out.str();
}

class StyleSheetTest : public ::testing::Test {
  protected:
    void SetUp() override { globalStyleRules().clear(); }
    void TearDown() override { globalStyleRules().clear(); }
};

TEST_F(StyleSheetTest, ParseGolden) {
    const auto cases = testsupport::readGoldenFile("page/stylesheet_parse.dat");
    ASSERT_FALSE(cases.empty());
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE("stylesheet_parse.dat:" + std::to_string(c.line));
        // SetUp runs once for the whole test, not per case, so without this the rules of earlier
        // cases would appear in later dumps.
        globalStyleRules().clear();
        StyleSheet::parseSheet(plat::fromUtf8(c.text("data")));
        EXPECT_EQ(dumpRules(globalStyleRules()), c.text("expected"));
    }
}

// The sheet ends in a line break, so this also shows that the empty rest after it adds no rule.
TEST_F(StyleSheetTest, LinesEndAtLineFeedsAndCarriageReturnsAreTrimmed) {
    StyleSheet::parseSheet(u"a { c: red }\r\nb { c: blue }\r\n");
    EXPECT_EQ(dumpRules(globalStyleRules()), "a { c: red }\nb { c: blue }");
}

// Only blanks before the brace count as no name, and the name of a good rule is stored without its
// surrounding blanks.
TEST_F(StyleSheetTest, ParseRuleNeedsABraceAndAName) {
    EXPECT_EQ(StyleSheet::parseRule(u"text"), nullptr);
    EXPECT_EQ(StyleSheet::parseRule(u" { fc: red }"), nullptr);
    const StyleRulePtr rule = StyleSheet::parseRule(u"  text { fc: red }  ");
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->name, u"text");
}

TEST_F(StyleSheetTest, ApplyRuleUsesTheGlobalRuleOfThatName) {
    StyleSheet::parseSheet(u"text { bc: #ff0000 }\nbutton { bc: #00ff00 }");
    Style style;
    StyleSheet::applyRule(&style, u"text");
    ASSERT_TRUE(style.background);
    EXPECT_EQ(style.background->getColor(), 0x0000FFu);  // COLORREF 0x00BBGGRR
    StyleSheet::applyRule(&style, u"Text");              // rule names are case-sensitive
    StyleSheet::applyRule(&style, u"");
    // A null style must be tolerated, and the background set by the first call must still be there
    // after these three.
    StyleSheet::applyRule(nullptr, u"button");
    EXPECT_EQ(style.background->getColor(), 0x0000FFu);
}

TEST_F(StyleSheetTest, PropertiesOfARuleApplyInNameOrder) {
    // "bc" sorts before "br": the repeat mode then keeps the colour.
    StyleSheet::parseSheet(u"x { br: stretch; bc: #010203 }");
    Style style;
    StyleSheet::applyRule(&style, u"x");
    auto* image = dynamic_cast<ImageBackground*>(style.background.get());
    ASSERT_NE(image, nullptr);
    // #010203 is red 01, green 02, blue 03; COLORREF keeps red in the lowest byte, which gives
    // 0x030201.
    EXPECT_EQ(image->getColor(), 0x030201u);
}

// Hex digits need the "#" and keep their letter case, while a colour name becomes bare hex digits.
// The result is therefore not valid input again: "red" gives "ff0000", which by itself is rejected
// with an empty string.
TEST_F(StyleSheetTest, NormalizeColor) {
    EXPECT_EQ(StyleSheet::normalizeColor(u"#ABCDEF"), u"ABCDEF");
    EXPECT_EQ(StyleSheet::normalizeColor(u"red"), u"ff0000");
    EXPECT_EQ(StyleSheet::normalizeColor(u"ff0000"), u"");
    EXPECT_EQ(StyleSheet::normalizeColor(u"#"), u"");
    EXPECT_EQ(StyleSheet::normalizeColor(u"#12 34"), u"");
}

// --- one property at a time ---

StyleRef baseStyle(const std::string& kind) {
    // A kind that matches none of the names below yields a plain new style; the others prepare one
    // existing part for the applied properties to meet.
    StyleRef s = new Style();
    if (kind == "focused") s->setProperty(StylePropertyId::FocusedStyle, new Style());
    if (kind == "inline") s->setProperty(StylePropertyId::InlineMarker, StyleBoxedInt{1});
    if (kind == "solid") s->background = std::make_shared<ColorBackground>(0x332211);
    if (kind == "bordered") s->border = std::make_shared<LineBorder>(0x0000FF, 1);
    if (kind == "image") s->background = std::make_shared<ImageBackground>(u"old.png", 2);
    return s;
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would never end.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

TEST_F(StyleSheetTest, PropertiesGolden) {
    const auto cases = testsupport::readGoldenFile("page/style_properties.dat");
    ASSERT_FALSE(cases.empty());
    // The system font's height differs between machines, so the golden file writes "@system" and
    // the real number is filled in before comparing.
    const std::string systemHeight = std::to_string(getSystemFont()->logFont().height);
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE("style_properties.dat:" + std::to_string(c.line));
        const std::string kind = c.argument("style");
        const StyleRef style = baseStyle(kind);
        // The lines act on one style in the order written, unlike the properties of a rule, which
        // apply in name order.
        std::istringstream lines(c.text("apply"));
        for (std::string line; std::getline(lines, line);) {
            // Splits at the first colon only, so "a: b:c" gives property "a" and value "b:c".
            const size_t colon = line.find(':');
            ASSERT_NE(colon, std::string::npos) << line;
            StyleSheet::applyProperty(style.get(),
                                      plat::trim(plat::fromUtf8(line.substr(0, colon))),
                                      plat::trim(plat::fromUtf8(line.substr(colon + 1))));
        }
        std::string expected = c.text("expected");
        replaceAll(expected, "@system", systemHeight);
        EXPECT_EQ(testsupport::dumpStyle(style.get()), expected);
    }
}

TEST_F(StyleSheetTest, ApplyPropertyIgnoresNullStyleAndEmptyParts) {
    StyleSheet::applyProperty(nullptr, u"bc", u"#ff0000");
    Style style;
    StyleSheet::applyProperty(&style, u"", u"#ff0000");
    StyleSheet::applyProperty(&style, u"bc", u"");
    EXPECT_FALSE(style.background);
}

}  // namespace
