// The soft-key bar at the bottom of a screen: the left and right labels (the menu's and
// the soft-key commands', some shown as images), the middle strip of command items between
// them, and the stylus and key handling of the bar itself. The labels' edges bound the
// strip and the areas a tap on the bar means.
#pragma once

#include <memory>
#include <vector>

#include "platform/Gdi.h"
#include "platform/Str.h"

class Background;
class Graphics;
class InlineContainer;
class Item;
class Screen;

// The bar's colour (the host's theme).
plat::COLORREF softKeyBarColour();

class SoftKeyBar {
  public:
    explicit SoftKeyBar(Screen& screen);
    ~SoftKeyBar();
    SoftKeyBar(const SoftKeyBar&) = delete;
    SoftKeyBar& operator=(const SoftKeyBar&) = delete;

    // The labels from the menu and the soft-key commands.
    void updateSoftKeyLabels();
    const plat::WString& getLeftLabel() const { return leftLabel; }
    const plat::WString& getRightLabel() const { return rightLabel; }
    plat::Rect softKeyBarRect() const;

    void paintSoftKeyBar(Graphics* g);
    // The remove image on the right soft key, which then cancels the load.
    void paintRemoveKey(Graphics* g);
    // The label edges as paintSoftKeyBar leaves them, for a repaint that leaves the bar alone.
    void measureSoftKeyEdges();
    // The labels and the progress state the edges stand for (measured or painted).
    void rememberSoftKeyEdges();
    int getLeftEdge() const { return leftEdge; }
    int getRightEdge() const { return rightEdge; }

    // Installs the command items of the middle strip (the strip owns them).
    void rebuildMenu(std::vector<Item*> stripItems);
    void layoutStrip();
    // The stylus in the strip (screen coordinates); with the menu open the strip is hidden.
    void pointerPressedInStrip(int x, int y);
    bool pointerReleasedInStrip(int x, int y);
    bool isStripPressed() const { return stripPressed; }
    void clearStripPress() { stripPressed = false; }

    // A tap on the bar: the right key's area, the strip's (outside its items) or the left
    // key's.
    void pressInSoftKeyBar(int x);
    // The left soft key: fires the left command, opens the menu, or chooses the menu's
    // entry. Returns true when the key was used; otherwise it goes on as FIRE.
    bool leftSoftKeyReleased(int& action);
    // The right soft key with the menu closed; true when it fired the right command.
    bool rightSoftKeyReleased();

  private:
    int paintLeftLabel(Graphics* g);
    int paintRightLabel(Graphics* g);

    Screen& screen;
    plat::WString leftLabel, rightLabel;
    int leftEdge = 0, rightEdge = 0;
    std::unique_ptr<InlineContainer> strip, previousStrip;
    std::vector<Item*> stripItems;
    bool stripPressed = false;
    // What measureSoftKeyEdges measured the edges for last.
    bool edgesMeasured = false, edgesRemoving = false;
    int edgesWidth = 0;
    plat::WString edgesLeftLabel, edgesRightLabel;
    std::unique_ptr<Background> barBackground;
};
