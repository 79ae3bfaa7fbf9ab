#include "core/time_util.h"

#include "testing/clock/fake_clock.h"

#include "engine/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

namespace {

using core::DateTime;
using core::TimeUtil;

// Runs a test body under a fixed time zone and restores the previous one.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) m_old = old, m_hadOld = true;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (m_hadOld) {
            setenv("TZ", m_old.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::string m_old;
    bool m_hadOld = false;
};

TEST(TimeUtilTest, ServerTimeRunsFromTheBaseOnTheMonotonicClock) {
    testkit::FakeClock clock;
    engine::LogCapture log;
    EXPECT_FALSE(TimeUtil::isInited());
    // Before the first base, server time is the device's UTC clock.
    EXPECT_EQ(TimeUtil::getUTCTimeNow(), clock.wallMs());

    TimeUtil::init(5000);
    EXPECT_TRUE(TimeUtil::isInited());
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "server time base : 5000"));
    clock.advanceMs(2500);
    EXPECT_EQ(TimeUtil::getUTCTimeNow(), 7500);

    // Setting the device clock back an hour (or forward a day) does not move server time.
    clock.setWallMs(clock.wallMs() - 3'600'000);
    EXPECT_EQ(TimeUtil::getUTCTimeNow(), 7500);
    clock.setWallMs(clock.wallMs() + 86'400'000);
    clock.advanceMs(500);
    EXPECT_EQ(TimeUtil::getUTCTimeNow(), 8000);

    // Elapsed time is truncated to whole milliseconds.
    clock.advanceNs(999'999);
    EXPECT_EQ(TimeUtil::getUTCTimeNow(), 8000);

    // The device wall clock itself is what UnixTimeStamp reads.
    EXPECT_EQ(TimeUtil::UnixTimeStamp(), clock.wallMs());

    // A new base restarts the elapsed count; an unsigned base is taken as signed.
    TimeUtil::init(uint64_t{1'700'000'000'123});
    EXPECT_EQ(TimeUtil::getUTCTimeNow(), 1'700'000'000'123);
    TimeUtil::init(static_cast<uint64_t>(-5));
    EXPECT_EQ(TimeUtil::getUTCTimeNow(), -5);
}

TEST(TimeUtilTest, DeltasRoundUpToWholeSecondsExactly) {
    testkit::FakeClock clock;
    const int64_t now = 1'700'000'000'000;
    TimeUtil::init(now);
    struct Case {
        int64_t offsetMs;
        int64_t seconds;
    };
    // Beyond 2^24 ms single precision would be off by a second; these stay exact.
    const Case cases[] = {{1, 1},
                          {0, 0},
                          {-1500, -1},
                          {-1, 0},
                          {999, 1},
                          {1000, 1},
                          {1001, 2},
                          {-1000, -1},
                          {16'777'217, 16'778},
                          {86'400'001, 86'401},
                          {-86'400'001, -86'400}};
    for (const Case& c : cases) {
        EXPECT_EQ(TimeUtil::getTimeDeltaSec(now + c.offsetMs), c.seconds) << c.offsetMs;
        EXPECT_EQ(TimeUtil::getPassTimeDeltaSec(now - c.offsetMs), c.seconds) << c.offsetMs;
    }
    EXPECT_EQ(TimeUtil::getTimeDeltaMS(now - 250), -250);
    EXPECT_EQ(TimeUtil::GetDelayTimer(), 2000);
}

TEST(TimeUtilTest, TimesAtTheEndsOfTheRangeSaturateInsteadOfWrapping) {
    testkit::FakeClock clock;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    TimeUtil::init(int64_t{1'700'000'000'000});
    EXPECT_EQ(TimeUtil::getTimeDeltaMS(kMin), kMin);
    EXPECT_EQ(TimeUtil::getTimeDeltaSec(kMin), kMin / 1000);
    EXPECT_EQ(TimeUtil::getTimeDeltaSec(kMax), (kMax - 1'700'000'000'000) / 1000 + 1);
    EXPECT_EQ(TimeUtil::getPassTimeDeltaSec(kMin), kMax / 1000 + 1);

    // A bogus base from the server at the end of the range.
    TimeUtil::init(static_cast<uint64_t>(kMax));
    clock.advanceMs(1000);
    EXPECT_EQ(TimeUtil::getUTCTimeNow(), kMax);
}

TEST(TimeUtilTest, DatesConvertBetweenUnixTimeUtcAndTheDeviceZone) {
    ScopedTimeZone zone("CST-8");  // UTC+8, no daylight saving
    EXPECT_EQ(TimeUtil::getUTCDateTime(0), (DateTime{1970, 1, 1, 0, 0, 0, 0, DateTime::Kind::Utc}));
    EXPECT_EQ(TimeUtil::getDateTime(0), (DateTime{1970, 1, 1, 8, 0, 0, 0, DateTime::Kind::Local}));

    const int64_t ms = 1'709'210'096'789;  // 2024-02-29 12:34:56.789 UTC
    DateTime utc = TimeUtil::getUTCDateTime(ms);
    EXPECT_EQ(utc, (DateTime{2024, 2, 29, 12, 34, 56, 789, DateTime::Kind::Utc}));
    DateTime local = TimeUtil::convertToLocal(utc);
    EXPECT_EQ(local, (DateTime{2024, 2, 29, 20, 34, 56, 789, DateTime::Kind::Local}));
    EXPECT_EQ(TimeUtil::convertToLocal(local), local);
    EXPECT_EQ(TimeUtil::toUnixMs(utc), ms);
    EXPECT_EQ(TimeUtil::toUnixMs(local), ms);

    // Before 1970.
    EXPECT_EQ(TimeUtil::getUTCDateTime(-1), (DateTime{1969, 12, 31, 23, 59, 59, 999}));

    // Every 64-bit value converts; beyond the calendar's years it stops at their ends.
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    EXPECT_EQ(TimeUtil::getUTCDateTime(kMax), (DateTime{32767, 12, 31, 23, 59, 59, 999}));
    EXPECT_EQ(TimeUtil::getUTCDateTime(kMin), (DateTime{-32767, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(TimeUtil::getDateTime(kMax).kind, DateTime::Kind::Local);
    TimeUtil::getDateTime(kMin);
}

TEST(TimeUtilTest, NowDatesFollowServerTime) {
    ScopedTimeZone zone("UTC0");
    testkit::FakeClock clock;
    TimeUtil::init(int64_t{86'400'000});
    clock.advanceMs(1000);
    EXPECT_EQ(TimeUtil::getUTCDateTimeNow(), (DateTime{1970, 1, 2, 0, 0, 1, 0}));
    EXPECT_EQ(TimeUtil::getDateTimeNow().kind, DateTime::Kind::Local);
}

}  // namespace
