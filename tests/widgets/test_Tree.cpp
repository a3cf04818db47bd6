// Tree and NodeItem: entries become nodes where they stand, expand and collapse by FIRE and
// by a tap on the head, UP and DOWN move between a head and its children, and children
// are drawn (and hit) indented below their head.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "ui/Container.h"
#include "ui/IconItem.h"
#include "ui/TestStyles.h"
#include "widgets/NodeItem.h"
#include "widgets/Tree.h"

using namespace widgettest;

namespace {

constexpr plat::COLORREF kExpandMark = 0x0000FF, kCollapseMark = 0xFF0000;

struct TreeFixture {
    TreeFixture() {
        tree = new Tree(u"", uitest::plainStyle(0));
        tree->setStyle(tree->style.get());  // without mark files; the marks are given below
        tree->expandIcon = solidPicture(8, 8, kExpandMark);
        tree->collapseIcon = solidPicture(8, 8, kCollapseMark);
        a = tree->addRoot(u"A", PLAIN, uitest::plainStyle(0));
        b = tree->addRoot(u"B", PLAIN, uitest::plainStyle(0));
        tree->addChild(a, child = new uitest::BoxItem(30, 10));
        tree->addChild(a, inner = new StringItem(u"", u"inner", uitest::plainStyle(0)));
        tree->addChild(inner, deep = new uitest::BoxItem(20, 10));
        tree->addChild(b, plain = new uitest::BoxItem(30, 10, PLAIN));
        node = static_cast<NodeItem*>(tree->get(0));
        innerNode = static_cast<NodeItem*>(inner->getParent());
        node->setStyle(uitest::plainStyle(3));  // a line spacing of 3
    }
    Tree* tree;
    IconItem *a, *b;
    Item* inner;
    uitest::BoxItem *child, *deep, *plain;
    NodeItem *node, *innerNode;
};

TEST(Tree, AnEntryWithChildrenBecomesANodeWhereItStood) {
    TreeFixture t;
    std::unique_ptr<Tree> owner(t.tree);
    ASSERT_EQ(t.tree->size(), 2);
    ASSERT_NE(dynamic_cast<NodeItem*>(t.tree->get(0)), nullptr);
    EXPECT_EQ(t.node->getHead(), t.a);
    EXPECT_EQ(t.a->appearanceMode, HYPERLINK);    // a head takes the focus
    EXPECT_EQ(t.node->getChildren()->size(), 2);  // the second child joined the same node
    ASSERT_NE(dynamic_cast<NodeItem*>(t.inner->getParent()), nullptr);
    EXPECT_EQ(t.node->getChildren()->get(1), t.innerNode);  // nested, at its place
    StringItem outsider(u"", u"x", nullptr);
    uitest::BoxItem orphan(1, 1);
    EXPECT_FALSE(t.tree->addChild(&outsider, &orphan));
}

TEST(Tree, CollapsedShowsTheHeadExpandedTheChildrenIndentedBelowTheLineSpacing) {
    TreeFixture t;
    ShownForm f({t.tree});
    const int markX = t.node->lastPaintX + t.node->contentX;
    const int markY = t.a->lastPaintY + t.a->itemHeight / 2;
    EXPECT_EQ(f.pixel(markX + 1, markY), kExpandMark);
    EXPECT_EQ(t.child->paints, 0);
    t.node->setExpanded(true);
    f.repaint();
    EXPECT_EQ(f.pixel(markX + 1, markY), kCollapseMark);
    EXPECT_EQ(t.child->lastPaintX, markX + NodeItem::kIndent);
    EXPECT_EQ(t.child->lastPaintY, t.a->lastPaintY + t.a->itemHeight + 3);
    EXPECT_EQ(t.a->lastPaintX, markX + 8 + 0);  // the head right of the mark
    EXPECT_EQ(t.deep->paints, 0);               // the nested node is still collapsed
}

TEST(Tree, KeysExpandEnterLeaveAndCollapseEveryNodeBelow) {
    TreeFixture t;
    ShownForm f({t.tree});
    ASSERT_TRUE(t.a->isFocused);
    f.key(VK_RETURN);
    EXPECT_TRUE(t.node->isExpanded());
    f.key(VK_DOWN);  // into the children
    EXPECT_TRUE(t.child->isFocused);
    EXPECT_FALSE(t.a->isFocused);
    f.key(VK_DOWN);
    EXPECT_TRUE(t.inner->isFocused);
    f.key(VK_RETURN);
    EXPECT_TRUE(t.innerNode->isExpanded());
    f.key(VK_UP);
    f.key(VK_UP);  // UP from the first child: back to the head
    EXPECT_TRUE(t.a->isFocused);
    EXPECT_FALSE(t.child->isFocused);
    f.key(VK_RETURN);
    EXPECT_FALSE(t.node->isExpanded());
    EXPECT_FALSE(t.innerNode->isExpanded());  // collapsed with it
    f.key(VK_DOWN);                           // collapsed: DOWN goes on to the next entry
    EXPECT_TRUE(t.b->isFocused);
}

TEST(Tree, ATapOnTheHeadTogglesAndATapOnAChildLandsOnIt) {
    TreeFixture t;
    ShownForm f({t.tree});
    f.tap(t.a, 2, 2);
    EXPECT_TRUE(t.node->isExpanded());
    f.repaint();
    f.tap(t.child, 5, 5);
    EXPECT_TRUE(t.child->isFocused);
    EXPECT_TRUE(t.node->isExpanded());
    f.tap(t.b, 2, 2);  // the second node
    auto* second = static_cast<NodeItem*>(t.tree->get(1));
    EXPECT_TRUE(second->isExpanded());
    f.repaint();
    f.tap(t.plain, 5, 5);  // a child that takes no focus: nothing collapses
    EXPECT_TRUE(second->isExpanded());
    f.tap(t.b, 2, 2);
    EXPECT_FALSE(second->isExpanded());
}

}  // namespace
