// The column between a screen's status bar and its bar row: the background, the header
// item, the content container with its vertical scroll bar, and the border. It measures
// the column for the screen's layout, paints it, scrolls and pages the content, and keeps
// the look of a button the stylus pressed for one full paint.
#pragma once

#include <memory>

class Graphics;
class Item;
class Screen;
class ScrollBar;

class ContentColumn {
  public:
    explicit ContentColumn(Screen& screen);
    ~ContentColumn();
    ContentColumn(const ContentColumn&) = delete;
    ContentColumn& operator=(const ContentColumn&) = delete;

    // One measuring pass of the screen's layout; false when a content that overflows must
    // be measured once more without the scroll bar's width.
    bool layoutPass(int x, int y, int w, int h);
    void paintColumn(Graphics* g);
    void paintContent(Graphics* g);

    int getScrollOffset() const;
    void setScrollOffset(int offset, bool smooth);
    // Scrolls the content at once, within its extent, and repaints.
    void scrollContentBy(int delta);
    // LEFT and RIGHT the content did not take page it by the visible height less 40.
    void pageContent(int action);
    // Above the soft-key bar a stylus event goes to the scroll bar first, then to the
    // content.
    void routeToBarThenContent(int (Item::*op)(int, int), int x, int y);
    void grabScrollBar(int x, int y);
    bool dragScrollBar(int x, int y);
    bool endScrollBarDrag();
    void invalidateScrollBar();

    // A button pressed by the stylus keeps its pressed look for one full paint.
    void setPressedButton(Item* button);
    void dismissPressedButton();
    void notePaintDone();

    // The item (or one above it) is being deleted.
    void forgetItem(const Item* item);

  private:
    void paintScrollBar(Graphics* g, int d);

    Screen& screen;
    std::unique_ptr<ScrollBar> scrollBar;
    Item* pressedButton = nullptr;
    int paintCounter = 0;
};
