/*
 * Keeps server time as a base plus monotonic time elapsed, and converts between Unix milliseconds
 * and calendar dates. initBase() records the base and the clock reading together; getUTCTimeNow()
 * combines them, and the date and delta functions build on its result. All of it shares one static
 * state without locking, so concurrent callers need their own synchronization.
 */
#include "core/time_util.h"

#include <algorithm>

#include "core/layer_services.h"
#include "engine/log.h"

#include <chrono>
#include <ctime>
#include <limits>

namespace core {

namespace {

struct State {
    int64_t mTimeBase = 0;
    // The device's wall clock when the base was set; kept for diagnostics only, since
    // elapsed time is measured on the monotonic clock.
    int64_t mTimeLocal = 0;
    // Monotonic reading in nanoseconds taken with the base; only its difference from a later
    // reading has meaning.
    int64_t monotonicAtBase = 0;
    int64_t DelayTimer = 0;
    TimeUtil::ClockSource clocks;
};

TimeUtil::ClockSource systemClocks() {
    return {
        [] {
            using namespace std::chrono;
            return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        },
        [] {
            using namespace std::chrono;
            return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
        },
    };
}

State& state() {
    static State s{0, 0, 0, 0, systemClocks()};
    return s;
}

// Rounds towards negative infinity, where plain division truncates towards zero: -1 ms over a day
// of 86400000 gives -1, not 0.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Whole seconds, rounded towards positive infinity, in exact integer arithmetic.
int64_t ceilSeconds(int64_t ms) {
    // Division truncates toward zero, which is already the ceiling below zero.
    return ms / 1000 + (ms % 1000 > 0 ? 1 : 0);
}

// Times from the server may lie anywhere in 64 bits; their differences and sums saturate
// instead of wrapping round.
int64_t saturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum overflows only when both operands have the same sign, so the sign of b alone tells
    // which limit was passed.
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t saturatingSub(int64_t a, int64_t b) {
    int64_t difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    // Subtracting a negative b can only overflow upwards, and a positive b only downwards.
    return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace

void TimeUtil::setClockSource(ClockSource source) {
    // Both clocks are called without a check elsewhere, so a half-filled source is refused as a
    // whole.
    if (!source.utcMs || !source.monotonicNs) {
        engine::Log::error("TimeUtil clock source needs both clocks; keeping the current one");
        return;
    }
    // The base and its monotonic reading stay as they were. Two sources may count from different
    // origins, so call init again after a switch to measure elapsed time on the new clock.
    state().clocks = std::move(source);
}

void TimeUtil::resetClockSource() {
    state().clocks = systemClocks();
}

void TimeUtil::initBase(int64_t timeBase) {
    State& s = state();
    s.mTimeBase = timeBase;
    s.mTimeLocal = s.clocks.utcMs();
    s.monotonicAtBase = s.clocks.monotonicNs();
    engine::Log::info("server time base : " + std::to_string(timeBase));
}

bool TimeUtil::isInited() {
    // Zero doubles as the "no base" mark, so init(0) leaves the time uninitialized and
    // getUTCTimeNow() on the device clock.
    return state().mTimeBase != 0;
}

// Leaves the clock source in place; resetClockSource() restores that separately.
void TimeUtil::reset() {
    State& s = state();
    s.mTimeBase = 0;
    s.mTimeLocal = 0;
    s.monotonicAtBase = 0;
    s.DelayTimer = 0;
}

int64_t TimeUtil::getUTCTimeNow() {
    State& s = state();
    // Before the server gave a base, the device's UTC clock is the best guess.
    if (!isInited()) return s.clocks.utcMs();
    int64_t elapsedNs = s.clocks.monotonicNs() - s.monotonicAtBase;
    return saturatingAdd(s.mTimeBase, elapsedNs / 1000000);  // truncated toward zero
}

int64_t TimeUtil::UnixTimeStamp() {
    return state().clocks.utcMs();
}

DateTime TimeUtil::getUTCDateTime(int64_t ms) {
    using namespace std::chrono;
    // Dates exist from year -32767 to 32767: instants outside that range give its first or
    // last millisecond.
    constexpr int64_t kFirstMs =
        int64_t{sys_days{year::min() / January / 1}.time_since_epoch().count()} * 86400000;
    constexpr int64_t kLastMs =
        int64_t{sys_days{year::max() / December / 31}.time_since_epoch().count()} * 86400000 +
        86399999;
    // Clamped before the split into days, since std::chrono::year cannot hold years beyond these
    // limits.
    ms = std::clamp(ms, kFirstMs, kLastMs);
    // Flooring keeps msOfDay within 0 to 86399999 before 1970 too: -1 ms gives day -1 and msOfDay
    // 86399999, which is 1969-12-31 23:59:59.999.
    int64_t days = floorDiv(ms, 86400000);
    int64_t msOfDay = ms - days * 86400000;
    year_month_day ymd{sys_days{std::chrono::days{days}}};
    DateTime dt;
    dt.year = static_cast<int>(ymd.year());
    dt.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    dt.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    dt.hour = static_cast<int>(msOfDay / 3600000);
    dt.minute = static_cast<int>(msOfDay / 60000 % 60);
    dt.second = static_cast<int>(msOfDay / 1000 % 60);
    dt.millisecond = static_cast<int>(msOfDay % 1000);
    dt.kind = DateTime::Kind::Utc;
    return dt;
}

DateTime TimeUtil::getUTCDateTimeNow() {
    return getUTCDateTime(getUTCTimeNow());
}

DateTime TimeUtil::convertToLocal(const DateTime& dateTime) {
    if (dateTime.kind == DateTime::Kind::Local) return dateTime;
    int64_t ms = toUnixMs(dateTime);
    // Floored to match the non-negative millisecond field copied below: -1500 ms becomes second -2
    // plus 500 ms.
    std::time_t seconds = static_cast<std::time_t>(floorDiv(ms, 1000));
    std::tm local{};
    // On failure the input comes back with its kind still Utc, so callers can tell from `kind`
    // that no conversion took place.
    if (!localtime_r(&seconds, &local)) return dateTime;
    DateTime out;
    // std::tm counts years from 1900 and months from 0.
    out.year = local.tm_year + 1900;
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    out.second = local.tm_sec;
    out.millisecond = dateTime.millisecond;
    out.kind = DateTime::Kind::Local;
    return out;
}

DateTime TimeUtil::getDateTime(int64_t ms) {
    return convertToLocal(getUTCDateTime(ms));
}

DateTime TimeUtil::getDateTimeNow() {
    return convertToLocal(getUTCDateTimeNow());
}

int64_t TimeUtil::toUnixMs(const DateTime& dt) {
    using namespace std::chrono;
    if (dt.kind == DateTime::Kind::Local) {
        std::tm local{};
        local.tm_year = dt.year - 1900;
        local.tm_mon = dt.month - 1;
        local.tm_mday = dt.day;
        local.tm_hour = dt.hour;
        local.tm_min = dt.minute;
        local.tm_sec = dt.second;
        // A negative flag makes mktime work out whether daylight saving time applies on that date.
        local.tm_isdst = -1;
        std::time_t seconds = std::mktime(&local);
        return static_cast<int64_t>(seconds) * 1000 + dt.millisecond;
    }
    // The calendar date becomes a day count from 1970-01-01, negative for earlier dates, to which
    // the time of day is added.
    sys_days days{year{dt.year} / month{static_cast<unsigned>(dt.month)} /
                  day{static_cast<unsigned>(dt.day)}};
    int64_t dayCount = days.time_since_epoch().count();
    return dayCount * 86400000 + int64_t{dt.hour} * 3600000 + int64_t{dt.minute} * 60000 +
           int64_t{dt.second} * 1000 + dt.millisecond;
}

int64_t TimeUtil::getTimeDeltaMS(int64_t target) {
    return saturatingSub(target, getUTCTimeNow());
}

int64_t TimeUtil::getTimeDeltaSec(int64_t target) {
    // Rounding up keeps a countdown at 1 until the target is reached: 1 ms left still gives 1, and
    // 0 ms gives 0.
    return ceilSeconds(saturatingSub(target, getUTCTimeNow()));
}

int64_t TimeUtil::getPassTimeDeltaSec(int64_t begin) {
    // Here rounding up means a second counts as soon as it begins: 1001 ms passed gives 2.
    return ceilSeconds(saturatingSub(getUTCTimeNow(), begin));
}

int64_t TimeUtil::GetDelayTimer() {
    state().DelayTimer = 2000;
    return state().DelayTimer;
}

}  // namespace core

// Back to its defaults with the rest of the layer (core::services().reset()).
namespace {
// Two separate entries, because reset() does not touch the clocks.
[[maybe_unused]] const bool kFiledTimeUtil0 =
    core::services().onReset("core::TimeUtil", [] { core::TimeUtil::reset(); });
[[maybe_unused]] const bool kFiledTimeUtil1 = core::services().onReset(
    "core::TimeUtil clock source", [] { core::TimeUtil::resetClockSource(); });
}  // namespace
