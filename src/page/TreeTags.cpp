// The tree tags: "tree"/"te" (every child is a tree item, whatever its name) and
// "treeitem"/"ti" (a node: its links, nested items and other elements become its children).
#include "page/PageBuilder.h"
#include "page/PageContext.h"
#include "page/TagTable.h"
#include "page/XmlDocument.h"
#include "ui/DefaultStyles.h"
#include "ui/IconItem.h"
#include "ui/Style.h"
#include "widgets/Tree.h"

Item* PageBuilder::treeTag(XmlDocument& doc, bool nested) {
    const plat::WString name = getAttr(doc, u"name", u"n");
    const plat::WString id = getAttr(doc, u"id");
    const plat::WString styleClass = getAttr(doc, u"class", u"cl");
    const plat::WString tip = getAttr(doc, u"tip");
    const StyleRef style = createTreeStyle();
    auto* tree = new Tree(name, style.get());
    tree->onFocusAction = getAttr(doc, u"onfocus", u"of");
    tree->onLoseFocusAction = getAttr(doc, u"onlosefocus", u"lf");
    if (browser) tree->eventListener = browser->eventListener();
    if (doc.intoElement()) {
        while (doc.findElement()) treeitemTag(doc, nullptr, tree);
        doc.outOfElement();
    }
    StyleSheet::applyRule(style.get(), u"tree");
    tree->id = id;
    tree->infoText = tip;
    applyPageFont(style.get());
    applyStyleClass(style.get(), styleClass);
    tree->setStyle(style.get());
    if (!nested) attachItemListener(tree);
    return tree;
}

void PageBuilder::treeitemTag(XmlDocument& doc, Item* parentNode, Tree* tree) {
    auto itemStyle = [this] {
        const StyleRef s = createTreeItemStyle();
        applyPageFont(s.get());
        return s;
    };
    const plat::WString caption = getAttr(doc, u"caption", u"cp");
    Item* node = nullptr;
    if (!parentNode) {
        node = tree->addRoot(caption, PLAIN, itemStyle().get());
    } else {
        node = new StringItem(u"", caption, itemStyle().get());
        if (!tree->addChild(parentNode, node)) {
            delete node;
            return;
        }
    }
    if (!doc.intoElement()) return;
    auto addUnder = [&](Item* child) {
        if (!tree->addChild(node, child, itemStyle().get())) delete child;
    };
    while (doc.findElement()) {
        const plat::WString tag = doc.getTagName();
        if (isTag(tag, u"a")) {
            dispatchTag(tag, doc, true);
            std::vector<Item*> links = std::move(anchorItems);
            anchorItems.clear();
            for (Item* link : links) addUnder(link);
        } else if (isTag(tag, u"treeitem", u"ti")) {
            treeitemTag(doc, node, tree);
        } else if (Item* child = dispatchTag(tag, doc, true)) {
            addUnder(child);
        }
    }
    doc.outOfElement();
}
