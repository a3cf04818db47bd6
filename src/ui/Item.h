// Base class of every widget a Screen shows: geometry (margins, border, paddings, label and
// content), focus and press, commands, listeners, visibility and screen positions.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Gdi.h"
#include "platform/Str.h"
#include "ui/StyleRef.h"
#include "util/LiveCount.h"

class Background;
class Border;
class Command;
class EventListener;
class Graphics;
class ItemCommandListener;
class ItemStateListener;
class ItemView;
class RepaintRegion;
class Screen;
class StringItem;
class Style;

// A decoded picture (0xAARRGGBB pixels); shared between the image cache and its users.
using ImagePtr = std::shared_ptr<plat::Bitmap>;

// Game actions (MIDP numbering) and the key codes the toolkit tests.
enum GameAction : int { NONE = 0, UP = 1, LEFT = 2, RIGHT = 5, DOWN = 6, FIRE = 8 };
enum : int {
    KEY_STYLUS = -1,  // a key event made from a stylus press or release
    KEY_CANCEL = -8,  // fires the item's most important CANCEL command
    KEY_NUM2 = '2',
    KEY_NUM4 = '4',
    KEY_NUM5 = '5',
    KEY_NUM6 = '6',
    KEY_NUM8 = '8',
};

// Appearance modes; every mode but PLAIN takes the focus and FIRE.
enum : int { PLAIN = 0, HYPERLINK = 1, BUTTON = 2, INTERACTIVE = 3 };

// Layout flags of items and styles.
enum : int {
    LAYOUT_LEFT = 0x1,
    LAYOUT_RIGHT = 0x2,
    LAYOUT_CENTER = 0x4,
    LAYOUT_TOP = 0x10,
    LAYOUT_BOTTOM = 0x20,
    LAYOUT_VCENTER = 0x30,
    LAYOUT_NEWLINE_BEFORE = 0x100,
    LAYOUT_NEWLINE_AFTER = 0x200,
    LAYOUT_SHRINK = 0x400,
    LAYOUT_EXPAND = 0x800,
    LAYOUT_AUTO_HEIGHT = 0x1000,
    LAYOUT_ROW_TOP = 0x2000,
};

constexpr int NO_INTERNAL_AREA = -9999;

// Kind tests the toolkit makes on classes of the libraries above it; such classes report
// their kind through Item::traits().
enum ItemTrait : unsigned {
    TRAIT_TAB_BAR = 0x1,        // the tab captions of a tabbed page
    TRAIT_TAB_ITEM = 0x2,       // a tab control with its own pages
    TRAIT_QUOTE_TABLE = 0x4,    // a quote grid that keeps its own internal area
    TRAIT_HYPERLINK = 0x8,      // a text or picture link
    TRAIT_PLAIN_CHOICE = 0x10,  // a choice group in its plain selection mode (state-dependent)
};

class Item {
  public:
    Item();
    explicit Item(Style* style);
    Item(const plat::WString& label, int layout, int appearanceMode, Style* style);
    virtual ~Item();
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    // Items alive in the process.
    static size_t liveCount() { return LiveCount<Item>::alive(); }

    // --- virtual operations, in the order the widgets override them ---
    virtual int adjustLabelWidth(int naturalWidth) { return naturalWidth; }
    virtual void setStyle(Style* style);
    virtual void addCommand(Command* command);
    virtual void paintBackgroundAndBorder(int x, int y, int width, int height, Graphics* g);
    virtual void imageLoaded(ImagePtr) {}
    // Must set contentWidth and contentHeight.
    virtual void calcContentSize(int, int) {}
    // Paints the content box whose top-left corner is (x, y).
    virtual void paintContent(int, int, int, int, Graphics*) {}
    virtual int keyPressed(int keyCode, int gameAction);
    virtual int keyRepeated(int keyCode, int gameAction) { return keyPressed(keyCode, gameAction); }
    virtual int keyReleased(int keyCode, int gameAction);
    virtual int beginPress();
    virtual void endPress();
    // Stylus coordinates are relative to the item's top-left corner (margins included).
    virtual int pointerDragged(int, int) { return 0; }
    virtual int pointerPressed(int x, int y);
    virtual int pointerReleased(int x, int y);
    virtual int animate() { return 0; }
    // Called every 100 ms on the UI thread for items registered with the screen's ticker.
    virtual int tick() { return 0; }
    // How long the item can wait for its next tick, in milliseconds: the ticker's period
    // (100) for what moves by ticks; an item that waits for a point in time (the clock's
    // next minute) gives the time until then, and its tick then does what the ticks
    // counted till then would have. The ticker sleeps until the first item is due.
    virtual uint32_t tickDelay() const { return 100; }
    // Returns the style to hand back to defocus; direction is the moving game action.
    virtual StyleRef focus(Style* focusedStyle, int direction);
    virtual void collectCommands(std::vector<Command*>& list);
    virtual void showCommands();
    virtual int handleCommand(Command* command);
    virtual void defocus(Style* restoreStyle);
    virtual void showNotify() { isShown = true; }
    virtual void hideNotify();
    virtual Item* findById(plat::WStringView wantedId);
    virtual void setOnScreen(bool flag) { isOnScreen = flag; }
    // Invalidates this item's whole subtree; containers, tab bars and rich text walk their
    // children, any other item requests a new layout.
    virtual void requestFullInit() { requestInit(); }
    virtual unsigned traits() const { return 0; }
    // Ends the look of a stylus press (buttons keep it apart from the FIRE press state);
    // true when the item looked pressed.
    virtual bool endPressedLook() { return false; }
    // The part of the item that holds its focus when that is less than the whole item (a
    // rich text's focused link): y and height within the content box. A focus move keeps
    // it in view.
    virtual bool focusedPart(int& y, int& height) const {
        (void)y;
        (void)height;
        return false;
    }
    // After a scroll step that moved no focus: the focus leaves what of the item holds it
    // when that lies wholly out of the view (a container's focused child, a rich text's
    // focused link), so that FIRE never acts on something the user cannot see.
    virtual void loseFocusOutOfView() {}
    // Whether the screen dump marks the item "selected" (a chosen option).
    virtual bool dumpSelected() const { return false; }
    // The text the screen dump shows for the item (texts of StringItems are found anyway).
    virtual plat::WString dumpText() const { return {}; }
    // The items the screen dump lists under an item that is no container (positions relative
    // to its content box); containers list their children anyway.
    virtual std::vector<Item*> dumpChildren() const { return {}; }
    // Paints what the item shows in the room it reserved in the bar row above the soft
    // keys (InfoLine::reserveInfoLineWidth); the screen calls it after the content.
    virtual void paintReservation(Graphics*) {}
    // Repaints the item over the screen as it stands, when what it paints covers its whole
    // area (a chart's picture), for an input it used; true when it did. Other items are
    // repainted by the screen with what lies under them.
    virtual bool repaintAlone() { return false; }
    // Typed characters go to a focused item that takes them as such (a text field), apart
    // from the keys; others get them as key codes.
    virtual bool acceptsCharacters() const { return false; }
    virtual int characterTyped(char16_t ch, bool repeated);

    // --- geometry ---
    void layout(int firstLineWidth, int lineWidth);
    int getItemWidth(int firstLineWidth, int lineWidth);
    int getItemHeight(int firstLineWidth, int lineWidth);
    void paint(int x, int y, int leftBorder, int rightBorder, Graphics* g, bool rememberPosition);
    void requestInit();
    bool isInItemArea(int x, int y) const;
    bool isInChildArea(int x, int y, const Item* child) const;
    int getAbsoluteX() const;
    int getAbsoluteY() const;
    void setLayout(int flags);

    // --- links ---
    Screen* getScreen() const;
    Item* getParent() const { return parent; }
    void setParent(Item* item) { parent = item; }
    bool isVisible() const { return !isHidden; }
    void setVisible(bool visible);
    void setItemCommandListener(ItemCommandListener* l) { itemCommandListener = l; }
    void setItemStateListener(ItemStateListener* l) { itemStateListener = l; }
    void notifyStateChanged();
    // Keeps an object (a listener adapter of the page builder) as long as the item lives.
    void keepAlive(std::shared_ptr<void> object) { keptObjects.push_back(std::move(object)); }
    Style* getFocusedStyle() const;
    void setLabel(const plat::WString& text);
    plat::WString getLabel() const;
    StringItem* getLabelItem() const { return labelItem.get(); }

    // --- commands and events ---
    void removeCommand(Command* command);
    int addSubCommand(Command* command, Command* parentCommand);
    bool hasCommands() const { return !commands.empty(); }
    const std::vector<Command*>& getCommands() const { return commands; }
    void fireFocusEvent();
    void fireLoseFocusEvent();
    void animateAndInvalidate(int64_t currentTime, RepaintRegion& region);

    // --- fields (the page builder and the widgets read and write them) ---
    plat::WString id;
    plat::WString infoText;
    plat::WString name;
    StyleRef pressedStyle;
    StyleRef styleBeforePress;
    Background* background = nullptr;
    Border* border = nullptr;
    StyleRef style;
    Screen* screen = nullptr;  // set only on a root item by its screen
    Item* parent = nullptr;
    std::vector<Command*> commands;                          // not owned
    std::vector<std::pair<Command*, Command*>> subCommands;  // (command, parent command)
    Command* defaultCommand = nullptr;
    ItemCommandListener* itemCommandListener = nullptr;
    int layoutFlags = 0;
    int minWidth = 0;
    int maxWidth = INT_MAX;
    int minHeight = 0;
    bool isLayoutValid = false;
    int itemWidth = 0, itemHeight = 0;  // margins included
    int paddingLeft = 0, paddingTop = 0, paddingRight = 0, paddingBottom = 0;
    int paddingVertical = 0, paddingHorizontal = 0;
    int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
    int contentWidth = 0, contentHeight = 0;
    int borderWidth = 0;
    int backgroundWidth = 0, backgroundHeight = 0;
    int appearanceMode = -1;
    bool isStyleApplied = false;
    bool isLayoutCenter = false, isLayoutExpand = false, isLayoutRight = false;
    int relativeX = 0, relativeY = 0;
    int contentX = 0, contentY = 0;
    int internalX = NO_INTERNAL_AREA, internalY = 0, internalWidth = 0, internalHeight = 0;
    bool isFocused = false;
    std::unique_ptr<StringItem> labelItem;
    std::shared_ptr<ItemView> view;
    bool labelBeside = false;
    StyleRef focusedStyle;
    bool isPressed = false;
    bool isHidden = false;
    bool isShown = true;
    EventListener* eventListener = nullptr;
    plat::WString onFocusAction;
    plat::WString onLoseFocusAction;
    int savedAppearanceMode = 0, savedHeight = 0;
    ItemStateListener* itemStateListener = nullptr;
    bool isOnScreen = false;
    int lastPaintX = 0, lastPaintY = 0, lastLeftBorder = 0, lastRightBorder = 0;
    // A box holding what the item's paints drew (a chart draws beyond its own box), so that
    // a change of the item repaints that much of the screen and no more.
    plat::Rect paintedArea;
    // The box of the item where it was painted last, joined with paintedArea.
    plat::Rect lastPaintedBounds() const;

  protected:
    // Takes a child's internal area (its box when it has none) as this item's own.
    void takeInternalAreaOf(const Item* child);
    // Lays a child out again in this item's content width and tells whether its size or
    // layout flags differ from the ones given; a change leaves the child's layout invalid.
    bool measureChanged(Item* child, int beforeWidth, int beforeHeight, int beforeLayout);
    // Index a focus search steps on from: outside the list when no child is focused, so that
    // the search reaches every child, the first two included.
    static int focusSearchStart(const Item* focused, int focusedIndex, int offset, int count,
                                bool forward);

  private:
    std::vector<std::shared_ptr<void>> keptObjects;
    LiveCount<Item> liveCount_;

    void applyPropertyView(Style* s);
    void hideInContainer();
    void showInContainer();
    void paintLabel(int& x, int& y, int& leftBorder, int rightBorder, Graphics* g);
    void paintBody(int x, int y, int leftBorder, int rightBorder, Graphics* g);
    void fireCommandOf(Command* command);
};

// The first index after `from` (before it when going back) whose child `takes` accepts;
// with `wrap`, leaving the list goes on once from its other end. -1 when none.
int nextFocusIndex(const std::vector<Item*>& items, int from, bool forward, bool wrap,
                   bool (*takes)(const Item*));
// A child a focus move may land on: visible and not PLAIN.
bool takesFocus(const Item* item);
// Not PLAIN, visible or not: the test of the searches that do not look at visibility.
bool isInteractiveItem(const Item* item);

// The process-wide list that showCommands fills with the focused item's commands.
std::vector<Command*>& softKeyCommandList();

// The menu-entry indent that the page builder computes; pressed styles take it as their
// left and right paddings.
extern int commandPadding;
