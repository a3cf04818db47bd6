// The tab, tabbody and tree tags: items go into the page they were written in, the page
// named by "selectedpageid" shows first, a nested tab leaves the outer one whole, pictures
// on tab pages are registered, and tree items nest.
#include <gtest/gtest.h>

#include "WidgetPageContext.h"
#include "page/PageBuilder.h"
#include "page/StyleSheet.h"
#include "ui/Container.h"
#include "ui/DataHandler.h"
#include "ui/StringItem.h"
#include "ui/ToolkitFixture.h"
#include "widgets/ImageItem.h"
#include "widgets/NodeItem.h"
#include "widgets/TabItem.h"
#include "widgets/TabbedForm.h"
#include "widgets/Tree.h"

using namespace pagetest;

namespace {

class TabTags : public ::testing::Test {
  protected:
    void SetUp() override { globalStyleRules().clear(); }
    void TearDown() override { dataChannelMap().erase(kPictureChannel); }
    std::unique_ptr<Screen> build(const std::string& markup) {
        PageBuilder builder;
        EXPECT_EQ(builder.parsePage(("<qdml>" + markup + "</qdml>").c_str(), &ctx), 1);
        return builder.takeScreen();
    }
    std::vector<Item*> body(const std::string& markup) {
        screen = build("<body>" + markup + "</body>");
        return screen ? screen->getContent()->getItems() : std::vector<Item*>{};
    }
    static std::vector<int> pageSizes(TabItem* tab) {
        std::vector<int> sizes;
        for (int i = 0; i < tab->getPageCount(); ++i) sizes.push_back(tab->getPage(i)->size());
        return sizes;
    }

    uitest::ToolkitEnv env;
    WidgetPageContext ctx;
    std::unique_ptr<Screen> screen;
};

TEST_F(TabTags, ItemsStayInTheirPageAndTheNamedPageShowsFirst) {
    auto items = body(
        "<tab selectedpageid=\"c\" id=\"t\">"
        "<page caption=\"A\"><text>a1</text><style>x{fc:red;}</style><text>a2</text></page>"
        "<page caption=\"B\"></page>"
        "<any caption=\"C\" id=\"C\"><text>c1</text></any></tab>");
    ASSERT_EQ(items.size(), 1u);
    auto* tab = dynamic_cast<TabItem*>(items[0]);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->id, u"t");
    EXPECT_EQ(pageSizes(tab), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(tab->getSelectedPage(), 2);
    EXPECT_EQ(tab->getTabBar()->getTab(2)->altText, u"C");
    EXPECT_TRUE(body("<tab><text>no page</text></tab>").size() == 1);  // a page of one text
    EXPECT_TRUE(body("<tab></tab>").empty());                          // no page: nothing
}

TEST_F(TabTags, ANestedTabLeavesTheOuterTabsPagesWhole) {
    auto items = body(
        "<tab><page caption=\"out1\"><text>o1</text>"
        "<tab><page caption=\"in1\"><text>i1</text></page></tab>"
        "<text>o2</text></page><page caption=\"out2\"><text>o3</text></page></tab>");
    // The inner tab places itself among the page's items, before the outer one ends.
    ASSERT_EQ(items.size(), 2u);
    auto* inner = dynamic_cast<TabItem*>(items[0]);
    auto* outer = dynamic_cast<TabItem*>(items[1]);
    ASSERT_TRUE(inner && outer);
    EXPECT_EQ(pageSizes(inner), (std::vector<int>{1}));
    EXPECT_EQ(pageSizes(outer), (std::vector<int>{2, 1}));
}

TEST_F(TabTags, ATabbedBodyPlacesItemsSelectsItsPageAndTurnsPagesAsTold) {
    struct Case {
        const char* selected;
        int page;
    };
    for (const Case& c : {Case{"P3", 2}, Case{"none", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.selected);
        screen =
            build(std::string("<head title=\"T\"/><tabbody turnpage=\"TRUE\" selectedpageid=\"") +
                  c.selected +
                  "\"><page caption=\"一\" id=\"p1\" turnpage=\"FALSE\"><text>a</text>"
                  "<a href=\"x\">b</a></page>"
                  "<page caption=\"二\" id=\"p2\" turnpage=\"maybe\"></page>"
                  "<page caption=\"三\" id=\"p3\"><text>c</text></page>"
                  "<text>top</text></tabbody>");
        auto* form = dynamic_cast<TabbedForm*>(screen.get());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->getTitle(), u"T");
        EXPECT_EQ(form->getSelectedPage(), c.page);
        // The page's own items, and the tabbody's other items on the page shown first.
        const int shownFirst = c.page == 2 ? 1 : 0;
        EXPECT_EQ(form->getPage(0)->size(), 2 + (c.page == 0 ? 1 : 0));
        EXPECT_EQ(form->getPage(1)->size(), 0);
        EXPECT_EQ(form->getPage(2)->size(), 1 + shownFirst);
        EXPECT_FALSE(form->turnsPages(0));  // "FALSE" even under a tabbody that turns
        EXPECT_TRUE(form->turnsPages(1));   // anything else: the tabbody's value
        EXPECT_TRUE(form->turnsPages(2));
    }
}

TEST_F(TabTags, PicturesOnTabPagesAreRequestedAndTheirReceiversRegistered) {
    screen = build(
        "<tabbody><page caption=\"一\"><text>a</text></page>"
        "<page caption=\"二\"><img src=\"http://h/p.png\"/></page></tabbody>");
    auto* form = dynamic_cast<TabbedForm*>(screen.get());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(dataChannelMap().contains(kPictureChannel));
    env.show(form);
    EXPECT_TRUE(ctx.opened.empty());  // the picture's page is not shown yet
    form->selectPage(1);
    EXPECT_EQ(ctx.opened, (std::vector<std::string>{"http://h/p.png?controlid=0"}));
}

TEST_F(TabTags, TreeItemsNestIntoNodes) {
    auto items = body(
        "<te name=\"行业\" id=\"t\"><treeitem caption=\"金融\">"
        "<ti caption=\"银行\"><treeitem caption=\"工行\"/><a href=\"u\">建行</a></ti>"
        "</treeitem><treeitem caption=\"科技\"/></te>");
    ASSERT_EQ(items.size(), 1u);
    auto* tree = dynamic_cast<Tree*>(items[0]);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->getLabel(), u"行业");
    ASSERT_EQ(tree->size(), 2);
    auto* finance = dynamic_cast<NodeItem*>(tree->get(0));
    ASSERT_NE(finance, nullptr);
    EXPECT_EQ(static_cast<StringItem*>(finance->getHead())->getText(), u"金融");
    auto* banks = dynamic_cast<NodeItem*>(finance->getChildren()->get(0));
    ASSERT_NE(banks, nullptr);  // the child is a node of its own
    EXPECT_EQ(banks->getChildren()->size(), 2);
    EXPECT_EQ(static_cast<StringItem*>(banks->getChildren()->get(0))->getText(), u"工行");
    EXPECT_EQ(dynamic_cast<NodeItem*>(tree->get(1)), nullptr);  // a leaf stays a leaf
}

}  // namespace
