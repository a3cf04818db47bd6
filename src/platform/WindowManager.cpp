/*
 * Keeps the registry of created windows and the bottom-to-top stack of top-level ones, and works
 * out from them which window is active, which gets keys or stylus, and in what order windows
 * paint. The mutex covers the registry, the stack, and changes to titles and child lists, so
 * lookups work from other threads; activation, focus and painting belong to the user-interface
 * thread. Messages are sent with the mutex released, because handlers call back into this class.
 */
#include "platform/WindowManager.h"

#include <algorithm>

#include "platform/Dc.h"
#include "platform/ScreenSurface.h"

namespace plat {

namespace {

// What the phone shows where no window is (its today screen).
constexpr COLORREF kDesktopColour = RGB(40, 72, 120);

// Child windows of the system class "STATIC" let the stylus through to the window below,
// as the platform's static controls do (the display window relies on it).
bool stylusTransparent(const Window* w) {
    return w->className() == u"STATIC";
}

// Inserts before the first window of a higher band, which is the top of w's own band: a new Normal
// window D in A (Normal), B (System), C (Modal) gives A, D, B, C.
void insertInBand(std::vector<Window*>& stack, Window* w) {
    auto at = std::find_if(stack.begin(), stack.end(),
                           [&](Window* o) { return o->layer() > w->layer(); });
    stack.insert(at, w);
}

}  // namespace

WindowManager& WindowManager::instance() {
    static WindowManager manager;
    return manager;
}

uint64_t WindowManager::newHandle() {
    std::lock_guard lock(mutex_);
    // Handles only count up, so an old one can never reach a newer window.
    return nextHandle_++;
}

void WindowManager::add(Window* w) {
    std::lock_guard lock(mutex_);
    registry_[w->handle_] = w;
    if (w->parent_)
        w->parent_->children_.push_back(w);
    else
        insertInBand(stack_, w);
}

// parent_ must still be set, as it tells which list holds the window. Focus, capture and
// foreground are not touched here; windowHidden() has to run first.
void WindowManager::remove(Window* w) {
    std::lock_guard lock(mutex_);
    registry_.erase(w->handle_);
    auto& list = w->parent_ ? w->parent_->children_ : stack_;
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
    if (main_ == w) main_ = nullptr;
}

Window* WindowManager::fromHandle(uint64_t handle) {
    std::lock_guard lock(mutex_);
    auto it = registry_.find(handle);
    return it == registry_.end() ? nullptr : it->second;
}

Window* WindowManager::find(std::optional<WStringView> className,
                            std::optional<WStringView> title) {
    std::lock_guard lock(mutex_);
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
        Window* w = *it;
        if (className && *className != w->className_) continue;
        if (title && *title != w->title_) continue;
        return w;
    }
    return nullptr;
}

bool WindowManager::setTitle(Window* w, WStringView title) {
    std::lock_guard lock(mutex_);
    if (w->title_ == title) return false;
    w->title_ = WString(title);
    return true;
}

std::vector<Window*> WindowManager::topLevels() {
    std::lock_guard lock(mutex_);
    // Returned as a copy, so callers can walk it without the lock while handlers change the real
    // stack.
    return stack_;
}

void WindowManager::raise(Window* w) {
    std::lock_guard lock(mutex_);
    auto it = std::find(stack_.begin(), stack_.end(), w);
    if (it == stack_.end()) return;
    stack_.erase(it);
    insertInBand(stack_, w);
}

Rect WindowManager::workArea() {
    Rect r = ScreenSurface::instance().rect();
    Window* bar = find(WStringView(u"HHTaskBar"), std::nullopt);
    // A visible task bar ending at y = 26 on a 240 by 320 screen leaves (0, 26, 240, 320).
    if (bar && bar->isVisible()) r.top = std::max(r.top, bar->rect().bottom);
    return r;
}

void WindowManager::setForeground(Window* w) {
    if (w == foreground_) {
        if (w) raise(w);
        return;
    }
    Window* old = foreground_;
    // Switched before any message goes out, so a handler that asks for the foreground sees the new
    // window.
    foreground_ = w;
    if (w) raise(w);
    requestRecompose();
    // While the host is inactive the change is only recorded; setHostActive() sends the activation
    // later.
    if (!hostActive_) return;
    if (old && old->created_)
        old->windowProc(WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, old->minimized_ ? 1 : 0), 0);
    // The old window's handler may have chosen another foreground meanwhile; then w is not told it
    // is active.
    if (w && foreground_ == w) w->windowProc(WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
}

void WindowManager::setHostActive(bool active, bool byStylus) {
    if (active == hostActive_) return;
    hostActive_ = active;
    Window* w = foreground_;
    if (!w || !w->created_) return;
    const unsigned state = !active ? WA_INACTIVE : byStylus ? WA_CLICKACTIVE : WA_ACTIVE;
    w->windowProc(WM_ACTIVATE, MAKEWPARAM(state, w->minimized_ ? 1 : 0), 0);
}

// Focus and capture may lie in a descendant, so they are tested through the parent chain, which
// must still be intact. The foreground is always compared with w itself.
void WindowManager::windowHidden(Window* w) {
    auto inside = [w](Window* o) { return o && (o == w || o->isChildOf(w)); };
    if (foreground_ == w) setForeground(nullptr);
    if (inside(focus_)) focus_ = nullptr;
    if (inside(capture_)) capture_ = nullptr;
}

Window* WindowManager::topModal() {
    auto stack = topLevels();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if ((*it)->layer() == WindowLayer::Modal && (*it)->isShown()) return *it;
    return nullptr;
}

// A modal window gets the keys first, even while the host is inactive, then a popup that takes
// them, then the active window. The focus window counts only while shown inside the active one.
Window* WindowManager::keyTarget() {
    if (Window* modal = topModal()) return modal;
    auto stack = topLevels();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if ((*it)->layer() == WindowLayer::Popup && (*it)->isShown() && (*it)->takesKeys())
            return hostActive_ ? *it : nullptr;
    Window* f = foreground_;
    if (!hostActive_ || !f || !f->isShown()) return nullptr;
    if (focus_ && focus_->isShown() && focus_->topLevel() == f) return focus_;
    return f;
}

// Later children paint over earlier ones, so they are tried first. A STATIC window without a hit
// among its children returns null, and the search goes on with the siblings beneath it and then
// the parent.
Window* WindowManager::deepestAt(Window* w, Point p) {
    auto kids = w->children_;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Window* c = *it;
        if (!c->isShown() || !c->visibleScreenRect().contains(p.x, p.y)) continue;
        if (Window* hit = deepestAt(c, p)) return hit;
    }
    return stylusTransparent(w) ? nullptr : w;
}

Window* WindowManager::stylusTarget(Point p) {
    // A modal window takes the stylus wherever it lands, even outside its rectangle.
    if (Window* modal = topModal()) return modal;
    auto stack = topLevels();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        Window* top = *it;
        if (!top->isShown() || !top->visibleScreenRect().contains(p.x, p.y)) continue;
        if (Window* hit = deepestAt(top, p)) return hit;
    }
    return nullptr;
}

template <typename F>
void WindowManager::forEachInPaintOrder(F&& f) {
    // Handles, not pointers: a paint handler may destroy windows.
    std::vector<uint64_t> order;
    // Puts a parent before its children, and lower windows before higher ones. Windows created
    // during the walk are not visited.
    auto visit = [&](auto&& self, Window* w) -> void {
        order.push_back(w->handle_);
        for (Window* c : w->children_) self(self, c);
    };
    for (Window* top : topLevels()) visit(visit, top);
    for (uint64_t h : order)
        if (Window* w = fromHandle(h)) f(w);
}

void WindowManager::paintAbove(Window* w, const Rect& area) {
    if (area.isEmpty()) return;
    // Keeps the WindowDcs of the paints below from starting cascades of their own. Everything
    // after w in paint order counts as above it, its own children included.
    ++cascadeDepth_;
    bool above = false;
    forEachInPaintOrder([&](Window* v) {
        if (v == w)
            above = true;
        else if (above && v->isShown() && !v->visibleScreenRect().intersect(area).isEmpty())
            v->windowProc(WM_PAINT, 0, 0);
    });
    --cascadeDepth_;
}

void WindowManager::recomposeNow() {
    // Cleared first, so that a request made while painting is kept for the next round.
    recompose_ = false;
    auto& surface = ScreenSurface::instance();
    {
        Dc dc(&surface.bitmap());
        dc.fillRect(surface.rect(), kDesktopColour);
    }
    surface.markChanged();
    ++cascadeDepth_;
    forEachInPaintOrder([](Window* v) {
        if (v->isShown()) v->windowProc(WM_PAINT, 0, 0);
    });
    --cascadeDepth_;
}

void WindowManager::paintPending() {
    // A recompose paints every shown window, invalid or not, so the second pass is needed only
    // without one. There, a window already repainted by the cascade of one below it is normally
    // valid again when its turn comes.
    if (recompose_) {
        recomposeNow();
        return;
    }
    forEachInPaintOrder([](Window* v) {
        if (v->invalid_ && v->isShown()) v->windowProc(WM_PAINT, 0, 0);
    });
}

// Forgets the windows without sending them messages. nextHandle_ is left alone, so handles stay
// unique across tests.
void WindowManager::resetForTest() {
    std::lock_guard lock(mutex_);
    registry_.clear();
    stack_.clear();
    main_ = foreground_ = focus_ = capture_ = nullptr;
    hostActive_ = true;
    recompose_ = true;
    cascadeDepth_ = 0;
}

}  // namespace plat
