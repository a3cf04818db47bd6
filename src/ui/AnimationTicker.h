// Drives what changes on a screen by itself (GIF frames, marquees, the status bar clock,
// timed refreshes): every registered item's tick() about every 100 ms.
//
// It runs on the message loop's timers (one pending timer per running ticker), so the
// ticks run on the user-interface thread and no thread is needed. After each pass it waits
// for the item that is due first (Item::tickDelay): 100 ms while something moves, until
// the clock's next minute when only the clock shows. add, remove, start, stop, clear and
// the destructor belong to the user-interface thread. stop() takes effect at once: a pass
// already scheduled runs no tick. A start() while a pass is still scheduled lets that one
// go on instead of scheduling another, so one ticker never ticks twice a period.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class Item;

// Where a ticker's passes wait for their time; tests replace it by a fake clock.
class TickerClock {
  public:
    virtual ~TickerClock() = default;
    // Runs fn on the user-interface thread about `ms` milliseconds from now.
    virtual void runAfter(uint32_t ms, std::function<void()> fn) = 0;
};

class AnimationTicker {
  public:
    static constexpr uint32_t kPeriodMs = 100;

    // clock: not owned, must outlive the passes it schedules; null = the clock set for
    // tests, else the message loop's timers.
    explicit AnimationTicker(TickerClock* clock = nullptr);
    // Stops; a pass still scheduled finds the ticker gone and does nothing.
    ~AnimationTicker();
    AnimationTicker(const AnimationTicker&) = delete;
    AnimationTicker& operator=(const AnimationTicker&) = delete;

    // Appends the item (not owned; duplicates are not checked).
    void add(Item* item);
    // Removes every entry of the item.
    void remove(Item* item);
    // Starts ticking when stopped and items are registered (the first pass comes at once);
    // otherwise nothing.
    void start();
    // No tick of this ticker runs after it returns, until the next start().
    void stop();
    // stop(), then forgets every item.
    void clear();

    bool isRunning() const;
    std::size_t itemCount() const;

    // The clock of tickers made without one (null = the message loop). For tests.
    static void setDefaultClockForTest(TickerClock* clock);

  private:
    struct State;
    static void schedule(const std::shared_ptr<State>& state, uint32_t ms);
    static void runPass(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
};
