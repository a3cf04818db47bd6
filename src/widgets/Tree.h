// A collapsible tree: a Container of top-level entries. An entry that gets children is
// replaced, at its place, by a NodeItem that shows it as its head; the tree's two marks
// (style properties 254 and 255) stand beside collapsed and expanded nodes.
#pragma once

#include "ui/Container.h"

class IconItem;

class Tree : public Container {
  public:
    Tree(const plat::WString& label, Style* style);

    // Item::setStyle, then the expand and collapse marks from the paths in properties 254
    // and 255 (a path that does not load leaves that mark out).
    void setStyle(Style* style) override;

    // A plain leaf at the top level.
    IconItem* addRoot(const plat::WString& caption, int appearance, Style* style);
    // Puts the child under the parent (styled first when a style is given); a parent that is
    // still a leaf becomes a node at its place. False (and nothing changed) when the parent
    // is in no container of this tree.
    bool addChild(Item* parent, Item* child, Style* style = nullptr);

    ImagePtr expandIcon, collapseIcon;
    int iconWidth = 0;  // the wider mark's width, set by the nodes' layout
};
