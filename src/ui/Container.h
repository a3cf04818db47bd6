// An Item holding an ordered list of owned children with one focused child: it stacks them
// vertically (or hands layout and paint to a ContainerView), moves the focus with arrow keys
// and the stylus, and scrolls vertically to keep the focused child in view.
#pragma once

#include <memory>
#include <vector>

#include "ui/Item.h"
#include "util/OwningList.h"

class ContainerView;

class Container : public Item {
  public:
    explicit Container(bool autoFocus);
    Container(bool autoFocus, Style* style);
    Container(const plat::WString& label, bool autoFocus, Style* style, int scrollHeight);
    ~Container() override;

    // Item operations
    void setStyle(Style* style) override { applyStyle(style, false); }
    void paintBackgroundAndBorder(int x, int y, int width, int height, Graphics* g) override;
    void calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;
    int keyPressed(int keyCode, int gameAction) override;
    int keyRepeated(int keyCode, int gameAction) override;
    int keyReleased(int keyCode, int gameAction) override;
    int pointerPressed(int x, int y) override;
    int pointerReleased(int x, int y) override;
    StyleRef focus(Style* focusedStyle, int direction) override;
    void collectCommands(std::vector<Command*>& list) override;
    int handleCommand(Command* command) override;
    void defocus(Style* restoreStyle) override;
    void showNotify() override;
    void hideNotify() override;
    Item* findById(plat::WStringView wantedId) override;
    void requestFullInit() override;
    void loseFocusOutOfView() override;

    // Arrow keys the focused child did not take.
    virtual int handleNavigate(int keyCode, int gameAction);
    // Moves the focus to the next (forward) or previous interactive child.
    virtual int shiftFocus(bool forward, int offset);

    // Children. The container owns them: add, insert and set adopt the item they place (one
    // they do not place, null or at no index, stays the caller's); remove and clear destroy
    // children, set hands the replaced one back.
    int size() const { return items ? int(items->size()) : -1; }
    Item* get(int index) const;
    const std::vector<Item*>& getItems();
    void add(Item* item);
    void insert(int index, Item* item);
    std::unique_ptr<Item> set(int index, Item* item, Style* style = nullptr);
    int remove(int index);
    void clear();
    // Empties the list and hands every child to the caller, in order (their parent stays
    // this container until the caller gives them another).
    std::vector<std::unique_ptr<Item>> takeItems();
    int indexOf(const Item* item) const;
    plat::WString replaceIndexPlaceholder(const plat::WString& text, const Item* item) const;

    // Focus
    int getFocusedIndex() const { return focusedIndex; }
    Item* getFocusedItem() const { return focusedItem; }
    bool setFocusIndex(int index);
    bool focusClosestBefore(int index);
    bool focusClosest(int start);
    void focusChild(int index, Item* item, int direction);

    // Scrolling
    int scroll(int direction, int x, int y, int width, int height);
    int scrollToItem(int direction, Item* item);
    void setScrollHeight(int height);
    int getScrollHeight() const;
    int getScrollYOffset() const;
    int getRelativeScrollYOffset() const;
    void setScrollYOffset(int offset, bool smooth);
    void setScrollYOffsetNow(int offset) { setScrollYOffset(offset, false); }
    // Whether any of the band [y, y + height) of this container's content is in view.
    bool showsAnyOf(int y, int height);
    Container* scrollingContainer();
    const Container* scrollingContainer() const;

    void applyStyle(Style* style, bool dropDecoration);

    // --- fields ---
    int focusedIndex = -1;
    bool allowCycling = false;
    bool autoFocus = false;
    int autoFocusIndex = 0;
    StyleRef focusedChildRestoreStyle;
    Item* focusedItem = nullptr;
    StyleRef styleBeforeOwnFocus;
    int scrollHeight = -1;  // -1: this container does not scroll itself
    std::shared_ptr<ContainerView> containerView;
    int yOffset = 0;  // 0 or negative
    int targetYOffset = 0;
    bool enableScrolling = false;
    bool scrollToFocusPending = false;
    bool commandsCollected = false;
    bool property85Flag = false;
    Item* itemToReveal = nullptr;
    // The scroll offset the last stylus press saw: its release is placed with it, so that
    // a focus move that scrolled in between does not carry the release off the control.
    int pressYOffset = 0;
    bool pressPending = false;
    // The index of the child a scroll step took out of view, and the focus with it (-1:
    // none): the next UP or DOWN focuses an interactive child in view, else scrolls on.
    int scrolledOffIndex = -1;

  private:
    void initFields(bool autoFocusFlag, int height);
    OwningList<Item>& ensureItems();
    // Drops the focus, the scroll and every link to the children, before they leave.
    void forgetChildren();
    void stackChildren(int lineWidth);
    void layoutWithView(int firstLineWidth, int lineWidth);
    int measureShrinkWidth(Item* child, int lineWidth);
    void scrollAfterFocus(int index, Item* item, int oldIndex, bool downward, int direction);
    void revealFocused(Item* item, int direction);
    Container* scrollerOf(int& y);
    void viewOf(int& visible, int& shift) const;
    int chooseFocusIndex(int direction) const;
    bool rearmAutoFocus();
    void dropChildCommands(Item* child);
    bool focusInView(bool forward);
    bool defocusChild(Item* old);
    int navigateDown(int keyCode, int off, int visible, int bandBottom);
    int navigateUp(int keyCode, int off, int visible, int childTop);

    std::unique_ptr<OwningList<Item>> items;  // null after clear
    std::vector<Item*> layoutItems;
    bool layoutItemsFresh = false;
};
