// The vertical scroll bar of a Screen: buttons, track and a thumb that can be dragged;
// taps above or below the thumb scroll the content by 40 pixels.
#pragma once

#include "platform/Dc.h"
#include "ui/Item.h"

class ScrollBar : public Item {
  public:
    ScrollBar();

    void setStyle(Style* s) override { Item::setStyle(s); }
    void calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;
    int pointerDragged(int x, int y) override;
    int pointerPressed(int x, int y) override;
    int pointerReleased(int x, int y) override;

    // Returns the bar's width, or 0 (and not scrollable) when everything is visible.
    int setRange(int width, int visible, int total, int offset);
    void setVisibleHeight(int h) { visibleHeight = h; }
    // Records the grab offset; starts a drag when the point (screen coordinates) lies on
    // the thumb.
    void grab(int x, int y);
    // Ends a drag: the thumb is clamped into its track.
    bool endDrag();

    int barWidth, buttonHeight, arrowWidth, gripWidth;
    int visibleHeight = 0;
    int thumbPosition = 0;  // pixels below the upper button
    int thumbLength = 0;
    bool scrollable = false;
    bool fullWidth = true;  // Screen::layout measures once at full width first
    int grabOffset = 0;
    bool dragging = false;
    int barX = 0, barY = 0;  // where the screen placed the bar
};

// The look of a vertical scroll bar in `box` (the screen's, and the combo box's drop-down):
// a track in a frame, arrow boxes of buttonHeight at both ends with their arrows, and the
// thumb with its grip, thumbPosition pixels below the upper box.
void paintScrollBar(plat::Dc* dc, const plat::Rect& box, int buttonHeight, int arrowWidth,
                    int gripWidth, int thumbPosition, int thumbLength);
