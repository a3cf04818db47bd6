// A full-screen page: status bar, optional header, the content Container with its scroll
// bar, an optional info line or marquee, and the soft-key bar with its progress strip;
// menus and keypads pop up over it. Input goes to the menu, keypads, scroll bar, soft keys
// and content in that order.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/Gdi.h"
#include "platform/Str.h"
#include "ui/DataHandler.h"
#include "ui/Displayable.h"
#include "ui/Event.h"
#include "ui/LoadingTask.h"
#include "ui/StyleRef.h"

class AnimationTicker;
class Background;
class Border;
class CommandItem;
class Container;
class InlineContainer;
class KeypadPopup;
class KeypadTarget;
class MarqueeBand;
class ScrollBar;
class StockCodeKeypadPopup;
class Style;

enum : int { VK_SOFT_LEFT = 112, VK_SOFT_RIGHT = 113 };

class Screen : public Canvas, public KeypadListener {
  public:
    Screen(const plat::WString& title, Style* style, bool withContent);
    Screen(const plat::WString& title, bool withContent);
    ~Screen() override;

    // Computes the UI metrics (and makes the status bar) for a screen of that size.
    static void initMetrics(int width, int height);
    static int getGameAction(int vk);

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

    // --- KeypadListener ---
    void onKeypadText(const plat::WString& text) override;
    void onKeypadClosed() override;
    void setOverlayFlag(int bit, bool on) override;

    // --- structure ---
    void setSize(int w, int h);
    void applyStyle(Style* s);
    void setTitle(const plat::WString& text);
    const plat::WString& getTitle() const { return titleText; }
    void setHeaderItem(Item* item);
    Item* getHeaderItem() const { return header; }
    void setMarqueeItem(MarqueeBand* item);
    Container* getContent() const { return content; }
    Item* getFocusedItem() const;
    Item* findItemById(plat::WStringView id) const;
    int getScrollOffset() const;
    void setScrollOffset(int offset, bool smooth);
    void invalidateLayout();
    void noteContentResized();
    plat::Rect reserveInfoLineWidth(Item* item, int width);
    int getInfoLineHeight() const;
    void stopAnimation();
    AnimationTicker* getTicker() const { return ticker.get(); }
    int getTopBarHeight() const { return titleBarHeight; }
    void setInfoText(const plat::WString& text);
    const plat::WString& getInfoText() const { return infoText; }

    // --- progress strip ---
    void beginProgress(LoadingTask* task, int state, int id);
    void advanceProgress(int delta, int id);
    void setProgress(int percent, int id);
    bool endProgress(int id);
    void renameProgressId(int oldId, int newId);
    void paintProgress(Graphics* g);
    bool isCancellableLoad() const { return progressActive && loadingTask && loadingState != 0; }
    // The strip's percentage while a load shows it, else -1.
    int shownProgress() const { return progressActive ? progressPercent : -1; }

    // --- commands and menu ---
    void setCommandListener(CommandListener* l) { commandListener = l; }
    // The same, and the screen keeps the listener (a page's adapter) until another listener
    // it keeps replaces it.
    void setCommandListener(std::shared_ptr<CommandListener> l) {
        commandListener = l.get();
        keptCommandListener = std::move(l);
    }
    CommandListener* getCommandListener() const { return commandListener; }
    void addCommand(Command* cmd, Style* style = nullptr, bool repaintNow = true);
    void placeCommand(Command* cmd, Style* style, bool repaintNow);
    // Page menu commands (priority 4 and more, made with new) become the screen's own.
    void addMenuCommand(Command* cmd, Command* parentCmd, Style* style, bool repaintNow);
    // An item's sub-command under its parent in the menu; the command stays its owner's.
    void addSubCommand(Command* cmd, Command* parentCmd, bool repaintNow);
    // Takes every command out of the menu. The page commands among them are deleted when the
    // next call replaces them, so that a handler still running for one finds it.
    void removeAllCommands();
    void setItemCommands(std::vector<Command*>* list, Item* item);
    void removeItemCommands(Item* item = nullptr);
    // Installs the command items of the middle strip of the soft-key bar (the strip owns them).
    void rebuildMenu(std::vector<Item*> stripItems);
    void fireCommand(Command* cmd);
    void openMenu(bool open);
    void updateSoftKeyLabels();
    bool isMenuOpen() const { return menuOpen; }
    Container* getMenu() const { return menu.get(); }
    const std::vector<Command*>& getMenuCommands() const { return menuCommands; }
    Command* getLeftCommand() const { return leftCommand; }
    Command* getRightCommand() const { return rightCommand; }
    const plat::WString& getLeftLabel() const { return leftLabel; }
    const plat::WString& getRightLabel() const { return rightLabel; }
    void scrollContentBy(int delta);
    // The key map: key name ("up", "all", a character) to an action script.
    void bindKey(const plat::WString& keyName, const plat::WString& script);

    // --- keypads ---
    void showKeypad(bool open, KeypadTarget* target, int mode);
    void showCodeKeypad(EventListener* browser, const plat::WString& text, int mode);
    int getOverlayFlags() const { return overlayFlags; }
    KeypadPopup* getCharKeypad() const { return charKeypad.get(); }
    KeypadPopup* getCodeKeypad() const;

    // An item of this screen (and its subtree) is being deleted: forget every reference.
    void forgetItem(Item* item);

    // A button pressed by the stylus keeps its pressed look for one full paint.
    void setPressedButton(Item* button);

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
    int leftEdge = 0, rightEdge = 0;
    plat::WString showScript;
    EventListener* eventListener = nullptr;
    CancelListener* cancelListener = nullptr;
    ItemStateListener* itemStateListener = nullptr;
    // The picture receivers of the page's image items; a receiver's position is the
    // "controlid" its item requests the picture with (registered under data channel 3).
    std::shared_ptr<DataHandlerList> imageReceivers = std::make_shared<DataHandlerList>();

  protected:
    // Puts the marquee into the band slot without deleting the one there, which is returned
    // (hidden when the screen is shown; null when the slot held the same item).
    MarqueeBand* exchangeMarqueeItem(MarqueeBand* item);

    Container* content = nullptr;    // owned
    Item* header = nullptr;          // owned
    MarqueeBand* marquee = nullptr;  // owned
    std::unique_ptr<ScrollBar> scrollBar;

  private:
    friend class InputRepaint;
    void init(Style* s, bool withContent);
    bool layoutPass(int x, int y, int w, int h);
    void placeIntoMenu(Command* cmd, Style* style, int position);
    void showMenuCommand(Command* cmd, Command* parentCmd, Style* style, bool repaintNow);
    void ensureMenu();
    int menuIndexOf(const Command* cmd) const;
    void dismissPressedButton();
    bool leftSoftKeyReleased(int& action);
    void pressInSoftKeyBar(int x);
    void dispatchBoundKey(int vk);
    void flushProgressIfShown();
    void clearProgress();
    void cancelLoad();
    // painting
    void paintColumn(Graphics* g);
    void paintScrollBar(Graphics* g, int x, int d);
    void paintInfoLine(Graphics* g);
    void paintKeypad(Graphics* g);
    void paintMenu(Graphics* g);
    void paintStatusBar(Graphics* g);
    void paintSoftKeyBar(Graphics* g);
    plat::Rect softKeyBarRect() const;
    void measureSoftKeyEdges();
    void rememberSoftKeyEdges();
    void repaintCommands(const plat::WString& oldLeft, const plat::WString& oldRight);
    int paintLeftLabel(Graphics* g);
    int paintRightLabel(Graphics* g);
    void paintTimingOverlay(Graphics* g);
    bool pointerReleasedInStrip(int x, int y);
    void routeToBarThenContent(int (Item::*op)(int, int), int x, int y);

    plat::WString titleText;
    plat::WString infoText;
    Command* leftCommand = nullptr;   // not owned
    Command* rightCommand = nullptr;  // not owned
    plat::WString leftLabel, rightLabel;
    std::vector<Command*> menuCommands;
    std::vector<std::unique_ptr<Command>> ownedMenuCommands;
    // The page commands the last removeAllCommands took out of the menu.
    std::vector<std::unique_ptr<Command>> retiredMenuCommands;
    std::unique_ptr<Container> menu;
    bool menuOpen = false;
    std::unique_ptr<InlineContainer> strip, previousStrip;
    std::vector<Item*> stripItems;
    bool stripPressed = false;
    std::vector<Command*> itemCommands;
    Item* itemCommandsOwner = nullptr;
    std::map<plat::WString, plat::WString> keyMap;
    bool fireWithLeftCommand = false;
    KeypadTarget* keypadTarget = nullptr;
    Item* keypadTargetItem = nullptr;
    std::unique_ptr<KeypadPopup> charKeypad;
    std::unique_ptr<StockCodeKeypadPopup> codeKeypad;
    int overlayFlags = 0;
    bool progressActive = false;
    bool itemsNotified = false;  // the content was told it is shown, and not hidden since
    LoadingTask* loadingTask = nullptr;
    int loadingState = 0;
    int progressRequestId = -1;
    int progressPercent = 0;
    int progressStripHeight = 3;
    std::vector<std::pair<Item*, int>> infoLineReservations;
    int infoLineTotal = 0;
    bool infoLineShown = false;
    CommandListener* commandListener = nullptr;
    std::unique_ptr<CommandListener> commandAdapter;
    std::shared_ptr<CommandListener> keptCommandListener;
    std::unique_ptr<AnimationTicker> ticker;
    // What measureSoftKeyEdges measured the edges for last.
    bool edgesMeasured = false, edgesRemoving = false;
    int edgesWidth = 0;
    plat::WString edgesLeftLabel, edgesRightLabel;
    std::unique_ptr<Background> softKeyBarBackground;
    std::unique_ptr<Background> plainBackground;
    Graphics* lastGraphics = nullptr;
    Item* pressedButton = nullptr;
    int paintCounter = 0;
    int64_t lastKeyTime = 0;
};

// The screen most recently made current as an alert or list popup (set and cleared by
// those widgets); items report state changes to it before their own screen.
Screen*& currentPopupScreen();
