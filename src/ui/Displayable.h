// The roots of everything the Display can show: Displayable (bounds, title, the chain of
// what was shown before) and Canvas (repainting through the Display window).
#pragma once

#include <memory>
#include <vector>

#include "platform/Gdi.h"
#include "platform/Str.h"

class Command;
class Display;
class Graphics;
class Item;

class Displayable {
  public:
    Displayable();
    virtual ~Displayable();
    Displayable(const Displayable&) = delete;
    Displayable& operator=(const Displayable&) = delete;

    virtual void paint(Graphics* g) = 0;
    virtual void paintContent(Graphics* g) = 0;
    // First key-down of a key, key-down with a repeat count of 2 or more, key-up.
    virtual void keyPressed(int /*vk*/, int /*repeatCount*/ = 1, unsigned /*flags*/ = 0) {}
    virtual void keyRepeated(int /*vk*/, int /*repeatCount*/ = 2, unsigned /*flags*/ = 0) {}
    virtual void keyReleased(int /*vk*/, int /*repeatCount*/ = 1, unsigned /*flags*/ = 0) {}
    // A typed character (WM_CHAR). By default it arrives as a key code, pressed and released
    // (or repeated), except the characters that came as key codes already (backspace,
    // return, blank) and those that would read as arrows.
    virtual void charTyped(char16_t ch, int repeatCount);
    virtual void pointerPressed(int, int) {}
    virtual void pointerReleased(int, int) {}
    virtual void pointerDragged(int, int) {}
    // 1 when the command was taken.
    virtual int commandAction(Command*, Displayable*) { return 0; }
    virtual void showNotify() = 0;
    virtual void hideNotify(Displayable* next, bool notify) = 0;
    // The view's resize, and right after every Display::setCurrent.
    virtual void sizeChanged(int, int) {}
    // Post-paint hook of Display::onPaint (screens start their animation ticker).
    virtual void startAnimation() {}

    void setDisplay(Display* d) { display = d; }
    Display* getDisplay() const { return display; }
    bool isShown() const;
    int getWidth() const { return bounds.width(); }
    int getHeight() const { return bounds.height(); }
    void setBounds(const plat::Rect& r) { bounds = r; }
    const plat::Rect& getBounds() const { return bounds; }
    // Takes ownership of a command that lives as long as this displayable.
    void adoptCommand(Command* command);

    plat::Rect bounds;
    plat::WString title;
    Displayable* previous = nullptr;  // what was current before this one (not owned)

  protected:
    Display* display = nullptr;  // not owned

  private:
    std::vector<std::unique_ptr<Command>> ownedCommands;
};

class Canvas : public Displayable {
  public:
    Canvas() = default;

    void paint(Graphics*) override {}
    void paintContent(Graphics*) override {}
    virtual void setBarsShown(bool) {}
    virtual void paintAgain(Graphics* g) { paint(g); }
    virtual void removeCommand(Command*) {}

    // Repaints the whole screen now, on the UI thread (other threads wait for it).
    void repaint();
    // Paints one item into the back buffer and copies the band below it to the window.
    void repaintItem(int x, int y, int leftBorder, int rightBorder, Item* item);
    // Repaints only the part of the screen inside r (screen coordinates), now.
    void repaintRect(const plat::Rect& r);
};
