// The box of rich text's inline flow: a text run, a link run, a line break, a spacer or the
// flow container itself. A box may start in the middle of a line and run over several: its
// shape is a first-line segment (to the right of what came before), a middle block of
// whole lines and a last-line segment (at the left edge), any of which may be empty. It is
// not an Item: it lives in an InlineItemContainer, whose topmost instance a RichText item
// holds.
//
// Positions: the container records where it placed a box in its own content coordinates,
// (x1, y1) for the first-line segment and (x2, y2) for the following lines. Paint and
// pointer operations take the same two reference points.
#pragma once

#include <memory>
#include <vector>

#include "platform/Str.h"
#include "ui/StyleRef.h"
#include "widgets/InlinePainters.h"

class Command;
class EventListener;
class Graphics;
class InlineItemContainer;
class Item;
class Screen;
class Style;

struct InlineExtent {
    int width = 0, height = 0;
    bool operator==(const InlineExtent&) const = default;
};

class InlineItem {
  public:
    // kind: 0 never takes the focus, any other value can (3 for links and containers).
    InlineItem(int kind, Style* style);
    virtual ~InlineItem() = default;
    InlineItem(const InlineItem&) = delete;
    InlineItem& operator=(const InlineItem&) = delete;

    // --- virtual operations ---
    virtual void setStyle(Style* style);
    virtual void paintBackgroundAndBorder(int x1, int y1, int x2, int y2, Graphics* g);
    // Fills the three content extents; 1 when the content stayed on the starting line.
    virtual int calcContentSize(int /*firstLineWidth*/, int /*lineWidth*/) { return 1; }
    virtual void paintContent(int, int, int, int, Graphics*) {}
    // FIRE presses an actionable box; the key is never reported as taken.
    virtual int keyPressed(int keyCode, int gameAction);
    virtual int keyRepeated(int keyCode, int gameAction) { return keyPressed(keyCode, gameAction); }
    virtual int keyReleased(int keyCode, int gameAction);
    virtual void press() { pressed = true; }
    virtual void release() { pressed = false; }
    virtual int pointerDragged(int, int, int, int) { return 0; }
    virtual int pointerPressed(int x1, int y1, int x2, int y2);
    virtual int pointerReleased(int x1, int y1, int x2, int y2);
    // Returns the style to hand back to focusLost.
    virtual StyleRef focusGained(Style* focusStyle, int direction);
    virtual void collectCommands(std::vector<Command*>&) {}
    virtual int commandAction(Command*) { return 0; }
    virtual void focusLost(Style* previousStyle);
    virtual void showNotify() { shown = true; }
    virtual void hideNotify();
    // The run's text for the screen dump.
    virtual plat::WString dumpText() const { return {}; }

    // --- geometry ---
    // Lays the box out for the room left on its starting line and the full line width.
    void layout(int firstLineWidth, int lineWidth);
    // Each lays the box out first when its layout is invalid or was made for other widths.
    InlineExtent getFirstSegment(int firstLineWidth, int lineWidth);
    InlineExtent getFirstSegment();
    InlineExtent getMiddleBlock();
    InlineExtent getLastSegment();
    // (x1, y1) the first-line segment's top-left, (x2, y2) the following lines' left and top.
    void paint(int x1, int y1, int x2, int y2, Graphics* g);
    // Whether the point, relative to the two origins, lies inside one of the three parts
    // (edges excluded).
    bool contains(int x1, int y1, int x2, int y2) const;
    // The bottom of the box below its first-line top, in its container's coordinates.
    int bottom() const;

    bool isVisible() const { return !hidden; }
    void setVisible(bool visible);
    // Clears the layout of the box and of every box and item that holds it.
    void invalidate();
    void addCommand(Command* command);
    void rebuildCommands();
    Screen* getOwnerScreen() const;
    Style* getFocusStyle() const;
    // The Item that shows the topmost box (a RichText), or null.
    virtual Item* hostItem() const { return nullptr; }

    // --- fields ---
    int firstLineWidth = 0, lineWidth = 0;  // the widths of the last layout
    InlineExtent first, middle, last;       // outer sizes (margins, border, paddings)
    InlineExtent firstPadded, middlePadded, lastPadded;
    InlineExtent firstContent, middleContent, lastContent;
    int fitsOnLine = 1;
    bool startsOnNewLine = false;
    std::shared_ptr<InlineBackgroundPainter> backgroundPainter;
    std::shared_ptr<InlineBorderPainter> borderPainter;
    plat::WString name;
    plat::WString infoText;
    StyleRef style;
    Screen* ownerScreen = nullptr;
    InlineItemContainer* parent = nullptr;
    std::vector<Command*> commands;  // not owned
    Command* defaultCommand = nullptr;
    bool layoutValid = false;
    int width = 0, height = 0;
    int paddingLeft = 0, paddingTop = 0, paddingRight = 0, paddingBottom = 0;
    int lineSpacing = 0;
    int itemGap = 0;
    int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
    int contentWidth = 0, contentHeight = 0;
    int borderWidth = 0;
    int actionable = 0;
    bool styleApplied = false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool placedOnFirstLine = true;  // placed on its container's first line (x1 from its start)
    int contentX = 0, contentY = 0;
    bool focused = false;
    StyleRef focusStyle;
    bool pressed = false;
    bool hidden = false;
    bool shown = true;
    EventListener* eventListener = nullptr;
    plat::WString onFocusAction, onLoseFocusAction;
    int savedActionable = 0, savedHeight = 0;

  protected:
    int horizontalDecoration() const;
    int verticalDecoration() const;
    void fireFocusEvent(const plat::WString& action);

  private:
    void buildSegments();
    InlineShape paddedShape(int x1, int y1, int x2, int y2) const;
};
