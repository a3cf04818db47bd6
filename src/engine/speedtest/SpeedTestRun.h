// One run of the server speed test: the sites probed one after another on a worker thread
// of its own, each result handed to the user-interface thread. Cancelling never waits: it
// aborts the probe in flight where it can (a direct probe) and lets the thread end on its
// own; nothing of a cancelled run reaches the user-interface thread afterwards, so the
// listener may go right after cancel().
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "net/SiteProbe.h"
#include "util/SiteEntry.h"

class SpeedTestRun : public std::enable_shared_from_this<SpeedTestRun> {
  public:
    static constexpr int kWaiting = -1;
    static constexpr int kTesting = -2;
    static constexpr int kFailed = 99999999;

    // Told on the user-interface thread.
    class Listener {
      public:
        virtual ~Listener() = default;
        virtual void siteStarted(int index) = 0;
        // Milliseconds of the whole probe, or kFailed.
        virtual void siteMeasured(int index, int ms) = 0;
        virtual void testFinished() = 0;
    };

    // Starts the thread; null when it cannot start. `mode` is read on the worker thread
    // before each site.
    static std::shared_ptr<SpeedTestRun> start(std::vector<SiteEntry> sites,
                                               std::function<int()> mode, Listener* listener);
    // User-interface thread.
    void cancel();
    // Neither finished nor cancelled.
    bool isActive() const { return !cancelled_.load() && !finished_.load(); }

  private:
    SpeedTestRun(std::vector<SiteEntry> sites, std::function<int()> mode, Listener* listener)
        : sites_(std::move(sites)), mode_(std::move(mode)), listener_(listener) {}
    void loop();
    // Runs fn on the user-interface thread unless the run was cancelled by then.
    void report(std::function<void(Listener&)> fn);

    std::vector<SiteEntry> sites_;
    std::function<int()> mode_;
    Listener* listener_;
    SiteProbe probe_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
};
