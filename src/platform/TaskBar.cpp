// The task bar stand-in: a system window along the top of the screen with the active
// window's title and, when asked for, an "ok" button.
#include <algorithm>

#include "platform/MessageBox.h"
#include "platform/ScreenSurface.h"
#include "platform/ShellInternal.h"
#include "platform/ShellServices.h"
#include "platform/Window.h"
#include "platform/WindowDc.h"
#include "platform/WindowManager.h"

namespace plat {

namespace {

constexpr COLORREF kBar = RGB(0, 36, 96);
constexpr COLORREF kBarText = RGB(255, 255, 255);

// Keeps no title of its own: onPaint asks the foreground window each time, so after a title change
// invalidate() is enough.
class TaskBarWindow : public Window {
  public:
    TaskBarWindow() { setLayer(WindowLayer::System); }
    // Switching off counts only for the recorded owner. If A and then B switch the button on, a
    // later "off" from A leaves B's button in place.
    void setDoneButton(uint64_t owner, bool on) {
        if (on)
            doneOwner_ = owner;
        else if (doneOwner_ == owner)
            doneOwner_ = 0;
        invalidate();
    }

  protected:
    void onPaint(WindowDc& wdc) override {
        Dc& dc = wdc.dc();
        Rect r = wdc.toScreen(clientRect());
        dc.fillRect(r, kBar);
        dc.setBkMode(TRANSPARENT);
        dc.setTextColor(kBarText);
        dc.selectFont(defaultFont());
        Rect text = r;
        text.left += 4 * screenScale();
        // doneRect() is in client coordinates and the text rectangle in screen coordinates, hence
        // r.left. The title ends where the button starts.
        if (doneShown()) text.right = r.left + doneRect().left;
        if (Window* fg = foregroundWindow())
            dc.drawText(fg->title(), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (doneShown()) {
            Rect ok = wdc.toScreen(doneRect());
            dc.drawText(u"ok", ok, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    void onStylusUp(int x, int y) override {
        if (!doneShown() || !doneRect().contains(x, y)) return;
        if (Window* fg = foregroundWindow()) fg->postMessage(WM_COMMAND, IDOK, 0);
    }

  private:
    // The button shows only while its owner is in the foreground. The owner is kept as a handle,
    // with 0 for none, so no pointer to a destroyed window is ever followed.
    bool doneShown() const {
        Window* fg = foregroundWindow();
        return fg && doneOwner_ && fg->handle() == doneOwner_;
    }
    // One and a half times as wide as high, at the right end: a client area 240 by 26 gives 39
    // pixels, from x 201 to 240.
    Rect doneRect() const {
        Rect c = clientRect();
        return Rect{c.right - c.height() * 3 / 2, 0, c.right, c.bottom};
    }
    uint64_t doneOwner_ = 0;
};

// The shell's windows live as long as the process: the holder is never destroyed, so no
// destructor runs at exit; destroyTaskBar ends the window when asked.
std::unique_ptr<TaskBarWindow>& taskBar() {
    static auto* bar = new std::unique_ptr<TaskBarWindow>;
    return *bar;
}

}  // namespace

void createTaskBar() {
    auto& bar = taskBar();
    if (bar) return;
    bar = std::make_unique<TaskBarWindow>();
    auto& s = ScreenSurface::instance();
    bar->create(u"HHTaskBar", u"TaskBar", Rect{0, 0, s.width(), 26 * screenScale()});
}

void destroyTaskBar() {
    taskBar().reset();
}

std::string describeTaskBar() {
    if (!taskBarVisible()) return {};
    Window* fg = foregroundWindow();
    return "TaskBar [" + toUtf8(fg ? fg->title() : WString()) + "]\n";
}

void taskBarTitleChanged() {
    // createTaskBar fills the holder before it calls create(), so a bar that exists need not be
    // created yet.
    if (TaskBarWindow* bar = taskBar().get(); bar && bar->isCreated() && bar->isVisible())
        bar->invalidate();
}

int taskBarHeight() {
    auto& bar = taskBar();
    // Without a created bar this is the height createTaskBar would give it; keep the two in step.
    // A hidden bar still reports its height.
    return bar && bar->isCreated() ? bar->rect().height() : 26 * screenScale();
}

bool taskBarVisible() {
    auto& bar = taskBar();
    return bar && bar->isCreated() && bar->isVisible();
}

void showTaskBar(bool show) {
    // Must come first, as the holder is used below without a null check.
    ensureShellWindows();
    taskBar()->show(show ? SW_SHOW : SW_HIDE);
}

void showDoneButton(Window* window, bool show) {
    ensureShellWindows();
    if (window) taskBar()->setDoneButton(window->handle(), show);
}

}  // namespace plat
