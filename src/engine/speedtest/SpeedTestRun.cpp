/*
 * Probes the sites in order on a worker thread and posts each step to the user-interface thread
 * through report. The thread and the posted calls hold shared pointers, so the run lives on after
 * its owner lets go of it.
 */
#include "engine/speedtest/SpeedTestRun.h"

#include "platform/Thread.h"
#include "platform/Time.h"
#include "platform/UiThread.h"

std::shared_ptr<SpeedTestRun> SpeedTestRun::start(std::vector<SiteEntry> sites,
                                                  std::function<int()> mode, Listener* listener) {
    std::shared_ptr<SpeedTestRun> run(
        new SpeedTestRun(std::move(sites), std::move(mode), listener));
    if (!plat::startThread([run] { run->loop(); })) return nullptr;
    return run;
}

void SpeedTestRun::cancel() {
    // Set before the abort, so that the loop sees a cancelled run and not a failed site when the
    // probe returns.
    cancelled_ = true;
    probe_.abort();
}

void SpeedTestRun::report(std::function<void(Listener&)> fn) {
    plat::post([self = shared_from_this(), fn = std::move(fn)] {
        if (!self->cancelled_.load()) fn(*self->listener_);
    });
}

void SpeedTestRun::loop() {
    for (int i = 0; i < int(sites_.size()) && !cancelled_.load(); ++i) {
        report([i](Listener& l) { l.siteStarted(i); });
        const SiteEntry& site = sites_[size_t(i)];
        const int mode = mode_();
        const uint32_t begin = plat::tickCount();
        const bool answered =
            probe_.run(probeUrl(site.host, site.httpPort, site.socketPort, mode), mode);
        const int ms = answered ? int(plat::tickCount() - begin) : kFailed;
        if (cancelled_.load()) break;
        report([i, ms](Listener& l) { l.siteMeasured(i, ms); });
    }
    if (!cancelled_.load())
        report([self = shared_from_this()](Listener& l) {
            // Set before the callback, so that isActive() is already false inside testFinished.
            self->finished_ = true;
            l.testFinished();
        });
}
