// Drives what changes on a screen by itself (GIF frames, marquees, the status bar clock,
// timed refreshes): every registered item's tick() about every 100 ms.
//
// Threads: a running ticker has one worker thread that sleeps between passes and posts
// each pass to the user-interface thread (plat::post); the ticks themselves run there, like
// all toolkit work. The worker never posts a pass while the previous one has not run, so a
// busy user-interface thread does not pile passes up. add, remove, start, stop, clear and
// the destructor belong to the user-interface thread. stop() takes effect at once: a pass
// already posted runs no tick. A start() while the stopping worker has not yet noticed the
// stop withdraws the stop instead of starting a second worker, so one ticker never has two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class Item;

// What a ticker's worker sleeps on between passes; tests replace it by a fake clock.
class TickerClock {
  public:
    virtual ~TickerClock() = default;
    // Blocks the calling worker thread for about `ms` milliseconds.
    virtual void sleep(uint32_t ms) = 0;
};

class AnimationTicker {
  public:
    static constexpr uint32_t kPeriodMs = 100;

    // clock: not owned, must outlive the worker; null = the clock set for tests, else the
    // real one.
    explicit AnimationTicker(TickerClock* clock = nullptr);
    // Stops; the worker ends on its own at its next wake-up.
    ~AnimationTicker();
    AnimationTicker(const AnimationTicker&) = delete;
    AnimationTicker& operator=(const AnimationTicker&) = delete;

    // Appends the item (not owned; duplicates are not checked).
    void add(Item* item);
    // Removes every entry of the item.
    void remove(Item* item);
    // Starts ticking when stopped and items are registered; otherwise nothing.
    void start();
    // No tick of this ticker runs after it returns, until the next start().
    void stop();
    // stop(), then forgets every item.
    void clear();

    bool isRunning() const;
    std::size_t itemCount() const;

    // The clock of tickers made without one (null = the real clock). For tests.
    static void setDefaultClockForTest(TickerClock* clock);

  private:
    struct State;
    static void runWorker(std::shared_ptr<State> state);
    static void runPass(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
};
