// An entry of a Tree that has children: its head (the entry itself) with the tree's expand
// or collapse mark to its left and, while expanded, a container of its children indented
// below it. FIRE or a tap on the head toggles the node; UP and DOWN move between the head
// and the children.
#pragma once

#include "ui/Item.h"

class Container;
class Tree;

class NodeItem : public Item {
  public:
    static constexpr int kIndent = 10;

    // The node takes the head (and deletes it with itself).
    explicit NodeItem(Item* head);
    ~NodeItem() override;

    void calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;
    int keyPressed(int keyCode, int gameAction) override;
    int keyReleased(int keyCode, int gameAction) override;
    int pointerPressed(int x, int y) override;
    int pointerReleased(int x, int y) override;
    StyleRef focus(Style* focusedStyle, int direction) override;
    void defocus(Style* restoreStyle) override;
    void showNotify() override;
    void hideNotify() override;
    Item* findById(plat::WStringView wantedId) override;
    void requestFullInit() override;
    plat::WString dumpText() const override;
    std::vector<Item*> dumpChildren() const override;

    // Collapsing also collapses every node below.
    void setExpanded(bool expanded);
    bool isExpanded() const { return expanded; }
    Item* getHead() const { return head; }
    Container* getChildren() const { return children; }

    Tree* tree = nullptr;
    int indent = kIndent;

  private:
    int keyPressedInside(int keyCode, int gameAction);
    int keyReleasedInside(int keyCode, int gameAction);
    int pointerPressedInside(int x, int y);
    int pointerReleasedInside(int x, int y);
    int followInner(int result);
    int headX() const;
    bool childrenTakeFocus() const;
    // The focus goes back from the children to the head.
    void focusHead();
    void noteHeadArea();
    bool onHead(int x, int y) const;

    Item* head;           // owned
    Container* children;  // owned
    bool expanded = false;
    bool childrenFocused = false;
    bool childrenTookPress = false;
    StyleRef focusStyle;
    StyleRef headPreviousStyle;
};
