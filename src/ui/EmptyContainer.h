// A light container: an Item with an ordered list of owned children and one focused child,
// without layout view, scrolling or auto focus. It forwards keys, commands and the stylus
// to its focused child and leaves arranging, painting and the arrow keys to a subclass.
#pragma once

#include <memory>
#include <vector>

#include "ui/Item.h"
#include "util/OwningList.h"

class EmptyContainer : public Item {
  public:
    EmptyContainer(const plat::WString& label, int layout, int appearanceMode, Style* style);
    ~EmptyContainer() override;

    int keyPressed(int keyCode, int gameAction) override;
    int keyRepeated(int keyCode, int gameAction) override;
    int keyReleased(int keyCode, int gameAction) override;
    int pointerPressed(int x, int y) override;
    int pointerReleased(int x, int y) override;
    int handleCommand(Command* command) override;
    // Every child's hideNotify and the item's own, so that a child added while the
    // container is hidden is not told it is shown. showNotify is the item's: it sets the
    // shown flag and does not reach the children.
    void hideNotify() override;
    Item* findById(plat::WStringView wantedId) override;
    void requestFullInit() override;

    // The height of the children up to and including the focused one, each with its gap.
    virtual int getFocusedItemBottom();
    // Called after shiftFocus has moved the focus.
    virtual void focusChanged() {}
    // Arrow keys the focused child did not take.
    virtual int handleNavigate(int keyCode, int gameAction) = 0;

    // The container owns its children: add and insert adopt the item (null is ignored).
    void add(Item* item);
    void insert(int index, Item* item);
    // Null without a list or for an index outside it.
    Item* get(int index) const;
    // The children (a list is made when clear took it).
    const std::vector<Item*>& getItems();
    int size() const { return items ? int(items->size()) : 0; }
    // Deletes the child at index (after hideNotify); 0 when there is none.
    int remove(int index);
    void focusChild(int index, Item* item, int direction);
    // Moves the focus to the next (forward) or previous interactive child, without wrap.
    int shiftFocus(bool forward, int offset);
    // Drops the focus and, when shown, deletes every child after hideNotify.
    void clear();

    StyleRef focusedChildRestoreStyle;
    Item* focusedItem = nullptr;
    int focusedIndex = -1;

  protected:
    std::unique_ptr<OwningList<Item>> items;  // null after clear took it

    // Ends the container's focus and its focused child's; the child's index stays, so the
    // next focus returns to it. The container's commands leave the screen when the child
    // had none of its own.
    void defocusKeepingFocusedChild();

  private:
    int firstChildAt(int x, int y) const;
};
