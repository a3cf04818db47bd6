/*
 * Answers questions about ticks, the current time and local time. For each of the three a test
 * hook, kept in its own atomic pointer, comes first, and faking one leaves the others real.
 * Without a hook, the moment from QD_CLOCK replaces the wall clock but not the ticks. localTimeOf
 * asks no hook, but it does follow the fixed clock in its choice of zone. Environment settings are
 * read at first use and then kept, so later changes to them have no effect.
 */
#include "platform/Time.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string_view>

namespace plat {
namespace {

std::atomic<TickSource> tickSource{nullptr};
std::atomic<LocalTimeSource> localTimeSource{nullptr};
std::atomic<CurrentTimeSource> currentTimeSource{nullptr};

uint32_t realTickCount() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Unsigned arithmetic wraps the count at 2^32 ms, as the device's counter does.
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                                 static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

// The moment QD_CLOCK names ("YYYY-MM-DD HH:MM[:SS]"), read once.
std::optional<int64_t> parseFixedClock(const char* text) {
    tm parts{};
    int used = 0;
    // "%n" stores how many characters were read and does not count as a field, so five is a full
    // match. With all digits written out, used is 16 and rest starts at the seconds, if there are
    // any.
    if (std::sscanf(text, "%4d-%2d-%2d %2d:%2d%n", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                    &parts.tm_hour, &parts.tm_min, &used) != 5)
        return std::nullopt;
    const char* rest = text + used;
    if (*rest == ':' && std::sscanf(rest, ":%2d%n", &parts.tm_sec, &used) == 1) rest += used;
    // Text left over after the minutes or seconds makes the whole value invalid.
    if (*rest || parts.tm_mon < 1 || parts.tm_mon > 12 || parts.tm_mday < 1 || parts.tm_mday > 31 ||
        parts.tm_hour > 23 || parts.tm_min > 59 || parts.tm_sec > 59)
        return std::nullopt;
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    // timegm reads the fields as UTC, which matches the gmtime_r in localTimeOf: the hour written
    // in QD_CLOCK is the hour shown.
    return int64_t(timegm(&parts));
}

const std::optional<int64_t>& fixedClock() {
    // Initialised once even if several threads ask at the same time, so a bad value is reported
    // only once.
    static const std::optional<int64_t> fixed = []() -> std::optional<int64_t> {
        const char* text = std::getenv("QD_CLOCK");
        if (!text || !*text) return std::nullopt;
        std::optional<int64_t> t = parseFixedClock(text);
        if (!t)
            std::fprintf(stderr, "QD_CLOCK \"%s\" is not YYYY-MM-DD HH:MM[:SS]; using the clock\n",
                         text);
        return t;
    }();
    return fixed;
}

LocalTime realLocalTime() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // The nanoseconds are zeroed too, so that the milliseconds also stand still.
    if (fixedClock()) ts = timespec{time_t(*fixedClock()), 0};
    LocalTime t;
    localTimeOf(int64_t(ts.tv_sec), t);
    t.millisecond = static_cast<uint16_t>(ts.tv_nsec / 1000000);
    return t;
}

}  // namespace

uint32_t tickCount() {
    TickSource fake = tickSource.load(std::memory_order_acquire);
    return fake ? fake() : realTickCount();
}

void sleepMs(uint32_t ms) {
    // Split because tv_nsec must stay below one second: 2500 ms becomes 2 s and 500000000 ns.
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
    if (CurrentTimeSource fake = currentTimeSource.load(std::memory_order_acquire)) return fake();
    if (fixedClock()) return *fixedClock();
    return int64_t(std::time(nullptr));
}

bool localTimeOf(int64_t secondsSince1970, LocalTime& out) {
    const time_t secs = time_t(secondsSince1970);
    tm parts{};
    // A fixed clock reads local time as UTC, so that its screens do not depend on the zone.
    if (!(fixedClock() ? gmtime_r(&secs, &parts) : localtime_r(&secs, &parts))) return false;
    LocalTime t;
    t.year = static_cast<uint16_t>(parts.tm_year + 1900);
    t.month = static_cast<uint16_t>(parts.tm_mon + 1);
    t.dayOfWeek = static_cast<uint16_t>(parts.tm_wday);
    t.day = static_cast<uint16_t>(parts.tm_mday);
    t.hour = static_cast<uint16_t>(parts.tm_hour);
    t.minute = static_cast<uint16_t>(parts.tm_min);
    // A leap second (tm_sec 60) is shown as 59, as SYSTEMTIME has no room for it.
    t.second = static_cast<uint16_t>(parts.tm_sec > 59 ? 59 : parts.tm_sec);
    out = t;
    return true;
}

bool animationEnabled() {
    // Only the exact text "off" disables animation; unset, empty or any other value leaves it on.
    static const bool enabled = [] {
        const char* v = std::getenv("QD_ANIMATION");
        return !v || std::string_view(v) != "off";
    }();
    return enabled;
}

void setTickSourceForTest(TickSource source) {
    tickSource.store(source, std::memory_order_release);
}

void setLocalTimeSourceForTest(LocalTimeSource source) {
    localTimeSource.store(source, std::memory_order_release);
}

void setCurrentTimeSourceForTest(CurrentTimeSource source) {
    currentTimeSource.store(source, std::memory_order_release);
}

}  // namespace plat
