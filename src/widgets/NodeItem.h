// An entry of a Tree that has children: its head (the entry itself) with the tree's expand
// or collapse mark to its left and, while expanded, a container of its children indented
// below it. FIRE or a tap on the head toggles the node; UP and DOWN move between the head
// and the children.
#pragma once

#include <memory>

#include "ui/Container.h"

class Tree;

class NodeItem : public Item {
  public:
    static constexpr int kIndent = 10;

    // Puts a new node in the place of the entry at index in the holder, with the entry as
    // its head: the holder hands the entry over to the node, which owns it from then on.
    // Null when the holder has no entry there.
    static NodeItem* replaceEntry(Container& holder, int index, Tree* tree);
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
    Container* getChildren() const { return children.get(); }

    Tree* tree = nullptr;
    int indent = kIndent;

  private:
    // Shows the head from the start; it becomes the node's own when its holder hands it over.
    explicit NodeItem(Item* head);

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

    Item* head;
    std::unique_ptr<Item> ownedHead;  // the head, once its holder handed it over
    std::unique_ptr<Container> children;
    bool expanded = false;
    bool childrenFocused = false;
    bool childrenTookPress = false;
    StyleRef focusStyle;
    StyleRef headPreviousStyle;
};
