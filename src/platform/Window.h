// Windows of the phone's window system: a tree of top-level windows and their children that
// paint into the one screen surface and receive input from the message loop.
//
// Windows belong to the user-interface thread: create, destroy, move, show and paint them
// there. sendMessage, postMessage and findWindow may be called from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Gdi.h"
#include "platform/Messages.h"
#include "platform/Str.h"

namespace plat {

class WindowDc;
class Window;

// A message on its way to a window, as preTranslateMessage sees it.
struct Msg {
    Window* window = nullptr;
    unsigned message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// Stacking bands of top-level windows: a window is always above every window of a lower
// band. Programs use Normal; the rest are the layer's own (task bar, bubble, message boxes).
enum class WindowLayer { Normal, System, Popup, Modal };

class Window {
  public:
    Window();
    virtual ~Window();  // destroys the window when still created (onDestroy of the base)
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the window with WM_CREATE (onCreate); -1 from it fails the creation. `rect` is
    // in the parent's client coordinates (the screen's for a top-level window). The first
    // top-level window created becomes the main window unless one was set.
    bool create(WStringView className, WStringView title, const Rect& rect,
                Window* parent = nullptr, int id = 0, bool visible = true);
    // WM_DESTROY to this window, then its children. The main window's destruction ends the
    // message loop. The C++ objects stay with their owners.
    void destroy();
    bool isCreated() const { return created_; }

    uint64_t handle() const { return handle_; }  // unique, never reused
    const WString& className() const { return className_; }
    const WString& title() const { return title_; }
    void setTitle(WStringView title);
    int id() const { return id_; }
    Window* parent() const { return parent_; }
    const std::vector<Window*>& children() const { return children_; }
    Window* child(int id) const;  // a direct child by control id
    Window* topLevel();
    bool isChildOf(const Window* ancestor) const;

    // Top-level windows only; set before create.
    void setLayer(WindowLayer layer) { layer_ = layer; }
    WindowLayer layer() const { return layer_; }

    Rect rect() const { return rect_; }
    Rect screenRect() const;
    Rect clientRect() const { return Rect{0, 0, rect_.width(), rect_.height()}; }
    Point clientToScreen(Point p) const;
    Point screenToClient(Point p) const;
    // The part of the window that can be seen (inside every ancestor and the screen).
    Rect visibleScreenRect() const;
    // Moves and sizes; a new size sends WM_SIZE.
    void move(const Rect& rect, bool repaint = true);

    // ShowWindow: returns whether the window was visible before.
    bool show(int cmd);
    bool isVisible() const { return visible_; }
    // Visible with every ancestor, and the top-level window not minimised.
    bool isShown() const;
    bool isMinimized() const { return minimized_; }
    bool isMaximized() const { return maximized_; }
    // Raises a top-level window to the top of its band and activates it.
    void setForeground();
    // Key messages go to the focus window (by default the active top-level window).
    void setFocus();

    void invalidate();
    bool isInvalid() const { return invalid_; }
    // Paints now when invalid.
    void update();

    // Runs the message's handler on the user-interface thread and returns its answer; from
    // another thread the caller waits (while a modal box runs there, until it closes). A
    // destroyed window answers 0.
    LRESULT sendMessage(unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);
    // Queues the message for the user-interface thread and returns at once.
    void postMessage(unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);

    // Dispatches a message to the handlers below; override to see every message.
    virtual LRESULT windowProc(unsigned msg, WPARAM wParam, LPARAM lParam);
    // Offered every input message for this window or its descendants before dispatch,
    // innermost window first; true stops the message.
    virtual bool preTranslateMessage(const Msg& msg);
    // A shown popup-layer window that answers true takes the keys from the active window
    // (the notification bubble with soft keys).
    virtual bool takesKeys() const { return false; }

  protected:
    virtual int onCreate() { return 0; }
    virtual void onDestroy() {}
    // `dc` draws on the screen surface, clipped to the window; see WindowDc.
    virtual void onPaint(WindowDc& dc);
    virtual void onKeyDown(unsigned vk, unsigned repeatCount, unsigned flags);
    virtual void onKeyUp(unsigned vk, unsigned repeatCount, unsigned flags);
    virtual void onChar(char16_t ch, unsigned repeatCount, unsigned flags);
    // Stylus in client coordinates.
    virtual void onStylusDown(int x, int y);
    virtual void onStylusUp(int x, int y);
    virtual void onStylusMove(int x, int y);
    // state: WA_INACTIVE, WA_ACTIVE or WA_CLICKACTIVE.
    virtual void onActivate(unsigned state, bool minimized);
    virtual void onSize(unsigned type, int cx, int cy);
    // False leaves the command to the default handling (minimise, maximise, restore, close).
    virtual bool onSysCommand(unsigned command);
    // WM_COMMAND: true when handled.
    virtual bool onCommand(unsigned id, unsigned code);
    // Default: destroy the window.
    virtual void onClose();
    // Messages from WM_USER on (private messages such as the frame's 1144).
    virtual LRESULT onUserMessage(unsigned msg, WPARAM wParam, LPARAM lParam);

  private:
    friend class WindowManager;
    void applyShowState(int cmd);
    void minimizeTopLevel();
    void maximizeTopLevel();
    void restoreTopLevel();
    void defaultSysCommand(unsigned command);

    uint64_t handle_;
    WString className_;
    WString title_;
    int id_ = 0;
    Window* parent_ = nullptr;
    std::vector<Window*> children_;
    Rect rect_;
    WindowLayer layer_ = WindowLayer::Normal;
    bool created_ = false;
    bool visible_ = false;
    bool minimized_ = false;
    bool maximized_ = false;
    bool invalid_ = false;
};

// FindWindow: the first top-level window (topmost first) whose class and title match; an
// absent argument matches anything. Any thread.
Window* findWindow(std::optional<WStringView> className, std::optional<WStringView> title);

Window* mainWindow();
void setMainWindow(Window* window);
// The active top-level window of the program (null when none or minimised).
Window* foregroundWindow();
Window* focusWindow();

}  // namespace plat
