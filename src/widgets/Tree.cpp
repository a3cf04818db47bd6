/*
 * Keeps a tree as nested containers, in which an entry stays a plain item until it gets its first
 * child. addRoot puts such entries into the tree itself; addChild swaps an entry for a node that
 * has it as head, then adds the child to that node's children. The style supplies the expand and
 * collapse marks.
 */
#include "widgets/Tree.h"

#include <algorithm>

#include "ui/IconItem.h"
#include "ui/ImageCache.h"
#include "ui/Style.h"
#include "widgets/NodeItem.h"

Tree::Tree(const plat::WString& label, Style* s) : Container(false, s) {
    if (!label.empty()) setLabel(label);
}

void Tree::setStyle(Style* s) {
    Item::setStyle(s);
    if (!s) return;
    // The marks are the same files on every page: they come from the image cache.
    auto mark = [s](StylePropertyId id) {
        const plat::WString path = s->getPropertyText(id);
        return path.empty() ? nullptr : getImage(path);
    };
    expandIcon = mark(StylePropertyId::TreeExpandImage);
    collapseIcon = mark(StylePropertyId::TreeCollapseImage);
}

IconItem* Tree::addRoot(const plat::WString& caption, int appearance, Style* s) {
    auto* leaf = new IconItem(caption, appearance, s);
    add(leaf);
    return leaf;
}

bool Tree::addChild(Item* parentItem, Item* child, Style* s) {
    if (!parentItem || !child) return false;
    auto* node = dynamic_cast<NodeItem*>(parentItem->parent);
    if (!node || node->getHead() != parentItem) {
        auto* holder = dynamic_cast<Container*>(parentItem->parent);
        bool ours = false;
        // Climbing the parents shows whether the entry lies in this tree; one from elsewhere is
        // refused before anything is changed.
        for (const Item* i = holder; i && !ours; i = i->parent) ours = i == this;
        if (!ours) return false;
        const auto& list = holder->getItems();
        const int index = int(std::find(list.begin(), list.end(), parentItem) - list.begin());
        // The entry becomes the head of a node that takes its place.
        node = NodeItem::replaceEntry(*holder, index, this);
        if (!node) return false;
    }
    parentItem->appearanceMode = HYPERLINK;
    if (s) child->setStyle(s);
    node->getChildren()->add(child);
    return true;
}
