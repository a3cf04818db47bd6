// A full-screen page: status bar, optional header, the content Container with its scroll
// bar, an optional info line or marquee, and the soft-key bar with its progress strip;
// menus and keypads pop up over it. The screen lays itself out, walks its parts to paint
// them and dispatches input to the menu, keypads, scroll bar, soft keys and content in
// that order; each part paints and handles its own area.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Gdi.h"
#include "platform/Str.h"
#include "ui/ContentColumn.h"
#include "ui/DataHandler.h"
#include "ui/Displayable.h"
#include "ui/Event.h"
#include "ui/InfoLine.h"
#include "ui/KeyBindings.h"
#include "ui/KeypadHost.h"
#include "ui/LoadingTask.h"
#include "ui/ProgressStrip.h"
#include "ui/SoftKeyBar.h"
#include "ui/SoftKeyMenu.h"
#include "ui/StyleRef.h"

class AnimationTicker;
class Background;
class Border;
class Container;
class Style;

enum : int { VK_SOFT_LEFT = 112, VK_SOFT_RIGHT = 113 };

class Screen : public Canvas {
  public:
    Screen(const plat::WString& title, Style* style, bool withContent);
    Screen(const plat::WString& title, bool withContent);
    ~Screen() override;

    // --- Displayable / Canvas operations ---
    void paint(Graphics* g) override;
    void paintContent(Graphics* g) override;
    void keyPressed(int vk, int repeatCount = 1, unsigned flags = 0) override;
    void keyRepeated(int vk, int repeatCount = 2, unsigned flags = 0) override;
    void keyReleased(int vk, int repeatCount = 1, unsigned flags = 0) override;
    // A character for the focused text field goes to it alone, so that "p" and "q" (the
    // codes of the soft keys) and "%&'(" (those of the arrows) are typed like any other.
    void charTyped(char16_t ch, int repeatCount) override;
    void pointerPressed(int x, int y) override;
    void pointerReleased(int x, int y) override;
    void pointerDragged(int x, int y) override;
    int commandAction(Command* cmd, Displayable* source) override;
    void showNotify() override;
    void hideNotify(Displayable* next, bool notify) override;
    void sizeChanged(int w, int h) override;
    void startAnimation() override;
    void setBarsShown(bool shown) override;
    void removeCommand(Command* cmd) override;
    virtual void layout(int x, int y, int w, int h);
    virtual void tick();
    virtual int dispatchKeyPressed(int vk, int action);
    virtual int dispatchKeyRepeated(int vk, int action);
    virtual int dispatchPointerDragged(int x, int y);
    virtual int dispatchKeyReleased(int vk, int action);

    // --- structure ---
    void setSize(int w, int h);
    void applyStyle(Style* s);
    void setTitle(const plat::WString& text);
    const plat::WString& getTitle() const { return titleText; }
    void setHeaderItem(Item* item);
    Item* getHeaderItem() const { return header.get(); }
    Container* getContent() const { return content; }
    Item* getFocusedItem() const;
    Item* findItemById(plat::WStringView id) const;
    void invalidateLayout();
    void noteContentResized();
    AnimationTicker* getTicker() const { return ticker.get(); }

    // An item of this screen (and its subtree) is being deleted: forget every reference.
    void forgetItem(Item* item);

    // --- fields ---
    int screenId = 0;
    int width = 0, fullHeight = 0, availableHeight = 0, lastHeight = 0;
    bool barsShown = true, laidOut = false, relayoutNeeded = true;
    int titleBarHeight = 0;
    StyleRef style;
    Background* background = nullptr;
    Border* border = nullptr;
    int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
    bool alignHCenter = false, alignRight = false, alignVCenter = false, alignBottom = false;
    bool autoWidth = false, autoHeight = false;
    plat::COLORREF statusBackground = 0xE1FFFF;
    plat::COLORREF statusForeground = 0;
    plat::COLORREF menuForeground = 0;
    int softKeyBarSwitch = 0xC0C0C0;  // -1 switches the bar background off
    int contentX = 0, contentY = 0, contentWidth = 0, visibleHeight = 0, headerHeight = 0;
    plat::WString showScript;
    EventListener* eventListener = nullptr;
    CancelListener* cancelListener = nullptr;
    ItemStateListener* itemStateListener = nullptr;
    // The picture receivers of the page's image items; a receiver's position is the
    // "controlid" its item requests the picture with (registered under data channel 3).
    std::shared_ptr<DataHandlerList> imageReceivers = std::make_shared<DataHandlerList>();

  private:
    // Declared before the parts so that it outlives them: their items leave it when
    // they are destroyed.
    std::unique_ptr<AnimationTicker> ticker;

  public:
    // --- the parts: each paints and takes input for its own area ---
    ContentColumn column;         // background, header, content, scroll bar, border
    InfoLine infoLine;            // the bar row above the soft keys (or the marquee)
    SoftKeyMenu menu;             // where commands show, the menu popup, command delivery
    SoftKeyBar softKeys;          // the labels and the middle strip
    ProgressStrip progressStrip;  // a load's progress on the bar's upper edge
    KeypadHost keypads;           // the on-screen keypads
    KeyBindings keyBindings;      // key names bound to action scripts

  protected:
    // The content shown: the container the screen made, or one a derived screen shows in
    // its place (a page of a tabbed form, owned there).
    Container* content = nullptr;

  private:
    plat::WString titleText;
    std::unique_ptr<Container> ownContent;
    std::unique_ptr<Item> header;
    std::unique_ptr<Background> plainBackground;
    bool fireWithLeftCommand = false;
    bool itemsNotified = false;  // the content was told it is shown, and not hidden since
    Graphics* lastGraphics = nullptr;
    int64_t lastKeyTime = 0;
};

// Computes the UI metrics (and makes the status bar) for a screen of that size.
void initScreenMetrics(int width, int height);
// The game action of a virtual key (UP, LEFT, RIGHT, DOWN, FIRE; NONE for any other).
int gameAction(int vk);

// Whether `item` is `root` or lies inside it.
bool isWithinItem(const Item* item, const Item* root);

// The screen most recently made current as an alert or list popup (set and cleared by
// those widgets); items report state changes to it before their own screen.
Screen*& currentPopupScreen();
