#include "ui/AnimationTicker.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/Thread.h"
#include "platform/Time.h"
#include "platform/UiThread.h"
#include "ui/Item.h"
#include "util/CaughtError.h"

namespace {

class RealTickerClock : public TickerClock {
  public:
    void sleep(uint32_t ms) override { plat::sleepMs(ms); }
};

TickerClock* realClock() {
    // Never destroyed: detached workers may still sleep on it while the process exits.
    static TickerClock* clock = new RealTickerClock;
    return clock;
}

std::atomic<TickerClock*> testClock{nullptr};

}  // namespace

// Shared by the ticker, its worker and the passes the worker posts, so that each of them
// may outlive the others. The flags are guarded by `lock`; `items` belongs to the
// user-interface thread.
struct AnimationTicker::State {
    std::mutex lock;
    bool stopped = true;       // no worker should post passes
    bool workerAlive = false;  // a worker has been started and has not yet ended
    bool passPending = false;  // a posted pass has not run yet
    TickerClock* clock = nullptr;
    std::vector<Item*> items;
};

AnimationTicker::AnimationTicker(TickerClock* clock) : state_(std::make_shared<State>()) {
    TickerClock* c = clock ? clock : testClock.load();
    state_->clock = c ? c : realClock();
}

AnimationTicker::~AnimationTicker() {
    stop();
}

void AnimationTicker::add(Item* item) {
    state_->items.push_back(item);
}

void AnimationTicker::remove(Item* item) {
    std::erase(state_->items, item);
}

void AnimationTicker::start() {
    State& s = *state_;
    if (s.items.empty() || !plat::animationEnabled()) return;
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.stopped) return;
    s.stopped = false;
    // A worker that has not yet noticed the last stop simply carries on.
    if (s.workerAlive) return;
    s.workerAlive = true;
    if (!plat::startThread([state = state_] { runWorker(state); })) {
        s.workerAlive = false;
        s.stopped = true;
    }
}

void AnimationTicker::stop() {
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->stopped = true;
}

void AnimationTicker::clear() {
    stop();
    state_->items.clear();
}

bool AnimationTicker::isRunning() const {
    std::lock_guard<std::mutex> guard(state_->lock);
    return !state_->stopped;
}

std::size_t AnimationTicker::itemCount() const {
    return state_->items.size();
}

void AnimationTicker::setDefaultClockForTest(TickerClock* clock) {
    testClock.store(clock);
}

void AnimationTicker::runWorker(std::shared_ptr<State> state) {
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(state->lock);
            if (state->stopped) {
                state->workerAlive = false;
                return;
            }
            if (!state->passPending) {
                state->passPending = true;
                plat::post([state] { runPass(state); });
            }
        }
        state->clock->sleep(kPeriodMs);
    }
}

void AnimationTicker::runPass(const std::shared_ptr<State>& state) {
    auto stopped = [&state] {
        std::lock_guard<std::mutex> guard(state->lock);
        return state->stopped;
    };
    {
        std::lock_guard<std::mutex> guard(state->lock);
        state->passPending = false;
        if (state->stopped) return;
    }
    // Ticks may add or remove items (also themselves); the index walk tolerates both.
    std::vector<Item*>& items = state->items;
    for (size_t i = 0; i < items.size(); ++i) {
        if (Item* item = items[i]) {
            try {
                item->tick();
            } catch (...) {
                // A failing tick ends this pass; the next one comes as usual.
                logCaughtError("an item's tick failed");
                break;
            }
        }
        if (stopped()) return;
    }
    if (items.empty()) {
        std::lock_guard<std::mutex> guard(state->lock);
        state->stopped = true;
    }
}
