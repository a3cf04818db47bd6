/*
 * Runs the top-level window from creation to process end. Creating it makes the child view and
 * with it the engine; afterwards keys pass through the KeyForwarder and left-button presses go
 * straight to the current Displayable. Minimising or F4 puts up the bubble and leaves full screen,
 * and restoreFullScreen remembers to bring it back. The close button, the OK command and the
 * private message's exit code lead to the engine's saveAndExit, or directly to quit when there is
 * no engine.
 */
#include "shell/CMainFrame.h"

#include <optional>

#include "engine/EngineGlobals.h"
#include "engine/PageBrowser.h"
#include "net/NetGlobals.h"
#include "platform/MessageBox.h"
#include "shell/ShowMessageBox.h"
#include "ui/Displayable.h"
#include "ui/UiMetrics.h"

CMainFrame::CMainFrame(TransportServices& services) : childView(services, [this] { quit(); }) {}

CMainFrame::~CMainFrame() {
    installErrorReporting(nullptr);
}

bool CMainFrame::createFrame() {
    return create(u"QDPilotFrame", u"QD Pilot", plat::Rect{}, nullptr, 0, false);
}

int CMainFrame::onCreate() {
    hideInputPanel();
    // Comes before the view is created, because that starts the engine, whose first errors may
    // already need reporting.
    installErrorReporting(this);
    if (!childView.create(u"QDPilotView", u"", plat::Rect{}, this, CChildView::kControlId))
        return -1;
    setView(&childView);
    return 0;
}

void CMainFrame::hideInputPanel() {
    if (plat::Window* button = plat::findWindow(u"MS_SIPBUTTON", std::nullopt))
        button->show(plat::SW_HIDE);
    // The record is read first so that its other fields are written back unchanged.
    plat::SipInfo info = plat::sipGetInfo();
    info.flags = plat::SIPF_OFF;
    plat::sipSetInfo(info);
}

void CMainFrame::setFullScreen(bool on) {
    plat::Window* bar = plat::findWindow(u"HHTaskBar", std::nullopt);
    if (!bar) return;
    const int h = bar->rect().height();
    uiMetrics().titleBarHeight = h;
    plat::Rect r = rect();
    // The flag keeps the shift from being applied twice. With a bar of 26 pixels and the frame's
    // top at 26, switching on moves the top to 0 and switching off moves it back to 26; the bottom
    // edge stays where it is.
    if (on && !fullScreen) {
        plat::showTaskBar(false);
        r.top -= h;
        move(r);
        fullScreen = true;
    } else if (!on && fullScreen) {
        plat::showTaskBar(true);
        r.top += h;
        move(r);
        fullScreen = false;
    }
}

void CMainFrame::showNotification() {
    if (isNotificationShown()) return;
    // The content is filled in once and reused, so later calls only add the same notification
    // again.
    if (!notificationFilled) {
        notification.id = kNotificationId;
        notification.title = u"激活";
        notification.html =
            u"<html><body><form method=\"POST\" action=><p>是否激活程序</p></body></html>";
        notification.durationSeconds = 5;
        notification.sink = this;
        notification.softKeys = {{u"激活", kCommandActivate}, {u"取消", kCommandCancel}};
        notificationFilled = true;
    }
    plat::notificationAdd(notification);
    setFullScreen(false);
    // Full screen comes back with the bubble's "激活" or the next activation.
    restoreFullScreen = true;
    bubbleShown = true;
}

void CMainFrame::removeNotification() {
    if (!bubbleShown) return;
    plat::notificationRemove(kNotificationId);
    bubbleShown = false;
}

void CMainFrame::quit() {
    removeNotification();
    // Called directly, since setFullScreen(false) does nothing when the flag is already off and
    // would otherwise also move the frame.
    plat::showTaskBar(true);
    fullScreen = false;
    childView.shutdown();
    endProcess(0);
}

// saveAndExit ends in quit as well, through the handler that the constructor gave to the view.
void CMainFrame::exitProgram() {
    if (PageBrowser* browser = childView.getBrowser())
        browser->saveAndExit();
    else
        quit();
}

bool CMainFrame::confirmExit() {
    return showMessageBox(this, u"确认退出", u"", plat::MB_YESNO | plat::MB_ICONQUESTION) ==
           plat::IDYES;
}

// A click activation only marks the program active and returns, leaving the bubble, full screen
// and the input panel alone. Other activations take the bubble away and return to full screen if
// showNotification left it.
void CMainFrame::onActivate(unsigned state, bool minimized) {
    plat::FrameWindow::onActivate(state, minimized);
    if (state == plat::WA_CLICKACTIVE) {
        // The receive thread delivers answers only while the program is active.
        appActive = true;
        return;
    }
    if (state == plat::WA_INACTIVE) {
        appActive = false;
    } else {
        appActive = true;
        removeNotification();
        if (restoreFullScreen) {
            setFullScreen(true);
            restoreFullScreen = false;
        }
    }
    hideInputPanel();
}

void CMainFrame::onSize(unsigned type, int cx, int cy) {
    plat::FrameWindow::onSize(type, cx, cy);
    if (type == plat::SIZE_MINIMIZED) showNotification();
}

// Minimising from here reaches onSize with SIZE_MINIMIZED, which puts up the bubble.
bool CMainFrame::onSysCommand(unsigned command) {
    if (command == plat::SC_MINIMIZE) {
        show(plat::SW_SHOWMINIMIZED);
        return true;
    }
    if (command == plat::SC_MAXIMIZE) {
        setForeground();
        show(plat::SW_SHOWMAXIMIZED);
        return true;
    }
    return false;
}

void CMainFrame::onKeyDown(unsigned vk, unsigned repeatCount, unsigned) {
    reportingErrors([&] { keys.keyDown(childView.current(), vk, repeatCount); });
}

void CMainFrame::onKeyUp(unsigned vk, unsigned repeatCount, unsigned) {
    reportingErrors([&] { keys.keyUp(childView.current(), vk, repeatCount); });
    // F4 (115) is not a forwarded key, so the page gets no release for it, though KeyForwarder
    // still counts the key-up.
    if (vk == plat::VK_F4) showNotification();
}

void CMainFrame::onChar(char16_t ch, unsigned repeatCount, unsigned) {
    reportingErrors([&] { keys.character(childView.current(), ch, repeatCount); });
}

bool CMainFrame::preTranslateMessage(const plat::Msg& msg) {
    if (msg.message != plat::WM_LBUTTONDOWN) return plat::FrameWindow::preTranslateMessage(msg);
    const int x = plat::GET_X_LPARAM(msg.lParam), y = plat::GET_Y_LPARAM(msg.lParam);
    PageBrowser* browser = childView.getBrowser();
    // Cleared before the press is delivered, so its handlers do not see the result of the previous
    // tap. The gesture is known only after recognizeGesture returns, by which time the page has
    // already had its pointerPressed.
    if (browser) browser->tapAndHold = false;
    reportingErrors([&] {
        if (Displayable* d = childView.current()) d->pointerPressed(stylusX(x), stylusY(y));
    });
    int gesture = plat::recognizeGesture(this, plat::Point{x, y},
                                         plat::SHRG_RETURNCMD | plat::SHRG_NOANIMATION);
    if (gesture == plat::GN_CONTEXTMENU && browser) browser->tapAndHold = true;
    // Reports the message as handled; passing it on as well could give the page a second
    // pointerPressed through the view's onStylusDown.
    return true;
}

bool CMainFrame::onCommand(unsigned id, unsigned code) {
    if (id == kCommandActivate) {
        setFullScreen(true);
        setForeground();
        show(plat::SW_SHOWMAXIMIZED);
        return true;
    }
    if (id == kCommandCancel) return true;
    return routeCommand(id) || plat::FrameWindow::onCommand(id, code);
}

bool CMainFrame::routeCommand(unsigned id) {
    if (id == plat::IDOK && exitGate) {
        // The gate closes before the question opens. A second IDOK arriving while the box is up
        // therefore asks nothing: it falls through, opens the gate again and goes on to the base
        // class.
        exitGate = false;
        if (confirmExit()) {
            if (PageBrowser* browser = childView.getBrowser())
                browser->saveAndExit();
            else
                quit();
        }
        return true;
    }
    exitGate = true;
    return false;
}

void CMainFrame::onClose() {
    exitProgram();
}

// The low word of wParam selects the action; for full screen the low word of lParam is the on/off
// value. An unknown code does nothing but still answers 1, like the handled ones.
plat::LRESULT CMainFrame::onUserMessage(unsigned msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (msg != kAppMessage) return plat::FrameWindow::onUserMessage(msg, wParam, lParam);
    switch (plat::LOWORD(wParam)) {
        case kCodeFullScreen:
            setFullScreen(plat::LOWORD(uintptr_t(lParam)) != 0);
            break;
        case kCodeAskExit:
            if (confirmExit()) exitProgram();
            break;
        case kCodeMinimise:
            show(plat::SW_SHOWMINIMIZED);
            break;
        default:
            break;
    }
    return 1;
}
