// The one child window in which the whole user interface is drawn. It holds the current
// Displayable, a double buffer that every paint routine draws on (the window receives one
// block copy per paint), and a second cached buffer shared by the stock charts. It turns
// paint and key messages into calls of the current Displayable; stylus messages reach the
// Displayable through the view.
#pragma once

#include <memory>
#include <vector>

#include "platform/Dc.h"
#include "platform/Gdi.h"
#include "platform/Str.h"
#include "platform/Window.h"

class Displayable;
class Graphics;
class Item;
class KeypadPopup;
class Screen;

class Display : public plat::Window {
  public:
    static constexpr int kControlId = 1234;

    Display();
    ~Display() override;

    // Creates the "STATIC" child window (id 1234) over `rect` of the parent, makes the back
    // buffer of that size and publishes this Display as the process-wide one.
    bool createIn(plat::Window* parent, const plat::Rect& rect);
    // Makes the back buffer of the given size without a window (used before the window
    // exists, and by tests that paint off-screen).
    void createBackBuffer(int width, int height);

    void setCurrent(Displayable* d, bool notify);
    Displayable* getCurrent() const { return current; }
    bool isShown(const Displayable* d) const { return d && d == current; }
    // A displayable being deleted stops being current (nothing is painted until the next
    // setCurrent).
    void forget(const Displayable* d) {
        if (current == d) current = nullptr;
    }

    // Paints the current displayable now: through WM_PAINT when the window exists (waiting
    // for the UI thread when called from another thread), else into the back buffer.
    void repaintNow();
    // Paints one item into the back buffer and copies the band from (x, y) to the bottom
    // right of the client area to the window.
    void repaintItem(int x, int y, int leftBorder, int rightBorder, Item* item);
    // The same, drawing and copying only inside `area` (an item partly scrolled out of the
    // content area keeps off the bars).
    void repaintItemWithin(int x, int y, int leftBorder, int rightBorder, Item* item,
                           const plat::Rect& area);
    // Paints the current displayable with the clip limited to r and copies only r to the
    // window: a change that stays inside r costs that much and no more. A repaint asked
    // for meanwhile is a whole one.
    void repaintRect(const plat::Rect& r);
    // Between beginBatch and the matching endBatch (on the UI thread) the repaints asked for
    // are gathered instead of done: at the end a whole-screen one runs once, else each part
    // once (parts that overlap joined), so an input that asks several times paints once.
    void beginBatch();
    void endBatch();
    // Lets the screen paint its progress strip and copies the whole back buffer.
    void flushProgress(Screen* s);
    // Lets a keypad paint itself over the back buffer (with top, width) and copies it.
    void paintOverlay(int x, int y, int top, int width, KeypadPopup* popup);
    // The buffer shared by the charts: -1 (and *generation -1) when there is none, 1 when
    // it was cleared with `fill` for the caller (who draws everything), 0 when the caller's
    // last picture is still in it.
    int getChartBuffer(int* generation, plat::Dc** dc, Graphics** graphics, plat::COLORREF fill);

    plat::Dc* getBackBufferDC() const { return backDc.get(); }
    Graphics* getBackBufferGraphics() const { return backGraphics.get(); }
    const plat::Bitmap* getBackBuffer() const { return backBitmap.get(); }
    // The view clears both buffers when the orientation flips; they are rebuilt at next use.
    void invalidateBuffers() {
        backValid = false;
        chartValid = false;
    }
    plat::Rect getClientRect() const;
    // How often the whole screen and how often one item alone was painted (the dump shows
    // both, so a test can see what an idle screen costs).
    int getScreenPaints() const { return screenPaints; }
    int getItemPaints() const { return itemPaints; }

  protected:
    void onPaint(plat::WindowDc& dc) override;
    void onKeyDown(unsigned vk, unsigned repeatCount, unsigned flags) override;
    void onKeyUp(unsigned vk, unsigned repeatCount, unsigned flags) override;

  private:
    void ensureBackBuffer(const plat::Rect& client);
    void paintIntoBackBuffer(const plat::Rect& client);
    void paintCurrent(const plat::Rect& client);
    void copyToWindow(const plat::Rect& band);
    void paintPart(const plat::Rect& r);
    void gatherPart(const plat::Rect& r);

    Displayable* current = nullptr;  // not owned
    // A repaint asked for while painting (a focus change publishing commands during the
    // first layout) is done once more right after, never by re-entering the paint.
    bool painting = false;
    bool repaintPending = false;
    int screenPaints = 0;
    int itemPaints = 0;
    int batchDepth = 0;
    bool batchWhole = false;
    std::vector<plat::Rect> batchParts;
    std::unique_ptr<plat::Bitmap> backBitmap;
    std::unique_ptr<plat::Dc> backDc;
    std::unique_ptr<Graphics> backGraphics;
    plat::Rect backRect;
    bool backValid = false;
    std::unique_ptr<plat::Bitmap> chartBitmap;
    std::unique_ptr<plat::Dc> chartDc;
    std::unique_ptr<Graphics> chartGraphics;
    int chartGeneration = 0;
    bool chartValid = false;
};

// The process-wide Display (null before the view creates it).
Display* theDisplay();
void setTheDisplay(Display* d);

// Text measures on the back buffer's device context, so they match what is painted; 0
// without a Display or its back buffer. A null font measures in the context's current font.
int stringWidth(plat::WStringView text, const plat::FontPtr& font);
int stringHeight(plat::WStringView text, const plat::FontPtr& font);
plat::Size stringSize(plat::WStringView text, const plat::FontPtr& font);
int charWidth(char16_t ch);

// Gives the current displayable the whole display rectangle and tells it its size.
void fitCurrentScreen();
