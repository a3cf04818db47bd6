// Clock services: the tick count, sleeping, the wall-clock time and the local time.
#pragma once

#include <cstdint>

namespace plat {

// Milliseconds of a monotonic clock, wrapping at 2^32 like GetTickCount. Compare ticks by
// unsigned difference (now - then), never by order.
uint32_t tickCount();
void sleepMs(uint32_t ms);

// The local time, with the fields of SYSTEMTIME.
struct LocalTime {
    uint16_t year = 0;
    uint16_t month = 0;      // 1..12
    uint16_t dayOfWeek = 0;  // 0 = Sunday
    uint16_t day = 0;        // 1..31
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t millisecond = 0;
};
LocalTime localTime();

// Seconds since 1970-01-01 00:00 UTC, as time() gives them.
int64_t currentTime();
// The local time of such a value; false (and `out` untouched) when it cannot be converted.
bool localTimeOf(int64_t secondsSince1970, LocalTime& out);

// QD_CLOCK="YYYY-MM-DD HH:MM[:SS]" fixes the wall clock for reproducible screens: the
// current time is that moment and stands still, and local time is read as UTC. A value
// that does not parse is reported on standard error and ignored. (The tick count runs on.)

// False when QD_ANIMATION is "off": then nothing on a screen moves by itself (marquees,
// animated pictures, the status bar clock), so that its pictures can be compared.
bool animationEnabled();

// Test hooks: replace the clocks by fakes; nullptr restores the real ones. Set them before
// the threads that read the clock start.
using TickSource = uint32_t (*)();
using LocalTimeSource = LocalTime (*)();
using CurrentTimeSource = int64_t (*)();
void setTickSourceForTest(TickSource source);
void setLocalTimeSourceForTest(LocalTimeSource source);
void setCurrentTimeSourceForTest(CurrentTimeSource source);

}  // namespace plat
