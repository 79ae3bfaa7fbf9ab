#include "script/ftimer.h"

#include "script_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/input_script.h"
#include "script/action_player.h"
#include "script/register.h"
#include "script/tweeners.h"

using script::FTimer;

namespace {

class Timer : public scripttest::WorldTest {};

TEST_F(Timer, NoDelayCallsBackBeforeReturning) {
    int calls = 0;
    FTimer::addTimer(0, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    FTimer::addTimer(-1, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
    // The persistent object exists from the first call on.
    ASSERT_NE(FTimer::gameObject(), nullptr);
    EXPECT_EQ(FTimer::gameObject()->name(), "FTimer");
    EXPECT_TRUE(FTimer::gameObject()->isPersistent());
}

TEST_F(Timer, TimersFireInTheOrderOfTheirDelays) {
    std::vector<std::string> fired;
    FTimer::addTimer(1.0f, [&] { fired.push_back("1s"); });
    FTimer::addTimer(0.5f, [&] { fired.push_back("0.5s"); });
    FTimer::addTimer(0.5f, nullptr);  // ignored
    frames(14);
    EXPECT_TRUE(fired.empty());
    frames(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"0.5s"}));
    frames(15);
    EXPECT_EQ(fired, (std::vector<std::string>{"0.5s", "1s"}));
    EXPECT_EQ(FTimer::Finish(), 0);
}

TEST_F(Timer, FinishFiresEveryPendingTimerOnce) {
    EXPECT_EQ(FTimer::Finish(), 0);
    EXPECT_EQ(FTimer::gameObject(), nullptr);  // Finish creates nothing

    int calls = 0;
    int added = 0;
    for (float d : {1.0f, 2.0f, 3.0f}) FTimer::addTimer(d, [&] { ++calls; });
    // A timer added by a callback waits for its own time.
    FTimer::addTimer(4.0f, [&] { FTimer::addTimer(1.0f, [&] { ++added; }); });
    EXPECT_EQ(FTimer::Finish(), 4);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(FTimer::Finish(), 1);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(FTimer::Finish(), 0);
}

TEST_F(Timer, ScaledTimeHoldsTimersWhileTheScaleIsZero) {
    int calls = 0;
    world.time().setTimeScale(0);
    FTimer::addTimer(0.1f, [&] { ++calls; });
    frames(30);
    EXPECT_EQ(calls, 0);
    world.time().setTimeScale(1);
    frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(Timer, CallbackOfAGoneOwnerIsDropped) {
    auto& screen = make("Screen");
    auto& other = make("Other");
    std::vector<std::string> fired;
    FTimer::addTimer(0.1f, screen, [&] { fired.push_back("screen"); });
    FTimer::addTimer(0.1f, other, [&] { fired.push_back("other"); });
    engine::destroy(&screen);
    // A dead owner at the time of the call drops it too, even without a delay.
    FTimer::addTimer(0, screen, [&] { fired.push_back("late"); });
    frames(4);
    EXPECT_EQ(fired, (std::vector<std::string>{"other"}));
}

TEST_F(Timer, SubscribedTimerEndsWithItsHandleOrItsOwner) {
    auto& screen = make("Screen");
    std::vector<std::string> fired;
    engine::Subscription kept = FTimer::subscribeTimer(0.1f, [&] { fired.push_back("kept"); });
    engine::Subscription dropped =
        FTimer::subscribeTimer(0.1f, [&] { fired.push_back("dropped"); });
    engine::Subscription owned =
        FTimer::subscribeTimer(0.1f, [&] { fired.push_back("owned"); }, &screen);
    dropped.reset();
    engine::destroy(&screen);
    EXPECT_FALSE(owned.connected());
    // A callback that ran at once gives no handle.
    EXPECT_FALSE(FTimer::subscribeTimer(0, [&] { fired.push_back("now"); }).connected());
    frames(4);
    EXPECT_EQ(fired, (std::vector<std::string>{"now", "kept"}));
    EXPECT_FALSE(kept.connected());  // fired: the handle is inert
    kept.reset();
}

TEST_F(Timer, PersistentObjectIsMadeAgainWhenDestroyed) {
    int calls = 0;
    FTimer::addTimer(5.0f, [&] { ++calls; });
    engine::GameObject* first = FTimer::gameObject();
    engine::destroy(first);
    frames(1);
    EXPECT_EQ(FTimer::gameObject(), nullptr);
    EXPECT_EQ(FTimer::Finish(), 0);
    FTimer::addTimer(0.1f, [&] { ++calls; });
    ASSERT_NE(FTimer::gameObject(), nullptr);
    frames(4);
    EXPECT_EQ(calls, 1);
}

// The line script's waitidle waits while one of the game's tweens that ends runs under its
// root, or while any timer is pending (whatever root it names); a looping tween, a finished one
// and one outside the root keep nothing busy.
TEST_F(Timer, WaitIdleSeesPendingTimersAndTweensThatStillRun) {
    script::registerScriptComponents();  // installs the game's probe
    engine::GameObject& root = make("UIRoot");
    EXPECT_EQ(engine::InputScriptRunner::busyUnder(root), "");
    FTimer::addTimer(0.5f, [] {});
    EXPECT_EQ(engine::InputScriptRunner::busyUnder(*FTimer::gameObject()), "a timer on FTimer");
    EXPECT_EQ(engine::InputScriptRunner::busyUnder(root), "a timer on FTimer");
    auto* grow = script::TweenerBase::Begin<script::TweenerScale>(make("Icon", &root), 0.3f);
    ASSERT_NE(grow, nullptr);
    auto* spin = script::TweenerBase::Begin<script::TweenerRotation>(make("Spin", &root), 0.3f);
    spin->loop = script::TweenerBase::LoopStyle::Loop;
    script::TweenerBase::Begin<script::TweenerScale>(make("Elsewhere"), 2.0f);
    EXPECT_EQ(engine::InputScriptRunner::busyUnder(root), "TweenerScale on UIRoot/Icon and 1 more tweens or timers");
    frames(10);
    EXPECT_EQ(engine::InputScriptRunner::busyUnder(root), "a timer on FTimer") << "the growth ended";
    frames(6);
    EXPECT_EQ(engine::InputScriptRunner::busyUnder(root), "") << "the timer fired, the spin goes on";
}


// An idle pulse as the chapter map's chests play it: a timer, then three beats, for ever. The
// timer and the first beat (begun from the timer's end) keep the root busy; the two beats the
// scale tween begins from its own finish are a loop of runs and leave it idle, long enough in
// every round for a waitidle to end.
TEST_F(Timer, WaitIdleCountsATweenBegunAgainFromItsOwnFinishAsALoop) {
    script::registerScriptComponents();
    engine::GameObject& root = make("UIRoot");
    engine::GameObject& box = make("Box", &root);
    script::ActionPlayer::Get(box).playAction(
        "Repeat(10000,Sequence(Delay(1),ScaleTo(0.9,0.9,0.9,0.1),ScaleTo(1.1,1.1,1.1,0.12),"
        "ScaleTo(1,1,1,0.5)))");
    std::vector<std::string> seen;  // each answer of the probe, once for a run of equal ones
    int idleRun = 0;
    int shortestIdleRun = 1000;
    for (int frame = 0; frame < 150; ++frame) {
        const std::string busy = engine::InputScriptRunner::busyUnder(root);
        if (seen.empty() || seen.back() != busy) {
            if (!seen.empty() && seen.back().empty()) shortestIdleRun = std::min(shortestIdleRun, idleRun);
            seen.push_back(busy);
            idleRun = 0;
        }
        if (busy.empty()) ++idleRun;
        frames(1);
    }
    const std::vector<std::string> round = {"a timer on UIRoot/Box", "TweenerScale on UIRoot/Box", ""};
    ASSERT_GE(seen.size(), 7u) << "two rounds and the third begun";
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], round[i % 3]) << "answer " << i;
    EXPECT_GE(shortestIdleRun, 15) << "the two later beats, 0.62 s";
}

}  // namespace
