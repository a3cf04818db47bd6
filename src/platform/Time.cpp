#include "platform/Time.h"

#include <atomic>
#include <cerrno>
#include <ctime>

namespace plat {
namespace {

std::atomic<TickSource> tickSource{nullptr};
std::atomic<LocalTimeSource> localTimeSource{nullptr};

uint32_t realTickCount() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Unsigned arithmetic wraps the count at 2^32 ms, as the device's counter does.
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                                 static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

LocalTime realLocalTime() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm parts{};
    time_t secs = ts.tv_sec;
    localtime_r(&secs, &parts);
    LocalTime t;
    t.year = static_cast<uint16_t>(parts.tm_year + 1900);
    t.month = static_cast<uint16_t>(parts.tm_mon + 1);
    t.dayOfWeek = static_cast<uint16_t>(parts.tm_wday);
    t.day = static_cast<uint16_t>(parts.tm_mday);
    t.hour = static_cast<uint16_t>(parts.tm_hour);
    t.minute = static_cast<uint16_t>(parts.tm_min);
    // A leap second (tm_sec 60) is shown as 59, as SYSTEMTIME has no room for it.
    t.second = static_cast<uint16_t>(parts.tm_sec > 59 ? 59 : parts.tm_sec);
    t.millisecond = static_cast<uint16_t>(ts.tv_nsec / 1000000);
    return t;
}

}  // namespace

uint32_t tickCount() {
    TickSource fake = tickSource.load(std::memory_order_acquire);
    return fake ? fake() : realTickCount();
}

void sleepMs(uint32_t ms) {
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // Resume after signals so that the caller sleeps the whole time.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

LocalTime localTime() {
    LocalTimeSource fake = localTimeSource.load(std::memory_order_acquire);
    return fake ? fake() : realLocalTime();
}

int64_t currentTime() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec);
}

void setTickSourceForTest(TickSource source) {
    tickSource.store(source, std::memory_order_release);
}

void setLocalTimeSourceForTest(LocalTimeSource source) {
    localTimeSource.store(source, std::memory_order_release);
}

}  // namespace plat
