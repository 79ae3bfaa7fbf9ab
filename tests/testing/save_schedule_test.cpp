// When the test server saves its --state file: a burst of changes writes once, the last change
// of the burst is saved once the interval has passed, and what is left at the end shows.
#include <gtest/gtest.h>

#include "testing/server/save_schedule.h"

namespace {

using testserver::SaveSchedule;
using namespace std::chrono_literals;

// The server's loop as it runs: each step is a wake-up at a time with the world's revision then;
// a save runs whenever the schedule says it is due.
struct ServerLoop {
    SaveSchedule schedule{250ms};
    SaveSchedule::Clock::time_point start{};
    std::vector<std::pair<std::chrono::milliseconds, std::uint64_t>> saves;

    void at(std::chrono::milliseconds t, std::uint64_t revision) {
        if (schedule.due(revision, start + t)) {
            schedule.saved(revision, start + t);
            saves.emplace_back(t, revision);
        }
    }
};

TEST(SaveSchedule, ABurstOfChangesIsSavedOnceAtFirstAndOnceWhenTheIntervalHasPassed) {
    ServerLoop run;
    // A thousand requests that each change the world, one every 0.1 ms.
    for (std::uint64_t r = 1; r <= 1000; ++r) run.at(std::chrono::milliseconds(r / 10), r);
    // The loop's wake-ups after the burst: the one the schedule asked for, and later ones.
    for (auto t : {100ms, 249ms, 250ms, 400ms, 600ms}) run.at(t, 1000);
    using Saves = std::vector<std::pair<std::chrono::milliseconds, std::uint64_t>>;
    EXPECT_EQ(run.saves, (Saves{{0ms, 1}, {250ms, 1000}}));
    EXPECT_FALSE(run.schedule.unsaved(1000));
}

TEST(SaveSchedule, TheWaitEndsWhenTheNextSaveIsDue) {
    ServerLoop run;
    const auto t0 = run.start;
    const auto longest = std::chrono::duration_cast<SaveSchedule::Clock::duration>(500ms);
    EXPECT_EQ(run.schedule.wait(0, t0, longest), longest) << "nothing to save: the longest wait";
    EXPECT_EQ(run.schedule.wait(1, t0, longest), SaveSchedule::Clock::duration::zero())
        << "never saved yet: at once";
    run.at(0ms, 1);
    EXPECT_EQ(run.schedule.wait(1, t0 + 10ms, longest), longest) << "saved: the longest wait";
    EXPECT_EQ(run.schedule.wait(2, t0 + 10ms, longest), 240ms) << "a change: until the interval has passed";
    EXPECT_EQ(run.schedule.wait(2, t0 + 300ms, longest), SaveSchedule::Clock::duration::zero());
}

TEST(SaveSchedule, AChangeTheIntervalHeldBackIsLeftForTheEndOfTheRun) {
    ServerLoop run;
    run.at(0ms, 1);
    run.at(10ms, 2);  // held back: the run ends before the interval has passed
    EXPECT_TRUE(run.schedule.unsaved(2));
    EXPECT_EQ(run.saves.size(), 1u);
}

}  // namespace
