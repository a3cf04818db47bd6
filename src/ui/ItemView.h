// Layout views: small objects that a style carries (property 39) and that take over how an
// item lays out and paints its children. ContainerView stacks a container's children in one
// column or a grid of N columns and moves the focus in two dimensions; MIDP2LayoutView
// flows them into rows like words in a line, with the new-line, expand and alignment rules
// of MIDP 2 forms. Styles and items share views (std::shared_ptr).
#pragma once

#include <memory>
#include <vector>

#include "ui/StyleRef.h"

class Background;
class Border;
class Container;
class Graphics;
class Item;
class Style;

class ItemView {
  public:
    virtual ~ItemView() = default;
    // A fresh view of the same class for another item; null for a class that cannot be
    // copied.
    virtual std::shared_ptr<ItemView> newInstance() const { return nullptr; }
    virtual void showNotify() {}
    virtual void hideNotify() {}
    // Returns 1 when the key moved the focus.
    virtual int handleKeyPressed(int keyCode, int gameAction);
    virtual int pointerPressed(int x, int y);
    virtual int pointerReleased(int x, int y);
    // Lays the container's children out; sets contentWidth and contentHeight.
    virtual void initContent(Container* container, int firstLineWidth, int lineWidth) = 0;
    // Paints the item's content box with its top-left corner at (x, y).
    virtual void paintContent(Item* item, int x, int y, int leftBorder, int rightBorder,
                              Graphics* g) = 0;

    // Gaps and layout flags from the style (null keeps the current values).
    virtual void setStyle(Style* style);
    void paintBackground(Background* background, int x, int y, int w, int h, Graphics* g);
    void paintBorder(Border* border, int x, int y, int w, int h, Graphics* g);

    int contentWidth = 0, contentHeight = 0;
    int paddingVertical = 0;    // gap between rows
    int paddingHorizontal = 0;  // gap between columns
    int layout = 0;
    bool isLayoutCenter = false, isLayoutRight = false;
    bool isFocused = false;
    Item* item = nullptr;  // the item the view is attached to
};

class ContainerView : public ItemView {
  public:
    // Column modes (style properties 4 and 5).
    static constexpr int kOneColumn = 0;
    static constexpr int kEqual = 1;   // "equal": every column the same width
    static constexpr int kNormal = 2;  // "normal": natural widths, shared when too wide
    static constexpr int kListed = 3;  // a comma list of widths in pixels

    std::shared_ptr<ItemView> newInstance() const override;
    void showNotify() override { isShown = true; }
    int handleKeyPressed(int keyCode, int gameAction) override;
    void initContent(Container* container, int firstLineWidth, int lineWidth) override;
    void paintContent(Item* item, int x, int y, int leftBorder, int rightBorder,
                      Graphics* g) override;

    // ItemView::setStyle, then the columns: property 4 the count, property 5 the mode.
    void setStyle(Style* style) override;
    void focus(Style* style);
    void defocus(Style* style);
    // Records the focused child and focuses it; returns what its focus() returned.
    StyleRef focusItemWithStyle(int index, Item* item, int direction, Style* focusedStyle);
    // container->focusChild with the direction the index moves in.
    void focusItem(int index, Item* item);
    // Forgets the focused index and child.
    void forgetFocus();
    // Paints the item when it overlaps the clip rectangle (its box, or its internal area).
    void paintItem(Item* item, int index, int x, int y, int leftBorder, int rightBorder, int clipX,
                   int clipY, int clipWidth, int clipHeight, Graphics* g);
    // The next (or previous) interactive child from focusedIndex + offset, focused; null
    // when none.
    Item* shiftFocus(bool forward, int offset, const std::vector<Item*>& items);

    int focusedIndex = -1;
    Container* container = nullptr;
    bool focusByDirection = true;
    bool isShown = false;
    bool autoFocus = false;
    bool hasColumns = false;
    bool hasRows = false;
    int resultAppearance = 0;
    Item* focusedItem = nullptr;
    int columnMode = kOneColumn;
    int columns = 0;
    std::vector<int> columnWidths;
    std::vector<int> rowHeights;
    int rowCount = 0;
    bool allowCycling = true;

  protected:
    // focusedIndex, focusedItem, container and allowCycling from the container.
    void takeContainerState(Container* container);

  private:
    void layoutColumn(const std::vector<Item*>& items, int firstLineWidth, int lineWidth);
    void layoutGrid(const std::vector<Item*>& items, int lineWidth);
    void shareNormalWidths(const std::vector<Item*>& items, int avail,
                           const std::vector<int>& natural);
    // Lays the children out row by row in the column widths; returns the height reached
    // and the widest child of each column.
    int measureRows(const std::vector<Item*>& items, std::vector<int>& natural);
    void countShrunkFocus(bool interactive);

    std::vector<int> widths_;  // the column widths of the last grid layout
};

class MIDP2LayoutView : public ContainerView {
  public:
    std::shared_ptr<ItemView> newInstance() const override;
    void initContent(Container* container, int firstLineWidth, int lineWidth) override;
    // Paints row by row; children outside the clip of g are skipped.
    void paintContent(Item* item, int x, int y, int leftBorder, int rightBorder,
                      Graphics* g) override;

    std::vector<std::vector<Item*>> rows;
    std::vector<Item*> currentRow;
    int rowWidth = 0, rowHeight = 0, rowY = 0;
    bool alignRight = false;

  private:
    void appendItem(int index, Item* item, int firstLineWidth, int lineWidth);
    void closeRow(int lineWidth, int flags);
};
