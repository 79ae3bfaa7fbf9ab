// Server time: the base the server last sent (Unix milliseconds, UTC) plus the time elapsed
// since, measured on a monotonic clock so that changing the device clock cannot move it.
// Also the conversions between Unix milliseconds and calendar dates, UTC or device-local.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>

namespace core {

// A calendar date and time of day, either in UTC or in the device's time zone.
struct DateTime {
    enum class Kind { Utc, Local };

    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;   // 0 to 23
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    Kind kind = Kind::Utc;

    bool operator==(const DateTime&) const = default;
};

class TimeUtil {
public:
    // Where the device clocks are read; tests replace both and drive them.
    struct ClockSource {
        // The device's wall clock as Unix milliseconds (UTC).
        std::function<int64_t()> utcMs;
        // A clock that only moves forward, in nanoseconds from any origin.
        std::function<int64_t()> monotonicNs;
    };
    static void setClockSource(ClockSource source);
    // Back to the system clocks.
    static void resetClockSource();

    // Sets the base to the server time `timeBase` (an unsigned value is reinterpreted as
    // signed) and logs "server time base : <base>".
    template <std::integral I>
    static void init(I timeBase) {
        initBase(static_cast<int64_t>(timeBase));
    }
    static bool isInited();
    // Back to the state before the first init (tests).
    static void reset();

    // The base plus the whole milliseconds elapsed since the last init.
    static int64_t getUTCTimeNow();
    // The device wall clock as Unix milliseconds; no server base involved.
    static int64_t UnixTimeStamp();

    static DateTime getUTCDateTime(int64_t ms);
    static DateTime getUTCDateTimeNow();
    // The same instant in the device's time zone; unchanged when it is already local or the
    // conversion fails.
    static DateTime convertToLocal(const DateTime& dateTime);
    static DateTime getDateTime(int64_t ms);
    static DateTime getDateTimeNow();
    // Unix milliseconds of a date (local dates through the device's time zone).
    static int64_t toUnixMs(const DateTime& dateTime);

    // target - now in milliseconds, negative once the target has passed.
    static int64_t getTimeDeltaMS(int64_t target);
    // The same in seconds, rounded up: +1 ms gives 1, -1500 ms gives -1.
    static int64_t getTimeDeltaSec(int64_t target);
    // Seconds since `begin`, rounded up the same way.
    static int64_t getPassTimeDeltaSec(int64_t begin);

    static int64_t GetDelayTimer();

private:
    static void initBase(int64_t timeBase);
};

}  // namespace core
