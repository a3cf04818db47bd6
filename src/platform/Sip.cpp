// The soft input panel stand-in: its state, the panel drawn where it would be, and the
// panel's button window "MS_SIPBUTTON". Typing happens on the desktop keyboard.
#include <algorithm>

#include "platform/ScreenSurface.h"
#include "platform/ShellInternal.h"
#include "platform/ShellServices.h"
#include "platform/Window.h"
#include "platform/WindowDc.h"
#include "platform/WindowManager.h"

namespace plat {

namespace {

constexpr COLORREF kPanel = RGB(214, 214, 214);
constexpr COLORREF kEdge = RGB(96, 96, 96);
constexpr COLORREF kText = RGB(0, 0, 0);

// Above the phone's 26-pixel menu bar, 80 pixels high (at 240 pixels wide).
Rect defaultPanelRect() {
    // At scale 1 on a 240 by 320 screen, menu is 26 and height is 80, so the panel runs from y 214
    // to 294 across the full width.
    auto& s = ScreenSurface::instance();
    const int menu = 26 * screenScale(), height = 80 * screenScale();
    return Rect{0, s.height() - menu - height, s.width(), s.height() - menu};
}

// Shared by the panel and its button. It draws in screen coordinates, which is why the client
// rectangle is converted first. The previous pen and brush are put back after the frame; the font,
// background mode and text colour stay set on the dc.
void paintFramed(WindowDc& wdc, WStringView label) {
    Dc& dc = wdc.dc();
    const Rect r = wdc.toScreen(wdc.clientRect());
    dc.fillRect(r, kPanel);
    Pen oldPen = dc.selectPen(Pen{PenStyle::Solid, 1, kEdge});
    Brush oldBrush = dc.selectBrush(Brush{true, 0});
    dc.rectangle(r.left, r.top, r.right, r.bottom);
    dc.selectPen(oldPen);
    dc.selectBrush(oldBrush);
    dc.selectFont(defaultFont());
    dc.setBkMode(TRANSPARENT);
    dc.setTextColor(kText);
    Rect text = r;
    dc.drawText(label, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

class SipPanelWindow : public Window {
  public:
    SipPanelWindow() { setLayer(WindowLayer::System); }
    WString inputMethod = u"键盘";

  protected:
    void onPaint(WindowDc& dc) override { paintFramed(dc, inputMethod); }
};

class SipButtonWindow : public Window {
  public:
    SipButtonWindow() { setLayer(WindowLayer::System); }

  protected:
    void onPaint(WindowDc& dc) override { paintFramed(dc, u"输入"); }
    void onStylusUp(int x, int y) override {
        // The panel toggles only when the stylus lifts inside the button, so sliding off before
        // lifting cancels the tap.
        if (clientRect().contains(x, y)) sipShowIm(!(sipGetInfo().flags & SIPF_ON));
    }
};

// The shell's windows live as long as the process: their holders are never destroyed, so
// no destructor runs at exit; destroySipWindows ends them when asked.
std::unique_ptr<SipPanelWindow>& panel = *new std::unique_ptr<SipPanelWindow>;
std::unique_ptr<SipButtonWindow>& button = *new std::unique_ptr<SipButtonWindow>;

// Every show or hide request ends here. Making the shell windows first keeps panel non-null, even
// after destroySipWindows has run.
void showPanel(bool on) {
    ensureShellWindows();
    panel->show(on ? SW_SHOW : SW_HIDE);
}

}  // namespace

void createSipWindows() {
    // The panel is created after the button, so a non-null panel stands for both, and repeated
    // calls from ensureShellWindows do nothing.
    if (panel) return;
    auto& s = ScreenSurface::instance();
    const int w = 32 * screenScale(), h = 26 * screenScale();
    button = std::make_unique<SipButtonWindow>();
    // Centred on the bottom edge: at scale 1 and 240 pixels wide it spans x 104 to 136, in the
    // strip that the default panel leaves free.
    button->create(u"MS_SIPBUTTON", u"SipButton",
                   Rect{(s.width() - w) / 2, s.height() - h, (s.width() + w) / 2, s.height()},
                   nullptr, 0, false);
    panel = std::make_unique<SipPanelWindow>();
    panel->create(u"SipWndClass", u"SIP", defaultPanelRect(), nullptr, 0, false);
}

void destroySipWindows() {
    panel.reset();
    button.reset();
}

SipInfo sipGetInfo() {
    ensureShellWindows();
    SipInfo info;
    // The panel's own visibility is the on/off state; no separate flag has to be kept in step with
    // it.
    const bool on = panel->isVisible();
    info.flags = SIPF_DOCKED | (on ? SIPF_ON : 0);
    info.inputRect = panel->rect();
    info.visibleDesktop = WindowManager::instance().workArea();
    // The minimum matters when the work area already ends above the panel: the panel may shorten
    // the free area but not extend it.
    if (on) info.visibleDesktop.bottom = std::min(info.visibleDesktop.bottom, panel->rect().top);
    return info;
}

bool sipSetInfo(const SipInfo& info) {
    // Only the SIPF_ON bit is used; the rectangles in info are ignored.
    showPanel(info.flags & SIPF_ON);
    return true;
}

bool sipShowIm(bool on) {
    showPanel(on);
    return true;
}

bool sipSetDefaultRect(const Rect& rect) {
    if (rect.isEmpty()) return false;
    ensureShellWindows();
    panel->move(rect.intersect(ScreenSurface::instance().rect()));
    return true;
}

WString sipCurrentIm() {
    ensureShellWindows();
    return panel->inputMethod;
}

bool sipSetCurrentIm(WStringView name) {
    ensureShellWindows();
    if (name.empty()) return false;
    panel->inputMethod = WString(name);
    // The name is the label that onPaint draws, so a change needs a repaint.
    panel->invalidate();
    return true;
}

bool sipPreference(Window*, int state) {
    // An unknown state is refused before any window is made or changed.
    if (state != SIP_UP && state != SIP_DOWN) return false;
    showPanel(state == SIP_UP);
    return true;
}

}  // namespace plat
