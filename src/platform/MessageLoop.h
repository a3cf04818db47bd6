// The user-interface thread's message loop: takes the backend's input and dispatches it to
// the windows, runs the work posted with plat::post/call, paints invalid windows and shows
// the screen surface.
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>

#include "platform/Backend.h"
#include "platform/Messages.h"

namespace plat {

class Window;

// Runs until postQuitMessage (or the main window's destruction) and returns the exit code.
int runMessageLoop();
// Any thread.
void postQuitMessage(int exitCode);

class MessageLoop {
  public:
    static MessageLoop& instance();

    int run();
    void quit(int exitCode);  // any thread
    // Any thread: the next pass (of the loop or of a modal wait) handles a close of the
    // main window, as the host window's close button gives it.
    void requestClose();
    bool quitting() const { return quitting_; }

    // One turn of the loop: take input (waiting up to waitMs when none is queued), dispatch
    // it, run timers, run posted work when runWork, paint and show the screen. Modal waits
    // (message boxes, tap-and-hold) pass runWork false, so posted work waits for them.
    // `done` ends the dispatching early (a modal wait whose box was answered leaves the
    // rest of the input to the loop outside it).
    void pass(int waitMs, bool runWork, const std::function<bool()>& done = {});
    // A modal wait on the user-interface thread: modal passes (painting, input, timers; no
    // posted work) until done() answers true, timeoutMs passes (-1: no limit) or the program
    // quits. True when done.
    bool modalWait(const std::function<bool()>& done, int timeoutMs);

    // Input taken from the backend and not dispatched yet; modal waits look at it.
    std::deque<InputEvent>& input() { return input_; }
    void fetchInput(int waitMs, bool wakeOnWork);
    void dispatch(const InputEvent& event);
    void paintAndPresent();

    // Runs fn after delayMs (the layer's own timers; call on the user-interface thread).
    void runAfter(int delayMs, std::function<void()> fn);

    // The stylus as the dispatched input left it.
    bool stylusDown() const { return stylusDown_; }

    void resetForTest();

  private:
    using Clock = std::chrono::steady_clock;
    struct Timer {
        Clock::time_point due;
        std::function<void()> fn;
    };
    MessageLoop() = default;
    void runTimers();
    int waitBudget(int waitMs) const;
    void dispatchKey(const InputEvent& event);
    void dispatchStylus(const InputEvent& event);

    std::deque<InputEvent> input_;
    std::deque<Timer> timers_;
    std::atomic<bool> quitting_{false};
    std::atomic<bool> closeRequested_{false};
    std::atomic<int> exitCode_{0};
    bool stylusDown_ = false;
};

// Waits up to ms for host input to be worth looking at: with wakeOnWork until work is
// posted or wakeUi is called; without, only until wakeUi (posted work is not run then).
void idleWait(int ms, bool wakeOnWork);

// Delivers an input message to a window: offered to preTranslateMessage of the window and
// its ancestors, then to its windowProc.
void deliverInput(Window* target, unsigned msg, WPARAM wParam, LPARAM lParam);

}  // namespace plat
