// The user-interface thread's work queue. The thread that calls initUiThread() owns all
// engine and toolkit state; other threads hand work to it with post() or call().
#pragma once

#include <functional>

namespace plat {

// Makes the calling thread the user-interface thread (once, at start-up; tests may call it
// again to re-home the queue on their own thread).
void initUiThread();
bool isUiThread();

// Queues fn to run on the user-interface thread and returns at once.
void post(std::function<void()> fn);
// Runs fn on the user-interface thread and waits for it; runs it directly when called on
// that thread, or before initUiThread(). An exception thrown by fn comes back to the caller.
// Never call while holding a lock the user-interface thread may take.
void call(const std::function<void()>& fn);

// For the message loop: runs every queued item (and items queued meanwhile) and returns the
// number run. Called only on the user-interface thread; nested loops may call it too. An
// exception escaping a posted item is reported on stderr and the next items still run.
int runPending();
// Waits until work is queued, wakeUi() is called or the timeout passes (ms; -1 = forever).
// Returns true when work is queued.
bool waitForWork(int timeoutMs);
// Wakes a waitForWork (the backends call it when input arrives).
void wakeUi();
// Whether posted work waits to be run (any thread; a backend that waits elsewhere looks
// before it waits).
bool workPending();
// Also called, from any thread, whenever work is posted or wakeUi is called: a backend
// whose loop waits elsewhere (SDL's event queue) wakes it there. Null removes it.
using WakeHook = void (*)();
void setWakeHook(WakeHook hook);

// Marks a modal wait of the user-interface thread (a nested loop that paints and takes
// input) for as long as it lives; made on that thread.
class ModalWaitScope {
  public:
    ModalWaitScope();
    ~ModalWaitScope();
    ModalWaitScope(const ModalWaitScope&) = delete;
    ModalWaitScope& operator=(const ModalWaitScope&) = delete;
};
bool inModalWait();

// Debug builds: a call that may wait for the network or for another thread (`what` names
// it), made on the user-interface thread outside a modal wait, ends the program with a
// report on stderr, since painting and input would stop meanwhile.
void assertMayBlock(const char* what);

// For tests: the calling thread is no longer the user-interface thread.
void leaveUiThreadForTest();

}  // namespace plat
