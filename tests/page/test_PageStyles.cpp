// Page style rules: the style tag, class values, the order in which a widget's style is
// built, and the rule lookups of table cells.
#include <gtest/gtest.h>

#include "PageFixture.h"
#include "page/PageStyles.h"
#include "support/ui/StyleDump.h"
#include "ui/Background.h"
#include "ui/DefaultStyles.h"
#include "ui/Style.h"

using namespace pagetest;

namespace {

using PageStylesTest = PageTest;

plat::COLORREF backgroundOf(const Style* s) {
    return s && s->background ? s->background->getColor() : 0xDEADBEEF;
}

TEST_F(PageStylesTest, BodyStyleIsDefaultThenRuleThenClass) {
    StyleSheet::parseSheet(u"body { bc: #ff0000; fc: #00ff00 }");
    auto plainPage = build("<qdml><body/></qdml>");
    EXPECT_EQ(backgroundOf(plainPage->style.get()), 0x0000FFu);
    EXPECT_EQ(plainPage->style->fontColor, 0x00FF00u);
    auto classed =
        build("<qdml><head><style>pg { bc: #0000ff }</style></head><body cl='pg'/></qdml>");
    EXPECT_EQ(backgroundOf(classed->style.get()), 0xFF0000u);  // the class overwrote the rule
    EXPECT_EQ(classed->style->fontColor, 0x00FF00u);           // what the class left stays
    EXPECT_NE(classed->style, plainPage->style);               // every page its own style
}

TEST_F(PageStylesTest, ClassValues) {
    ASSERT_EQ(parse("<qdml><style>a { bc: #ff0000 }\nb { bc: #0000ff; fc: #00ff00 }\n"
                    "A { bc: #123456 }</style></qdml>"),
              1);
    struct Case {
        const char16_t* value;
        plat::COLORREF background;  // 0xDEADBEEF: none
        plat::COLORREF fontColor;
    };
    const Case cases[] = {
        {u"bc:#00ff00", 0x00FF00, 0},
        {u"bc: #00ff00", 0xDEADBEEF, 0},  // the blank is part of the value
        {u"bc :#00ff00", 0xDEADBEEF, 0},  // ... or of the name
        {u"a,b", 0x0000FF, 0x00FF00},     // the rule named first wins
        {u"b, a", 0xFF0000, 0x00FF00},
        {u"zz, a", 0x0000FF, 0},  // unknown names are skipped
        {u"zz", 0xDEADBEEF, 0},
        {u"B", 0xDEADBEEF, 0},  // rule names are case-sensitive
        {u"A", 0x563412, 0},
        {u"", 0xDEADBEEF, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(plat::toUtf8(c.value));
        Style style;
        EXPECT_EQ(builder->pageStyles().applyStyleClass(&style, c.value), &style);
        EXPECT_EQ(backgroundOf(&style), c.background);
        EXPECT_EQ(style.fontColor, c.fontColor);
    }
    EXPECT_EQ(builder->pageStyles().applyStyleClass(nullptr, u"a"), nullptr);
}

TEST_F(PageStylesTest, MergedRulesApplyInPropertyNameOrder) {
    // "br" sorts after "bc", so the image background keeps the colour of the merged rules.
    ASSERT_EQ(parse("<qdml><style>x { br: stretch }\ny { bc: #010203 }</style></qdml>"), 1);
    Style style;
    builder->pageStyles().applyStyleClass(&style, u"x,y");
    EXPECT_EQ(testsupport::dumpStyle(&style), "background: image \"\" mode 2 #010203");
}

TEST_F(PageStylesTest, InlineRulesReplaceFileRulesAndEarlierLines) {
    ctx.files["file://css//page.css"] = "c { bc: #ff0000 }\nd { bc: #00ff00 }\nd { bc: #111111 }";
    ASSERT_EQ(parse("<qdml><style href='file://css//page.css'>c { bc: #0000ff }\n"
                    "e { fc: red }\ne { fc: blue }</style></qdml>"),
              1);
    Style c, d, e;
    builder->pageStyles().applyStyleClass(&c, u"c");
    builder->pageStyles().applyStyleClass(&d, u"d");
    builder->pageStyles().applyStyleClass(&e, u"e");
    EXPECT_EQ(backgroundOf(&c), 0xFF0000u);  // inline
    EXPECT_EQ(backgroundOf(&d), 0x00FF00u);  // the file's first rule of the name
    EXPECT_EQ(e.fontColor, 0xFF0000u);       // the later inline line
    EXPECT_EQ(ctx.styleHref, u"file://css//page.css");
}

TEST_F(PageStylesTest, AStyleFileIsReadOncePerRun) {
    ctx.files["file://css/a.css"] = "r { bc: #ff0000 }";
    ASSERT_EQ(parse("<qdml><style href='file://css/a.css'/></qdml>"), 1);
    ASSERT_EQ(parse("<qdml><sy hf='FILE://CSS/A.CSS'/></qdml>"), 1);  // other letter case
    EXPECT_EQ(ctx.reads["file://css/a.css"], 1);
    EXPECT_EQ(ctx.reads["FILE://CSS/A.CSS"], 0);
    EXPECT_NE(builder->pageStyles().findPageRule(u"r"), nullptr);
    // Page rules live for one page.
    ASSERT_EQ(parse("<qdml/>"), 1);
    EXPECT_EQ(builder->pageStyles().findPageRule(u"r"), nullptr);
}

TEST_F(PageStylesTest, AFailedStyleFileIsNotTriedAgainUntilAnotherWasNamed) {
    ASSERT_EQ(parse("<qdml><style href='missing.css'/></qdml>"), 1);
    ASSERT_EQ(parse("<qdml><style href='missing.css'/></qdml>"), 1);
    EXPECT_EQ(ctx.reads["missing.css"], 1);
    ctx.files["other.css"] = "o { fc: red }";
    ASSERT_EQ(parse("<qdml><style href='other.css'/></qdml>"), 1);
    ASSERT_EQ(parse("<qdml><style href='missing.css'/></qdml>"), 1);
    EXPECT_EQ(ctx.reads["missing.css"], 2);
    EXPECT_EQ(builder->pageStyles().findPageRule(u"o"), nullptr);  // the file rules were emptied
}

TEST_F(PageStylesTest, StyleFilesAreUtf8) {
    ctx.files["s.css"] = "中文 { fc: red }";
    ASSERT_EQ(parse("<qdml><style href='s.css'/></qdml>"), 1);
    EXPECT_NE(builder->pageStyles().findPageRule(u"中文"), nullptr);
}

TEST_F(PageStylesTest, CellLookups) {
    ASSERT_EQ(parse("<qdml><style>r { align: right; font-color: #ff0000 }\n"
                    "c { an: Center; fc: #00ff00 }\n"
                    "l { align: ; an: left; font-color: ; fc: nonsense }\n"
                    "n { }</style></qdml>"),
              1);
    struct Case {
        const char16_t* rule;
        int align;
        bool found;
        plat::COLORREF colour;
    };
    const Case cases[] = {
        {u"r", 8, true, 0x0000FF}, {u"c", 1, true, 0x00FF00},     {u"l", 4, true, 0x777777},
        {u"n", 4, true, 0x777777}, {u"none", 4, false, 0x777777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(plat::toUtf8(c.rule));
        EXPECT_EQ(builder->pageStyles().cellAlign(c.rule), c.align);
        plat::COLORREF colour = 0x777777;
        EXPECT_EQ(builder->pageStyles().cellFontColor(colour, c.rule), c.found);
        EXPECT_EQ(colour, c.colour);
    }
}

}  // namespace
