// A driven pair of device clocks for every test that reads the time of day or server time
// (core::TimeUtil's clock source): the wall clock can jump either way, the monotonic clock only
// moves when the test advances it. Installed for the fake's lifetime; nothing sleeps.
#pragma once

#include "core/time_util.h"

#include <cstdint>

namespace testkit {

class FakeClock {
public:
    explicit FakeClock(int64_t wallMs = 1'700'000'000'000) : m_wallMs(wallMs) {
        core::TimeUtil::setClockSource({[this] { return m_wallMs; }, [this] { return m_monoNs; }});
    }
    ~FakeClock() {
        core::TimeUtil::resetClockSource();
        core::TimeUtil::reset();
    }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    // Real time passing: both clocks move.
    void advanceMs(int64_t ms) { advanceNs(ms * 1'000'000); }
    void advanceNs(int64_t ns) {
        m_monoNs += ns;
        m_wallMs += ns / 1'000'000;
    }
    // The user changing the device clock: only the wall clock moves.
    void setWallMs(int64_t ms) { m_wallMs = ms; }
    int64_t wallMs() const { return m_wallMs; }

private:
    int64_t m_wallMs;
    int64_t m_monoNs = 42'000'000'000;
};

}  // namespace testkit
