/*
 * Carries a window through its life: creation, sizing, show states, messages and destruction. A
 * change is written to the window's own fields first, then told to the WindowManager, which keeps
 * the stacking, activation and focus, and then sent as a message through windowProc, which picks
 * the handler to run. Drawing is mostly deferred: code marks the window invalid or asks for a
 * recompose, and WM_PAINT follows from the message loop. Work from other threads carries the
 * window's handle, not its pointer, and is looked up again on the user-interface thread.
 */
#include "platform/Window.h"

#include <algorithm>

#include "platform/MessageLoop.h"
#include "platform/ScreenSurface.h"
#include "platform/ShellInternal.h"
#include "platform/ShellServices.h"
#include "platform/UiThread.h"
#include "platform/WindowDc.h"
#include "platform/WindowManager.h"

namespace plat {

// The handle exists before create(), but fromHandle() finds the window only between add() and
// remove(), so messages sent from another thread outside that span are dropped.
Window::Window() : handle_(WindowManager::instance().newHandle()) {}

Window::~Window() {
    // The derived part is already gone here, so WM_DESTROY reaches only the base handlers. A
    // subclass whose onDestroy must run has to call destroy() in its own destructor.
    destroy();
}

bool Window::create(WStringView className, WStringView title, const Rect& rect, Window* parent,
                    int id, bool visible) {
    if (created_) return false;
    auto& wm = WindowManager::instance();
    // The shell's own windows (task bar, input panel button) exist before the program's.
    if (!parent && layer_ == WindowLayer::Normal) ensureShellWindows();
    className_ = WString(className);
    title_ = WString(title);
    id_ = id;
    parent_ = parent;
    rect_ = rect;
    visible_ = visible;
    created_ = true;
    // Registered before WM_CREATE, so onCreate can already make children of this window and be
    // found by handle.
    wm.add(this);
    // A refusal goes through the full destroy(), so onDestroy also runs for a window whose
    // onCreate gave up half-way.
    if (windowProc(WM_CREATE, 0, 0) == -1) {
        destroy();
        return false;
    }
    // The size travels as two 16-bit halves, width low and height high: 240 by 320 becomes
    // 0x014000F0.
    windowProc(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rect_.width(), rect_.height()));
    // Only the Normal band can supply the main window or take the foreground here. Activation
    // comes last, so a new window sees WM_CREATE, WM_SIZE and then WM_ACTIVATE.
    if (!parent && layer_ == WindowLayer::Normal) {
        if (!wm.mainWindow()) wm.setMainWindow(this);
        if (visible_) wm.setForeground(this);
    }
    if (visible_) wm.requestRecompose();
    return true;
}

void Window::destroy() {
    if (!created_) return;
    auto& wm = WindowManager::instance();
    wm.windowHidden(this);  // deactivates it first, as the platform does
    windowProc(WM_DESTROY, 0, 0);
    // Works on a copy, because each child's destroy() takes it out of children_ during the loop.
    auto kids = children_;
    for (Window* c : kids) c->destroy();
    // Read before remove(), which clears the manager's main window when it is this one.
    const bool wasMain = wm.mainWindow() == this;
    wm.remove(this);
    created_ = false;
    parent_ = nullptr;
    wm.requestRecompose();
    if (wasMain) {
        wm.setMainWindow(nullptr);
        MessageLoop::instance().quit(0);
    }
}

// The manager writes the title under its lock, since find() may be reading it for another thread.
void Window::setTitle(WStringView title) {
    // The task bar shows a top-level window's title: only it is painted again, and only
    // for a new title (screens set the caption on every paint).
    if (WindowManager::instance().setTitle(this, title) && !parent_ && created_)
        taskBarTitleChanged();
}

Window* Window::child(int id) const {
    for (Window* c : children_)
        if (c->id_ == id) return c;
    return nullptr;
}

Window* Window::topLevel() {
    Window* w = this;
    while (w->parent_) w = w->parent_;
    return w;
}

// A window is not a child of itself, and a null ancestor gives false.
bool Window::isChildOf(const Window* ancestor) const {
    for (const Window* w = parent_; w; w = w->parent_)
        if (w == ancestor) return true;
    return false;
}

Rect Window::screenRect() const {
    Point p = clientToScreen(Point{0, 0});
    return Rect{p.x, p.y, p.x + rect_.width(), p.y + rect_.height()};
}

// Adds up the offsets to the root; a client area starts at its window's top left corner. Point (5,
// 5) of a child at (10, 20) in a top-level window at (0, 26) becomes (15, 25), then (15, 51).
Point Window::clientToScreen(Point p) const {
    for (const Window* w = this; w; w = w->parent_) {
        p.x += w->rect_.left;
        p.y += w->rect_.top;
    }
    return p;
}

Point Window::screenToClient(Point p) const {
    Point o = clientToScreen(Point{0, 0});
    return Point{p.x - o.x, p.y - o.y};
}

// Windows stacked above are not subtracted; ~WindowDc paints those again instead. The result may
// be empty.
Rect Window::visibleScreenRect() const {
    Rect r = screenRect();
    for (const Window* w = parent_; w; w = w->parent_) r = r.intersect(w->screenRect());
    return r.intersect(ScreenSurface::instance().rect());
}

void Window::move(const Rect& rect, bool repaint) {
    const bool resized = rect.width() != rect_.width() || rect.height() != rect_.height();
    // Stored before WM_SIZE, so that the handler reads the new rectangle.
    rect_ = rect;
    if (resized && created_)
        windowProc(WM_SIZE, maximized_ ? SIZE_MAXIMIZED : SIZE_RESTORED,
                   MAKELPARAM(rect_.width(), rect_.height()));
    if (repaint || resized) WindowManager::instance().requestRecompose();
}

// Before create() only the flag changes; no message is sent and nothing is repainted.
bool Window::show(int cmd) {
    const bool was = visible_;
    if (created_)
        applyShowState(cmd);
    else
        visible_ = cmd != SW_HIDE;
    return was;
}

void Window::applyShowState(int cmd) {
    auto& wm = WindowManager::instance();
    const bool top = !parent_;
    if (cmd == SW_HIDE) {
        if (!visible_) return;
        visible_ = false;
        wm.windowHidden(this);
        wm.requestRecompose();
        return;
    }
    visible_ = true;
    wm.requestRecompose();
    // Children have no minimised, maximised or foreground state, so for them any command but
    // SW_HIDE just means visible.
    if (!top) return;
    if (cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED) {
        minimizeTopLevel();
        return;
    }
    if (cmd == SW_SHOWMAXIMIZED)
        maximizeTopLevel();
    else if (cmd == SW_RESTORE || minimized_)
        restoreTopLevel();
    if (layer_ == WindowLayer::Normal) wm.setForeground(this);
}

void Window::minimizeTopLevel() {
    if (minimized_) return;
    // Set before the foreground is given up, so that the WM_ACTIVATE sent from there already
    // reports the window as minimised. visible_ stays true; isShown() looks at minimized_ as well.
    minimized_ = true;
    auto& wm = WindowManager::instance();
    if (wm.foreground() == this) wm.setForeground(nullptr);
    wm.windowHidden(this);
    windowProc(WM_SIZE, SIZE_MINIMIZED, 0);
}

void Window::maximizeTopLevel() {
    minimized_ = false;
    maximized_ = true;
    rect_ = WindowManager::instance().workArea();
    windowProc(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(rect_.width(), rect_.height()));
}

// Undoes one state at a time: a window minimised while maximised returns maximised, and a second
// restore ends that too. With neither state set, no WM_SIZE is sent.
void Window::restoreTopLevel() {
    if (minimized_)
        minimized_ = false;
    else if (maximized_)
        maximized_ = false;
    else
        return;
    windowProc(WM_SIZE, maximized_ ? SIZE_MAXIMIZED : SIZE_RESTORED,
               MAKELPARAM(rect_.width(), rect_.height()));
}

void Window::defaultSysCommand(unsigned command) {
    switch (command) {
        case SC_MINIMIZE:
            show(SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            show(SW_SHOWMAXIMIZED);
            break;
        case SC_RESTORE:
            show(SW_RESTORE);
            break;
        case SC_CLOSE:
            // Goes through windowProc, so an override sees WM_CLOSE and onClose decides whether
            // the window really goes.
            windowProc(WM_CLOSE, 0, 0);
            break;
        default:
            break;
    }
}

bool Window::isShown() const {
    for (const Window* w = this; w; w = w->parent_) {
        if (!w->visible_ || !w->created_) return false;
        if (!w->parent_ && w->minimized_) return false;
    }
    return true;
}

void Window::setForeground() {
    if (created_ && !parent_) WindowManager::instance().setForeground(this);
}

void Window::setFocus() {
    if (created_) WindowManager::instance().setFocus(this);
}

// Only sets a flag and wakes the loop, so several calls before the next paint cost one WM_PAINT.
void Window::invalidate() {
    invalid_ = true;
    wakeUi();
}

void Window::update() {
    if (invalid_ && created_) windowProc(WM_PAINT, 0, 0);
}

LRESULT Window::sendMessage(unsigned msg, WPARAM wParam, LPARAM lParam) {
    if (isUiThread()) return created_ ? windowProc(msg, wParam, lParam) : 0;
    // Off the user-interface thread the window may be destroyed before the call runs, so only the
    // handle is carried over. Capturing result by reference works because call() returns after the
    // lambda has finished.
    const uint64_t h = handle_;
    LRESULT result = 0;
    call([&] {
        if (Window* w = WindowManager::instance().fromHandle(h))
            result = w->windowProc(msg, wParam, lParam);
    });
    return result;
}

// Queued even when called on the user-interface thread. The parameters are copied as plain values,
// so anything a pointer in them refers to must live until the message runs.
void Window::postMessage(unsigned msg, WPARAM wParam, LPARAM lParam) {
    const uint64_t h = handle_;
    post([h, msg, wParam, lParam] {
        if (Window* w = WindowManager::instance().fromHandle(h)) w->windowProc(msg, wParam, lParam);
    });
}

bool Window::preTranslateMessage(const Msg&) {
    return false;
}

LRESULT Window::windowProc(unsigned msg, WPARAM wParam, LPARAM lParam) {
    const unsigned repeat = LOWORD(uintptr_t(lParam)), flags = HIWORD(uintptr_t(lParam));
    switch (msg) {
        case WM_CREATE:
            return onCreate();
        case WM_DESTROY:
            onDestroy();
            return 0;
        case WM_PAINT:
            // The inner block ends the WindowDc, and with it the repainting of windows above,
            // before the message is finished. The flag is cleared once more afterwards, so an
            // invalidate() made inside onPaint does not cause another paint. A window that is not
            // shown loses its flag without drawing.
            if (isShown()) {
                WindowDc dc(*this);
                invalid_ = false;
                onPaint(dc);
            }
            invalid_ = false;
            return 0;
        case WM_KEYDOWN:
            onKeyDown(unsigned(wParam), repeat, flags);
            return 0;
        case WM_KEYUP:
            onKeyUp(unsigned(wParam), repeat, flags);
            return 0;
        case WM_CHAR:
            onChar(char16_t(wParam), repeat, flags);
            return 0;
        case WM_LBUTTONDOWN:
            onStylusDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_LBUTTONUP:
            onStylusUp(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_MOUSEMOVE:
            onStylusMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_ACTIVATE:
            onActivate(LOWORD(wParam), HIWORD(wParam) != 0);
            return 0;
        case WM_SIZE:
            onSize(unsigned(wParam), int(LOWORD(lParam)), int(HIWORD(lParam)));
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits of a system command are reserved for the system, so they are
            // masked off before comparing: 0xF012 becomes 0xF010.
            if (!onSysCommand(unsigned(wParam & 0xFFF0)))
                defaultSysCommand(unsigned(wParam & 0xFFF0));
            return 0;
        case WM_COMMAND:
            // The answer is inverted: 0 means handled, 1 means not handled.
            return onCommand(LOWORD(wParam), HIWORD(wParam)) ? 0 : 1;
        case WM_CLOSE:
            onClose();
            return 0;
        default:
            return msg >= WM_USER ? onUserMessage(msg, wParam, lParam) : 0;
    }
}

void Window::onPaint(WindowDc&) {}
void Window::onKeyDown(unsigned, unsigned, unsigned) {}
void Window::onKeyUp(unsigned, unsigned, unsigned) {}
void Window::onChar(char16_t, unsigned, unsigned) {}
void Window::onStylusDown(int, int) {}
void Window::onStylusUp(int, int) {}
void Window::onStylusMove(int, int) {}
void Window::onActivate(unsigned, bool) {}
void Window::onSize(unsigned, int, int) {}
bool Window::onSysCommand(unsigned) {
    return false;
}
bool Window::onCommand(unsigned, unsigned) {
    return false;
}
// An override that wants to keep the window open simply does not call destroy().
void Window::onClose() {
    destroy();
}
LRESULT Window::onUserMessage(unsigned, WPARAM, LPARAM) {
    return 0;
}

Window* findWindow(std::optional<WStringView> className, std::optional<WStringView> title) {
    // Windows may be created only on the user-interface thread, so other threads search what is
    // already there.
    if (isUiThread()) ensureShellWindows();  // the shell's windows are always there to find
    return WindowManager::instance().find(className, title);
}

Window* mainWindow() {
    return WindowManager::instance().mainWindow();
}
void setMainWindow(Window* window) {
    WindowManager::instance().setMainWindow(window);
}

Window* foregroundWindow() {
    Window* w = WindowManager::instance().foreground();
    return w && w->isShown() ? w : nullptr;
}

// This is where keys would go now, which can be a modal box or a popup instead of the window given
// to setFocus(), or null.
Window* focusWindow() {
    return WindowManager::instance().keyTarget();
}

}  // namespace plat
