// The tree tags: "tree"/"te" (every child is a tree item, whatever its name) and
// "treeitem"/"ti" (a node: its links, nested items and other elements become its children).
#include <memory>

#include "page/BuildContext.h"
#include "page/PageContext.h"
#include "page/PageStyles.h"
#include "page/TabTreeTextTags.h"
#include "page/XmlDocument.h"
#include "ui/DefaultStyles.h"
#include "ui/IconItem.h"
#include "ui/Style.h"
#include "widgets/Tree.h"

Item* TabTreeTextTags::treeTag(XmlDocument& doc, bool nested) {
    const plat::WString name = getAttr(doc, u"name", u"n");
    const plat::WString id = getAttr(doc, u"id");
    const plat::WString styleClass = getAttr(doc, u"class", u"cl");
    const plat::WString tip = getAttr(doc, u"tip");
    const StyleRef style = createTreeStyle();
    auto* tree = new Tree(name, style.get());
    tree->onFocusAction = getAttr(doc, u"onfocus", u"of");
    tree->onLoseFocusAction = getAttr(doc, u"onlosefocus", u"lf");
    if (PageContext* browser = context.engine()) tree->eventListener = browser->eventListener();
    // The null parent makes every direct child a root of the tree.
    if (doc.intoElement()) {
        while (doc.findElement()) treeitemTag(doc, nullptr, tree);
        doc.outOfElement();
    }
    StyleSheet::applyRule(style.get(), u"tree");
    tree->id = id;
    tree->infoText = tip;
    context.applyPageFont(style.get());
    styles.applyStyleClass(style.get(), styleClass);
    // The tree was created with the bare style; this hands it the one completed by the rule, the
    // page font and the class.
    tree->setStyle(style.get());
    if (!nested) context.attachItemListener(tree);
    return tree;
}

// Calls itself for nested items, with parentNode null only at the top level.
void TabTreeTextTags::treeitemTag(XmlDocument& doc, Item* parentNode, Tree* tree) {
    auto itemStyle = [this] {
        const StyleRef s = createTreeItemStyle();
        context.applyPageFont(s.get());
        return s;
    };
    // The tree takes a child it accepts; one it refuses goes here.
    auto adopt = [&](Item* parent, std::unique_ptr<Item> child, Style* style) {
        // On success the tree owns the child, hence the release; on refusal the unique_ptr deletes
        // it on return.
        if (!tree->addChild(parent, child.get(), style)) return false;
        (void)child.release();
        return true;
    };
    const plat::WString caption = getAttr(doc, u"caption", u"cp");
    Item* node = nullptr;
    if (!parentNode) {
        node = tree->addRoot(caption, PLAIN, itemStyle().get());
    } else {
        auto child = std::make_unique<StringItem>(u"", caption, itemStyle().get());
        node = child.get();
        // A refused node is already deleted, so its children are not read: they would be attached
        // to a dangling pointer.
        if (!adopt(parentNode, std::move(child), nullptr)) return;
    }
    if (!doc.intoElement()) return;
    while (doc.findElement()) {
        const plat::WString tag = doc.getTagName();
        if (isTag(tag, u"a")) {
            context.dispatchTag(tag, doc, true);
            // The "a" handler returns null and leaves its items in the context; they are taken
            // here before another link clears them.
            for (Item* link : context.takeAnchorItems())
                adopt(node, std::unique_ptr<Item>(link), itemStyle().get());
        } else if (isTag(tag, u"treeitem", u"ti")) {
            // "treeitem" has no row in the tag table, so dispatchTag() could not build it.
            treeitemTag(doc, node, tree);
        } else if (Item* child = context.dispatchTag(tag, doc, true)) {
            adopt(node, std::unique_ptr<Item>(child), itemStyle().get());
        }
    }
    doc.outOfElement();
}
