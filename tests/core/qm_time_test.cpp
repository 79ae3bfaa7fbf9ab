/*
 * Registers named timers, moves server time with a fake clock and steps the world, because due
 * timers are called from the frame pass inside world.step and not by the registering call.
 * Callbacks append their names to one shared list, which shows both what fired and in which order.
 * Targets are absolute server times in milliseconds, counted from the base that the fixture's
 * constructor sets.
 */
#include "core/qm_time.h"

#include "core_fixture.h"
#include "testing/clock/fake_clock.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using core::QMTime;

class QMTimeTest : public coretest::CoreWorldTest {
protected:
    // The clock member is built before this body runs, so the base is taken with the fake clock
    // already in place.
    QMTimeTest() { core::TimeUtil::init(kStart); }

    // One frame after `ms` of server time.
    void frameAfter(int64_t ms) {
        clock.advanceMs(ms);
        world.step(0.016);
    }
    // The text is captured by value, but the fixture by pointer, so the callback must not run
    // after the test has ended.
    std::function<void()> note(std::string what) {
        return [this, what] { fired.push_back(what); };
    }

    static constexpr int64_t kStart = 1'700'000'000'000;
    testkit::FakeClock clock;
    std::vector<std::string> fired;
};

TEST_F(QMTimeTest, OneShotFiresOnceInTheFirstFrameAtItsTarget) {
    EXPECT_EQ(engine::GameObject::find("QMTime"), nullptr);
    QMTime::Register("energy", 1000, note("energy"), nullptr);
    engine::GameObject* holder = engine::GameObject::find("QMTime");
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->isPersistent());
    EXPECT_EQ(QMTime::GetTimeMeter("energy")->targetTime, kStart + 1000);

    // One millisecond short of the target nothing fires; at exactly 1000 the timer is due.
    frameAfter(999);
    EXPECT_TRUE(fired.empty());
    frameAfter(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"energy"}));
    EXPECT_EQ(QMTime::GetTimeMeter("energy"), nullptr);
    frameAfter(5000);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(QMTimeTest, NothingFiresAtRegistrationEvenForPassedTargets) {
    QMTime::RegisterEndTime("past", kStart - 60'000, note("past"), nullptr);
    EXPECT_TRUE(fired.empty());
    world.step(0.016);
    EXPECT_EQ(fired, (std::vector<std::string>{"past"}));
}

TEST_F(QMTimeTest, RegisteringANameAgainReplacesTheTimer) {
    engine::GameObject* screen = engine::GameObject::create("Screen");
    QMTime::Register("card", 1000, note("old"), nullptr);
    QMTime::Register("card", 3000, note("new"), screen);
    EXPECT_EQ(QMTime::count(), 1u);
    EXPECT_EQ(QMTime::GetTimeMeter("card")->owner.get(), screen);
    // At 2000 the replaced timer's target of 1000 has passed, so silence here shows that its
    // callback is gone; the new one is due at 3000.
    frameAfter(2000);
    EXPECT_TRUE(fired.empty());
    frameAfter(1000);
    EXPECT_EQ(fired, (std::vector<std::string>{"new"}));

    QMTime::Register("gone", 10, note("gone"), nullptr);
    QMTime::Unregister("gone");
    QMTime::Unregister("never registered");
    frameAfter(100);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(QMTimeTest, DestroyedOwnersTakeTheirTimersAlongUncalled) {
    engine::GameObject* screen = engine::GameObject::create("Screen");
    QMTime::Register("owned", 1000, note("owned"), screen);
    QMTime::Register("ownerless", 1000, note("ownerless"), nullptr);
    engine::destroy(screen);
    // No time has passed, so the timer goes because of its owner and not because it came due.
    world.step(0.016);
    EXPECT_EQ(QMTime::GetTimeMeter("owned"), nullptr);

    // A level load spares the holder, so timers without an owner survive it.
    world.loadLevelAsync("empty2");
    world.step(0.016);
    frameAfter(1000);
    EXPECT_EQ(fired, (std::vector<std::string>{"ownerless"}));

    // A destroyed owner at registration means the holder.
    engine::GameObject* dead = engine::GameObject::create("Dead");
    engine::destroy(dead);
    // No step may come between destroy and this call: a step releases the object's memory, and the
    // pointer must still be readable here.
    QMTime::Register("late", 0, note("late"), dead);
    EXPECT_EQ(QMTime::GetTimeMeter("late")->owner.get(), engine::GameObject::find("QMTime"));
}

TEST_F(QMTimeTest, StopHoldsEveryTimerUntilContinueAndClearLiftsIt) {
    QMTime::Register("a", 1000, note("a"), nullptr);
    QMTime::Register("b", 2000, note("b"), nullptr);
    QMTime::Stop();
    // Stop holds the calls but leaves the targets where they are, so after an hour both timers are
    // overdue and fire in the first frame after Continue.
    frameAfter(3'600'000);
    EXPECT_TRUE(fired.empty());
    QMTime::Continue();
    world.step(0.016);
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b"}));

    QMTime::Register("c", 1000, note("c"), nullptr);
    QMTime::Stop();
    QMTime::Clear();
    EXPECT_EQ(QMTime::count(), 0u);
    EXPECT_TRUE(QMTime::isRunning());
    QMTime::Register("d", 1000, note("d"), nullptr);
    frameAfter(1000);
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "d"}));
}

TEST_F(QMTimeTest, AFailingCallbackIsLoggedAndCountsAsFired) {
    QMTime::Register(
        "a", 100, [] { throw std::runtime_error("timer broke"); }, nullptr);
    // Due in the same pass as the throwing timer, so it shows that the exception does not end the
    // pass.
    QMTime::Register("b", 100, note("b"), nullptr);
    frameAfter(100);
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "timer broke")) << log.text();
    EXPECT_EQ(fired, (std::vector<std::string>{"b"}));
    EXPECT_EQ(QMTime::count(), 0u);
}

TEST_F(QMTimeTest, RepeatingTimersKeepAFixedPeriodAndCatchUpOneFirePerFrame) {
    // The 5000 sets just the first fire; later targets are the previous target plus ten seconds,
    // so 26 seconds hold fires at 5, 15 and 25 and leave the target at 35.
    QMTime::Register("tick", 5000, note("tick"), nullptr, true);
    std::vector<int64_t> firedAt;
    for (int second = 1; second <= 26; ++second) {
        size_t before = fired.size();
        frameAfter(1000);
        if (fired.size() != before) firedAt.push_back(second);
    }
    EXPECT_EQ(firedAt, (std::vector<int64_t>{5, 15, 25}));
    EXPECT_EQ(QMTime::GetTimeMeter("tick")->targetTime, kStart + 35'000);

    // A jump to 61 s leaves it three periods behind (35, 45, 55): it fires once per frame
    // until it has caught up.
    fired.clear();
    frameAfter(35'000);
    EXPECT_EQ(fired.size(), 1u);
    world.step(0.016);
    world.step(0.016);
    EXPECT_EQ(fired.size(), 3u);
    // The third fire moved the target from 55 s to 65 s, past the clock at 61 s, so this step is
    // silent.
    world.step(0.016);
    EXPECT_EQ(fired.size(), 3u);
    EXPECT_EQ(QMTime::GetTimeMeter("tick")->targetTime, kStart + 65'000);

    // A repeating timer dies with its owner.
    engine::GameObject* screen = engine::GameObject::create("Screen");
    QMTime::Register("owned", 0, note("owned"), screen, true);
    world.step(0.016);
    engine::destroy(screen);
    frameAfter(10'000);
    EXPECT_EQ(QMTime::GetTimeMeter("owned"), nullptr);
}

TEST_F(QMTimeTest, CallbacksMayRegisterAndUnregisterDuringThePass) {
    // "again" re-arms itself from its own callback: the new registration must survive.
    QMTime::Register("again", 0, nullptr, nullptr);
    int rounds = 0;
    std::function<void()> rearm = [&] {
        ++rounds;
        fired.push_back("again");
        // Rounds one and two register again and round three does not, so the calls fall at 0, 1000
        // and 2000 ms and no timer is left. The lambda reaches itself by reference, so rearm has
        // to outlive its timers.
        if (rounds < 3) QMTime::Register("again", 1000, rearm, nullptr);
    };
    QMTime::Register("again", 0, rearm, nullptr);
    // "killer" removes a timer that is due in the same pass, and adds one that is due now.
    QMTime::Register(
        "killer", 0,
        [&] {
            fired.push_back("killer");
            QMTime::Unregister("victim");
            // A target already in the past still waits: a timer added during a pass is first
            // called in the next frame.
            QMTime::Register("newborn", -1, note("newborn"), nullptr);
        },
        nullptr);
    QMTime::Register("victim", 0, note("victim"), nullptr);

    world.step(0.016);
    EXPECT_EQ(fired, (std::vector<std::string>{"again", "killer"}));
    EXPECT_NE(QMTime::GetTimeMeter("again"), nullptr);
    frameAfter(1000);
    EXPECT_EQ(fired, (std::vector<std::string>{"again", "killer", "again", "newborn"}));
    frameAfter(1000);
    EXPECT_EQ(fired.back(), "again");
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(QMTime::count(), 0u);
}

TEST_F(QMTimeTest, StopFromACallbackTakesEffectFromTheNextFrame) {
    // The pass that is running tests every timer; the stop holds the ones that come due later.
    QMTime::Register(
        "a", 0,
        [&] {
            fired.push_back("a");
            QMTime::Stop();
        },
        nullptr);
    QMTime::Register("b", 0, note("b"), nullptr);
    QMTime::Register("c", 500, note("c"), nullptr);
    world.step(0.016);
    // Sorting keeps the check independent of the order in which the pass visits a and b.
    std::sort(fired.begin(), fired.end());
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b"}));
    frameAfter(1000);
    EXPECT_EQ(fired.size(), 2u);
    QMTime::Continue();
    world.step(0.016);
    EXPECT_EQ(fired.back(), "c");
}

TEST_F(QMTimeTest, TargetsAtTheEndsOfTheClockNeitherWrapNorFireEarly) {
    // Adding this delay to the current time would overflow, so the target stays at the maximum.
    QMTime::Register("never", std::numeric_limits<int64_t>::max(), note("never"), nullptr);
    QMTime::RegisterEndTime("far", std::numeric_limits<int64_t>::max(), note("far"), nullptr);
    QMTime::RegisterEndTime("ancient", std::numeric_limits<int64_t>::min(), note("ancient"),
                            nullptr, true);
    EXPECT_EQ(QMTime::GetTimeMeter("never")->targetTime, std::numeric_limits<int64_t>::max());
    // The repeating timer fires once and moves on by one period, which leaves it still far in the
    // past; one frame gives one call.
    frameAfter(1000);
    EXPECT_EQ(fired, (std::vector<std::string>{"ancient"}));
    EXPECT_EQ(QMTime::GetTimeMeter("ancient")->targetTime,
              std::numeric_limits<int64_t>::min() + QMTime::kRepeatPeriodMs);
    EXPECT_NE(QMTime::GetTimeMeter("never"), nullptr);
    EXPECT_NE(QMTime::GetTimeMeter("far"), nullptr);
}

}  // namespace
