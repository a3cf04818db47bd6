// The inline box that flows other inline boxes into lines: each child starts where the one
// before it ended, a child that does not fit goes on over the following lines, and a line
// break ends the line. It keeps one focused child, which UP and DOWN move, scrolls the
// form container around its RichText to keep that child in view, and routes keys, stylus
// and commands to its children. Children are placed once, at layout; paint and the stylus
// use the same places.
#pragma once

#include <memory>
#include <vector>

#include "util/OwningList.h"
#include "widgets/InlineItem.h"

class RichText;

class InlineItemContainer : public InlineItem {
  public:
    InlineItemContainer(bool autoFocus, Style* style);
    ~InlineItemContainer() override;

    // --- InlineItem operations ---
    void setStyle(Style* style) override;
    // A container shows no background or border of its own.
    void paintBackgroundAndBorder(int, int, int, int, Graphics*) override {}
    int calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x1, int y1, int x2, int y2, Graphics* g) override;
    int keyPressed(int keyCode, int gameAction) override;
    int keyRepeated(int keyCode, int gameAction) override;
    int keyReleased(int keyCode, int gameAction) override;
    int pointerPressed(int x1, int y1, int x2, int y2) override {
        return routePointer(x1, y1, x2, y2, true);
    }
    int pointerReleased(int x1, int y1, int x2, int y2) override {
        return routePointer(x1, y1, x2, y2, false);
    }
    StyleRef focusGained(Style* focusStyle, int direction) override;
    void collectCommands(std::vector<Command*>&) override { commandsCollected = true; }
    int commandAction(Command* command) override;
    void focusLost(Style* previousStyle) override;
    void showNotify() override;
    void hideNotify() override;
    plat::WString dumpText() const override;
    Item* hostItem() const override;

    // UP and DOWN the focused child left: the focus moves on, or the view scrolls by 30.
    virtual int scrollByKey(int keyCode, int gameAction);
    // Moves the focus to the next (forward) or previous actionable, visible child.
    virtual int moveFocus(bool forward, int offset);

    // Adopts the child (null is ignored).
    void append(InlineItem* child);
    int getItemCount() const { return int(children.size()); }
    InlineItem* get(int index) const;
    const std::vector<InlineItem*>& getChildren() const { return children.view(); }
    void invalidateAll();
    void setOwner(RichText* richText) { ownerRichText = richText; }
    void focusChild(int index, InlineItem* child, int direction);
    InlineItem* getFocusedItem() const { return focusedItem; }
    int getFocusedIndex() const { return focusedIndex; }
    // While this container has the focus: the band of its focused link in the host item's
    // content (top and height); false without one.
    bool focusedBand(int& top, int& height) const;
    // After a scroll step: a focused link wholly out of the view loses the focus. The
    // container keeps its own and remembers the link (the next focus of the flow takes it
    // again); UP and DOWN then take only a link in view.
    void loseFocusOutOfView();

    static constexpr int kScrollStep = 30;

  private:
    struct Origins {
        int x1, y1, x2, y2;
    };
    // A child's two reference points from this container's content points.
    Origins originsOf(const InlineItem* child, int cx1, int cy, int cx2) const;
    int childAt(int cx1, int cy, int cx2, const InlineItem* skip) const;
    int routePointer(int x1, int y1, int x2, int y2, bool press);
    // Lays the child out again with its widths after a style change; a new shape makes
    // this container (and the item that shows it) lay out again.
    void relayoutIfReshaped(InlineItem* child);
    void revealFocused(int direction);
    // The focused child while it holds the focus: none after a scroll step took it away.
    InlineItem* focusHolder() const {
        return focusedItem && focusedItem->focused ? focusedItem : nullptr;
    }
    bool showsInView(const InlineItem* child) const;
    // The top of this container's content inside the host item's content.
    int offsetInHost() const;
    RichText* topHost() const;

    int focusedIndex = -1;
    OwningList<InlineItem> children;
    bool autoFocus = false;
    int autoFocusIndex = 0;
    StyleRef focusedChildStyle;
    InlineItem* focusedItem = nullptr;
    StyleRef ownFocusStyle;
    bool ownFocusApplied = false;
    bool commandsCollected = false;
    RichText* ownerRichText = nullptr;
};
