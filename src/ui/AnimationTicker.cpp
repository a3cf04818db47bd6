#include "ui/AnimationTicker.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/MessageLoop.h"
#include "platform/Time.h"
#include "ui/Item.h"
#include "util/CaughtError.h"

namespace {

class LoopTickerClock : public TickerClock {
  public:
    void runAfter(uint32_t ms, std::function<void()> fn) override {
        plat::MessageLoop::instance().runAfter(int(ms), std::move(fn));
    }
};

TickerClock* loopClock() {
    // Never destroyed: a timer may still be pending while the process exits.
    static TickerClock* clock = new LoopTickerClock;
    return clock;
}

std::atomic<TickerClock*> testClock{nullptr};

}  // namespace

// Shared by the ticker and the passes it scheduled, so that a pass may outlive it.
struct AnimationTicker::State {
    bool stopped = true;   // no pass should tick
    bool pending = false;  // a pass is scheduled and has not run yet
    TickerClock* clock = nullptr;
    std::vector<Item*> items;
};

AnimationTicker::AnimationTicker(TickerClock* clock) : state_(std::make_shared<State>()) {
    TickerClock* c = clock ? clock : testClock.load();
    state_->clock = c ? c : loopClock();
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
    if (s.items.empty() || !plat::animationEnabled() || !s.stopped) return;
    s.stopped = false;
    // A pass still scheduled (the ticker was stopped and started again) carries on.
    if (!s.pending) schedule(state_, 0);
}

void AnimationTicker::stop() {
    state_->stopped = true;
}

void AnimationTicker::clear() {
    stop();
    state_->items.clear();
}

bool AnimationTicker::isRunning() const {
    return !state_->stopped;
}

std::size_t AnimationTicker::itemCount() const {
    return state_->items.size();
}

void AnimationTicker::setDefaultClockForTest(TickerClock* clock) {
    testClock.store(clock);
}

void AnimationTicker::schedule(const std::shared_ptr<State>& state, uint32_t ms) {
    state->pending = true;
    state->clock->runAfter(ms, [state] { runPass(state); });
}

void AnimationTicker::runPass(const std::shared_ptr<State>& state) {
    state->pending = false;
    if (state->stopped) return;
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
        if (state->stopped) return;
    }
    if (items.empty()) {
        state->stopped = true;
        return;
    }
    // The next pass when the first item is due: a moving item every period, a clock at its
    // next minute.
    uint32_t wait = UINT32_MAX;
    for (Item* item : items)
        if (item) wait = std::min(wait, std::max<uint32_t>(1, item->tickDelay()));
    schedule(state, wait == UINT32_MAX ? kPeriodMs : wait);
}
