#include "platform/UiThread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace plat {
namespace {

struct WorkQueue {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> items;
    bool woken = false;
};

// Never destroyed: detached workers may still post while the process exits.
WorkQueue& workQueue() {
    static WorkQueue* queue = new WorkQueue;
    return *queue;
}

std::atomic<bool> uiThreadSet{false};
std::atomic<std::thread::id> uiThreadId{};
thread_local int modalDepth = 0;

// What a cross-thread call() waits on. Shared, because the waiter may return and drop its
// reference while the user-interface thread is still signalling.
struct CallState {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::exception_ptr error;
};

void reportEscaped(const char* what) {
    std::fprintf(stderr, "qdpilot: posted work ended by exception%s%s\n", what ? ": " : "",
                 what ? what : "");
}

void runOne(std::function<void()>& fn) {
    // A failing item must not take the loop down with it; the next items still run.
    try {
        fn();
    } catch (const std::exception& e) {
        reportEscaped(e.what());
    } catch (...) {
        reportEscaped(nullptr);
    }
}

}  // namespace

void initUiThread() {
    uiThreadId.store(std::this_thread::get_id());
    uiThreadSet.store(true);
}

bool isUiThread() {
    return uiThreadSet.load() && uiThreadId.load() == std::this_thread::get_id();
}

void leaveUiThreadForTest() {
    uiThreadSet.store(false);
}

ModalWaitScope::ModalWaitScope() {
    ++modalDepth;
}

ModalWaitScope::~ModalWaitScope() {
    --modalDepth;
}

bool inModalWait() {
    return modalDepth > 0;
}

void assertMayBlock([[maybe_unused]] const char* what) {
#ifndef NDEBUG
    if (!isUiThread() || inModalWait()) return;
    std::fprintf(stderr, "qdpilot: %s on the user-interface thread outside a modal wait\n", what);
    std::fflush(stderr);
    std::abort();
#endif
}

namespace {

std::atomic<WakeHook> wakeHook{nullptr};

void callWakeHook() {
    if (WakeHook hook = wakeHook.load()) hook();
}

}  // namespace

void setWakeHook(WakeHook hook) {
    wakeHook.store(hook);
}

void post(std::function<void()> fn) {
    if (!fn) return;
    WorkQueue& q = workQueue();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        q.items.push_back(std::move(fn));
    }
    q.changed.notify_all();
    callWakeHook();
}

void call(const std::function<void()>& fn) {
    if (!fn) return;
    // On the user-interface thread, or before there is one, the caller is the only thread
    // that could run it.
    if (!uiThreadSet.load() || isUiThread()) {
        fn();
        return;
    }
    auto state = std::make_shared<CallState>();
    post([&fn, state] {
        try {
            fn();
        } catch (...) {
            state->error = std::current_exception();
        }
        std::lock_guard<std::mutex> lock(state->mutex);
        state->finished = true;
        state->done.notify_all();
    });
    std::exception_ptr error;
    {
        std::unique_lock<std::mutex> lock(state->mutex);
        state->done.wait(lock, [&] { return state->finished; });
        // Taken, not shared: the exception then ends on this thread, whichever thread lets
        // go of the state last.
        error = std::move(state->error);
    }
    if (error) std::rethrow_exception(error);
}

int runPending() {
    WorkQueue& q = workQueue();
    int count = 0;
    for (;;) {
        std::function<void()> fn;
        {
            std::lock_guard<std::mutex> lock(q.mutex);
            if (q.items.empty()) break;
            fn = std::move(q.items.front());
            q.items.pop_front();
        }
        // Run without the lock: the item may post, call runPending from a nested loop, or
        // be waited for by a thread that posts meanwhile.
        runOne(fn);
        ++count;
    }
    return count;
}

bool waitForWork(int timeoutMs) {
    WorkQueue& q = workQueue();
    std::unique_lock<std::mutex> lock(q.mutex);
    auto ready = [&] { return !q.items.empty() || q.woken; };
    if (timeoutMs < 0)
        q.changed.wait(lock, ready);
    else
        q.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    q.woken = false;
    return !q.items.empty();
}

bool workPending() {
    WorkQueue& q = workQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return !q.items.empty();
}

void wakeUi() {
    WorkQueue& q = workQueue();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        q.woken = true;
    }
    q.changed.notify_all();
    callWakeHook();
}

}  // namespace plat
