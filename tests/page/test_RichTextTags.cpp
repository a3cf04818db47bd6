// The richtext tag: its children become runs of one flow, links complete their addresses
// against the link base, hidden runs stay hidden, spaces scale with the font, and the
// style sheet gives inline styles the painters of inline boxes.
#include <gtest/gtest.h>

#include "FakePageContext.h"
#include "page/PageBuilder.h"
#include "page/StyleSheet.h"
#include "ui/Container.h"
#include "ui/Style.h"
#include "ui/ToolkitFixture.h"
#include "widgets/InlineItemContainer.h"
#include "widgets/InlinePainters.h"
#include "widgets/InlineRuns.h"
#include "widgets/RichText.h"

using namespace pagetest;

namespace {

class RichTextTags : public ::testing::Test {
  protected:
    void SetUp() override { globalStyleRules().clear(); }
    // The runs of the page's one rich text; none when it built no item.
    std::vector<InlineItem*> runs(const std::string& markup) {
        PageBuilder builder;
        EXPECT_EQ(builder.parsePage(("<qdml><body>" + markup + "</body></qdml>").c_str(), &ctx), 1);
        screen = builder.takeScreen();
        if (!screen || screen->getContent()->size() == 0) return {};
        rich = dynamic_cast<RichText*>(screen->getContent()->get(0));
        EXPECT_NE(rich, nullptr);
        return rich ? rich->getContent()->getChildren() : std::vector<InlineItem*>{};
    }
    static std::string hrefOf(InlineItem* run) {
        auto* link = dynamic_cast<InlineHypelinkItem*>(run);
        EXPECT_NE(link, nullptr);
        return link ? plat::toUtf8(link->href) : std::string();
    }

    uitest::ToolkitEnv env;
    FakePageContext ctx;
    std::unique_ptr<Screen> screen;
    RichText* rich = nullptr;
};

TEST_F(RichTextTags, ChildrenBecomeRunsAndNothingIsBuiltFromBlanks) {
    EXPECT_TRUE(runs("<richtext><text> </text></richtext>").empty());
    EXPECT_TRUE(runs("<richtext><img src=\"x\"/></richtext>").empty());
    auto r = runs(
        "<rt id=\"r\"><te id=\"t1\" tip=\"提示\">开盘</te><space/><br/>"
        "<a href=\"u\" name=\"n\" onclick=\"forward(u)\">链接</a><unknown/></rt>");
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(rich->id, u"r");
    auto* text = dynamic_cast<inLineStringItem*>(r[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, u"开盘");
    EXPECT_EQ(text->name, u"t1");
    EXPECT_EQ(text->infoText, u"提示");
    EXPECT_NE(dynamic_cast<InlineSpacer*>(r[1]), nullptr);
    EXPECT_NE(dynamic_cast<InlineLineBreak*>(r[2]), nullptr);
    auto* link = dynamic_cast<InlineHypelinkItem*>(r[3]);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text, u"链接");
    EXPECT_EQ(link->name, u"n");
    EXPECT_EQ(link->action, u"forward(u)");
    EXPECT_EQ(link->eventListener, &ctx.events);
}

TEST_F(RichTextTags, LinksInsideALinkAndTheLinkBase) {
    auto r = runs(
        "<richtext><a href=\"/news/today.qdml\">今日</a><a href=\"detail.qdml\">详情</a>"
        "<a href=\"/top.qdml\">头条</a><a href=\"http://h:80/a/b.qdml\">外部</a>"
        "<a href=\"c.qdml\"><text>甲</text><text visible=\"false\">乙</text>"
        "<a href=\"/in/d.qdml\"><text>丙</text></a></a><text visible=\"FALSE\">丁</text>"
        "</richtext>");
    ASSERT_EQ(r.size(), 8u);
    EXPECT_EQ(hrefOf(r[0]), "/news/today.qdml");
    EXPECT_EQ(hrefOf(r[1]), "/news/detail.qdml");  // under the base, "/" between them
    EXPECT_EQ(hrefOf(r[2]), "/news/top.qdml");
    EXPECT_EQ(hrefOf(r[3]), "http://h:80/a/b.qdml");  // sets the base to its directory
    EXPECT_EQ(hrefOf(r[4]), "http://h:80/a/c.qdml");  // the texts of a link are link runs
    EXPECT_EQ(hrefOf(r[5]), "http://h:80/a/c.qdml");
    EXPECT_FALSE(r[5]->isVisible());                            // hidden like a plain run
    EXPECT_EQ(hrefOf(r[6]), "/in/d.qdml");                      // an inner link starts its own
    EXPECT_NE(dynamic_cast<inLineStringItem*>(r[7]), nullptr);  // no link after the link
    EXPECT_FALSE(r[7]->isVisible());
}

TEST_F(RichTextTags, SpacesScaleWithTheFontAndIgnoreSizesThatAreNotDigits) {
    const float scale = uiMetrics().fontScale;
    auto r = runs("<richtext><space width=\"abc\"/><space width=\"20\" height=\"8\"/></richtext>");
    ASSERT_EQ(r.size(), 2u);
    auto* defaults = static_cast<InlineSpacer*>(r[0]);
    auto* given = static_cast<InlineSpacer*>(r[1]);
    EXPECT_EQ(defaults->spacerWidth, int(6 * scale));
    EXPECT_EQ(defaults->spacerHeight, int(14 * scale));
    EXPECT_EQ(given->spacerWidth, int(20 * scale));
    EXPECT_EQ(given->spacerHeight, int(8 * scale));
}

TEST_F(RichTextTags, InlineStylesGetThePaintersOfInlineBoxes) {
    const StyleRef style = createInlineTextStyle();
    StyleSheet::applyProperty(style.get(), u"background-color", u"#ff0000");
    StyleSheet::applyProperty(style.get(), u"border-width", u"2");
    auto* background = dynamic_cast<InlineBackgroundPainter*>(
        style->getBackgroundProperty(StylePropertyId::InlineBackground));
    auto* border =
        dynamic_cast<InlineBorderPainter*>(style->getBorderProperty(StylePropertyId::InlineBorder));
    ASSERT_NE(background, nullptr);
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(background->getColor(), 0x0000FFu);
    EXPECT_EQ(border->getWidth(), 2);
    EXPECT_EQ(style->background, nullptr);  // not the box painters of items
}

}  // namespace
