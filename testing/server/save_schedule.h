// When the test server saves its --state file: a change is saved at once when no save ran
// within the interval, otherwise once the interval since the last save has passed, so a burst
// of changes costs one save however many requests it holds. What is left unsaved when the run
// ends is saved then. The caller passes the time, so tests drive it.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>

namespace testserver {

class SaveSchedule {
public:
    using Clock = std::chrono::steady_clock;

    explicit SaveSchedule(Clock::duration interval) : m_interval(interval) {}

    // Whether the world at this revision holds a change the file does not.
    bool unsaved(std::uint64_t revision) const { return revision != m_savedRevision; }

    // Whether to save the world at this revision now.
    bool due(std::uint64_t revision, Clock::time_point now) const {
        return unsaved(revision) && (!m_lastSave || now - *m_lastSave >= m_interval);
    }

    // How long the server may wait for something else before a save is due, at most `longest`.
    Clock::duration wait(std::uint64_t revision, Clock::time_point now, Clock::duration longest) const {
        if (!unsaved(revision) || !m_lastSave) return unsaved(revision) ? Clock::duration::zero() : longest;
        return std::clamp(*m_lastSave + m_interval - now, Clock::duration::zero(), longest);
    }

    // A save of the world at this revision ran now (whether or not it succeeded: a failed save
    // is tried again on the next change, not in a loop).
    void saved(std::uint64_t revision, Clock::time_point now) {
        m_savedRevision = revision;
        m_lastSave = now;
    }

private:
    Clock::duration m_interval;
    std::uint64_t m_savedRevision = 0;
    std::optional<Clock::time_point> m_lastSave;
};

}  // namespace testserver
