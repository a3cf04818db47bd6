/*
 * Runs the user-interface thread: each pass() updates message boxes, paints, waits for input,
 * dispatches it, then runs timers and posted work. modalWait() repeats the same pass without
 * posted work, nested inside a handler, so both levels share the input queue, the timers and the
 * stylus state. Other threads reach the loop through the atomic quit and close flags, followed by
 * wakeUi() to end its sleep. Input goes from dispatch() through the key or stylus branch to
 * deliverInput().
 */
#include "platform/MessageLoop.h"

#include <algorithm>
#include <thread>

#include "platform/MessageBox.h"
#include "platform/MessageBoxes.h"
#include "platform/ScreenSurface.h"
#include "platform/UiThread.h"
#include "platform/Window.h"
#include "platform/WindowManager.h"

namespace plat {

int runMessageLoop() {
    return MessageLoop::instance().run();
}

void postQuitMessage(int exitCode) {
    MessageLoop::instance().quit(exitCode);
}

void idleWait(int ms, bool wakeOnWork) {
    if (ms <= 0) return;
    if (wakeOnWork) {
        waitForWork(ms);
        return;
    }
    // Queued work makes waitForWork return at once; sleep in short steps instead, so that a
    // modal wait still notices a box asked for by another thread soon.
    const int step = std::min(ms, 10);
    const auto start = std::chrono::steady_clock::now();
    // A true result in under a millisecond means work was already queued; without the sleep, the
    // caller's loop would spin.
    if (waitForWork(step) &&
        std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1))
        std::this_thread::sleep_for(std::chrono::milliseconds(step));
}

// The target must not be null, as the chain would then be empty. Handles are recorded instead of
// pointers because a preTranslateMessage() may destroy windows; each one is looked up again just
// before use. The first window to return true consumes the message.
void deliverInput(Window* target, unsigned msg, WPARAM wParam, LPARAM lParam) {
    auto& wm = WindowManager::instance();
    std::vector<uint64_t> chain;
    for (Window* w = target; w; w = w->parent()) chain.push_back(w->handle());
    const Msg m{target, msg, wParam, lParam};
    for (uint64_t h : chain) {
        Window* w = wm.fromHandle(h);
        if (w && w->preTranslateMessage(m)) return;
    }
    if (Window* t = wm.fromHandle(chain.front())) t->windowProc(msg, wParam, lParam);
}

MessageLoop& MessageLoop::instance() {
    static MessageLoop loop;
    return loop;
}

int MessageLoop::run() {
    backend();  // a backend that cannot start says so before the program's first paint
    WindowManager::instance().requestRecompose();
    // Idle, the loop sleeps until input, posted work or its next timer (the tickers'); the
    // longest sleep only bounds what a forgotten wake-up could delay.
    constexpr int kIdleWaitMs = 60000;
    while (!quitting_) pass(kIdleWaitMs, true);
    closeAllMessageBoxes();
    // No further pass will run, so the windows of the boxes just closed are taken down here.
    MessageBoxes::instance().update();
    return exitCode_;
}

void MessageLoop::quit(int exitCode) {
    // Stored before the flag, so that a loop which sees quitting_ also sees this exit code.
    exitCode_ = exitCode;
    quitting_ = true;
    wakeUi();
}

void MessageLoop::requestClose() {
    closeRequested_ = true;
    wakeUi();
}

void MessageLoop::pass(int waitMs, bool runWork, const std::function<bool()>& done) {
    auto& boxes = MessageBoxes::instance();
    boxes.update();
    // Painting comes before the wait, so the screen is up to date while the thread sleeps.
    paintAndPresent();
    // Waits only when nothing is pending; leftover input from a nested wait or a requested close
    // makes this a zero-length poll. Passing runWork keeps posted work from waking a pass that
    // would not run it.
    fetchInput(input_.empty() && !closeRequested_ ? waitBudget(waitMs) : 0, runWork);
    // Several requests before this point merge into one close event, queued behind the input
    // already fetched.
    if (closeRequested_.exchange(false)) input_.push_back(InputEvent{InputEvent::Kind::Close});
    while (!input_.empty() && !quitting_ && !(done && done())) {
        // Copied and removed before dispatching, because a handler may start a modal wait that
        // takes events from this same queue.
        InputEvent event = input_.front();
        input_.pop_front();
        dispatch(event);
        boxes.update();  // an answered box stops taking input at once
    }
    runTimers();
    if (runWork && !quitting_) runPending();
    // Boxes requested by a timer or posted work get their windows before the final paint.
    boxes.update();
    paintAndPresent();
}

bool MessageLoop::modalWait(const std::function<bool()>& done, int timeoutMs) {
    ModalWaitScope modal;
    const auto due = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // done() is tested before quitting and the timeout, so a condition already met succeeds even
    // with a timeout of 0.
    while (!done()) {
        if (quitting_) return false;
        // Caps each wait so that done() is tested again even when nothing wakes the loop. A
        // timeout of 120 ms with no input waits roughly 50, 50 and 20.
        int left = 50;
        if (timeoutMs >= 0) {
            // Rounds up, so 0.4 ms left counts as 1 and the wait does not end early.
            auto ms = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now()).count();
            if (ms <= 0) return false;
            left = int(std::min<long long>(ms, left));
        }
        pass(left, false, done);
    }
    return true;
}

void MessageLoop::fetchInput(int waitMs, bool wakeOnWork) {
    backend().poll(waitMs, wakeOnWork, input_);
}

void MessageLoop::paintAndPresent() {
    WindowManager::instance().paintPending();
    auto& surface = ScreenSurface::instance();
    if (surface.takeChanged()) backend().present(surface.bitmap());
}

void MessageLoop::runAfter(int delayMs, std::function<void()> fn) {
    timers_.push_back(Timer{Clock::now() + std::chrono::milliseconds(delayMs), std::move(fn)});
}

void MessageLoop::runTimers() {
    const auto now = Clock::now();
    // Due timers are moved out before any runs. A callback may call runAfter(), which would
    // invalidate the iterators, or start a modal wait, which must not fire the same timer again. A
    // timer added by a callback waits for a later runTimers(), even with no delay.
    std::deque<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& t : due) t.fn();
}

int MessageLoop::waitBudget(int waitMs) const {
    const auto now = Clock::now();
    int budget = waitMs;
    for (const Timer& t : timers_) {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.due - now).count();
        // Overdue timers count as 0. With waitMs 60000 and timers due in 1500 and 200 ms, the
        // budget is 200.
        budget = std::min(budget, int(std::max<long long>(ms, 0)));
    }
    return budget;
}

void MessageLoop::dispatch(const InputEvent& e) {
    auto& wm = WindowManager::instance();
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::KeyDown:
        case K::KeyUp:
        case K::Char:
            dispatchKey(e);
            break;
        case K::StylusDown:
        case K::StylusUp:
        case K::StylusMove:
            dispatchStylus(e);
            break;
        case K::Activate: {
            wm.setHostActive(true, false);
            Window* main = wm.mainWindow();
            // Coming back to a minimised program restores it, as the task switcher does.
            if (main && main->isMinimized()) main->show(SW_RESTORE);
            break;
        }
        case K::Deactivate:
            wm.setHostActive(false, false);
            break;
        case K::Close:
            // The main window decides what WM_CLOSE does; the loop quits directly only when there
            // is no such window.
            if (Window* main = wm.mainWindow())
                main->sendMessage(WM_CLOSE);
            else
                quit(0);
            break;
        case K::Quit:
            quit(0);
            break;
    }
}

void MessageLoop::dispatchKey(const InputEvent& e) {
    Window* target = WindowManager::instance().keyTarget();
    if (!target) return;
    const unsigned msg = e.kind == InputEvent::Kind::KeyDown ? WM_KEYDOWN
                         : e.kind == InputEvent::Kind::KeyUp ? WM_KEYUP
                                                             : WM_CHAR;
    // The repeat count fills the low 16 bits and the flags the high ones: repeat 1 with KF_UP
    // gives 0x80000001.
    deliverInput(target, msg, e.code, makeKeyLParam(e.repeat, e.flags));
}

void MessageLoop::dispatchStylus(const InputEvent& e) {
    auto& wm = WindowManager::instance();
    const Point p{e.x, e.y};
    // Coordinates may be negative when a captured stylus leaves the window. Packing keeps 16 bits,
    // so -3 becomes 0xFFFD and GET_X_LPARAM reads it back as -3.
    auto client = [&](Window* w) {
        Point c = w->screenToClient(p);
        return MAKELPARAM(c.x, c.y);
    };
    if (e.kind == InputEvent::Kind::StylusDown) {
        if (!wm.hostActive()) wm.setHostActive(true, true);
        Window* target = wm.stylusTarget(p);
        if (!target) {
            Window* main = wm.mainWindow();
            if (main && main->isMinimized()) main->show(SW_RESTORE);
            return;
        }
        stylusDown_ = true;
        // Set before delivery, so that a message box opened by the handler can clear the capture
        // and keep it cleared.
        wm.setCapture(target);
        deliverInput(target, WM_LBUTTONDOWN, MK_LBUTTON, client(target));
        return;
    }
    // Moves and releases count only after a press that found a window.
    if (!stylusDown_) return;
    if (e.kind == InputEvent::Kind::StylusMove) {
        if (Window* target = wm.capture())
            deliverInput(target, WM_MOUSEMOVE, MK_LBUTTON, client(target));
        return;
    }
    stylusDown_ = false;
    // If the capture was cleared during the press, as a new message box does, the release goes to
    // the window now under the stylus.
    Window* target = wm.capture() ? wm.capture() : wm.stylusTarget(p);
    // The press is fully ended before delivery, since the handler may run a modal wait that
    // dispatches new stylus input.
    wm.setCapture(nullptr);
    if (target) deliverInput(target, WM_LBUTTONUP, 0, client(target));
}

void MessageLoop::resetForTest() {
    input_.clear();
    timers_.clear();
    quitting_ = false;
    closeRequested_ = false;
    exitCode_ = 0;
    stylusDown_ = false;
}

}  // namespace plat
