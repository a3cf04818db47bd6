// A box of fixed visible height around one container: when the container is taller, a
// scroll bar of its own stands beside it (arrow boxes at both ends, a track and a thumb
// with a grip). The stylus drags the thumb or pages by tapping beside it; keys go to the
// container, which scrolls itself. The combo box's drop-down list.
#pragma once

#include "platform/Dc.h"
#include "ui/Container.h"

class ScrollPane : public Item {
  public:
    // The child is not owned; its parent becomes the pane.
    ScrollPane(int barWidth, Container* child, Style* style);

    void setHeight(int height);

    void calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;
    int keyPressed(int keyCode, int gameAction) override;
    int keyRepeated(int keyCode, int gameAction) override;
    int keyReleased(int keyCode, int gameAction) override;
    int pointerDragged(int x, int y) override;
    int pointerPressed(int x, int y) override;
    int pointerReleased(int x, int y) override;
    std::vector<Item*> dumpChildren() const override;

    int arrowBoxHeight;
    int arrowWidth;
    int gripWidth;
    int lastY = 0;
    bool dragging = false;
    int barWidth;
    int thumbTop = 0;
    int thumbHeight = 0;
    int visibleHeight = 0;
    int trackLength = 0;
    int contentHeightOfChild = 0;  // the child's full height beside the bar
    bool hasBar = false;

  private:
    void setOffset(int offset);

    Container* child;
};
