/*
 * Tests three ways to run a callback later: a delegate that carries its own argument, a component
 * that relays its object's life-cycle events, and a component that calls back once after a delay.
 * The two components act when the world is stepped or the object is switched or destroyed, so
 * their tests drive frames of 0.1 s and compare what was recorded. DelayCall::Begin arms the one
 * component on an object, and the callback is set on the pointer it returns.
 */
#include "core/callback.h"
#include "core/delay_call.h"
#include "core/life_circle_callback.h"

#include "core_fixture.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using core::DelayCall;
using core::LifeCircleCallback;

enum class Position { Member = 1, Leader = 3 };

TEST(CallBackDelegateTest, NotifyPassesTheBoundParameter) {
    std::vector<int> seen;
    core::CallBackDelegate<int> seven([&](int v) { seen.push_back(v); }, 7);
    // Calls go through the base reference, so this also proves that notify is virtual.
    core::CallBackDelegateBase& untyped = seven;
    untyped.notify();
    untyped.notify();
    EXPECT_EQ(seen, (std::vector<int>{7, 7}));

    Position got = Position::Member;
    core::CallBackDelegate<Position> position([&](Position p) { got = p; }, Position::Leader);
    position.notify();
    EXPECT_EQ(got, Position::Leader);

    auto text = std::make_shared<std::string>("payload");
    std::string received;
    core::CallBackDelegate<std::shared_ptr<std::string>> object(
        [&](std::shared_ptr<std::string> s) { received = *s; }, text);
    object.notify();
    EXPECT_EQ(received, "payload");

    core::CallBackDelegate<bool> unbound(nullptr, true);
    EXPECT_NO_THROW(unbound.notify());

    core::CallBackDelegateBase bare;
    // The inner catch checks the message and rethrows, so that the outer check can still see the
    // exception type.
    EXPECT_THROW(
        {
            try {
                bare.notify();
            } catch (const std::logic_error& e) {
                EXPECT_STREQ(e.what(), "you must override this method");
                throw;
            }
        },
        std::logic_error);
}

class LifeCycleTest : public coretest::CoreWorldTest {};

TEST_F(LifeCycleTest, LifeCircleCallbackRelaysWhatIsSet) {
    engine::GameObject* go = engine::GameObject::create("Relay");
    LifeCircleCallback* relay = LifeCircleCallback::Get(go);
    // The first Get adds the component and later ones return it, so callbacks set by several
    // callers land on one object.
    EXPECT_EQ(LifeCircleCallback::Get(go), relay);
    EXPECT_EQ(go->getComponents<LifeCircleCallback>().size(), 1u);

    std::vector<std::string> seen;
    auto note = [&](const char* what) {
        return [&seen, what](LifeCircleCallback& self) {
            EXPECT_NE(&self, nullptr);
            seen.push_back(what);
        };
    };
    relay->onStart = note("start");
    relay->onUpdate = note("update");
    relay->onDisable = note("disable");
    relay->onEnable = note("enable");
    relay->onDestroy = note("destroy");
    // onLateUpdate is left unset: skipped.
    world.step(0.1);
    go->setActive(false);
    go->setActive(true);
    // Destroying an active object raises disable before destroy, which is why disable is recorded
    // twice.
    engine::destroyNow(go);
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "update", "disable", "enable", "disable",
                                              "destroy"}));
}

class DelayCallTest : public coretest::CoreWorldTest {
protected:
    // Frames of 0.1 s until the count of calls changes; the frame number, or -1.
    int framesUntilCall(int& calls, int limit = 30) {
        // calls is a reference because the callback changes it during step; the limit lets a call
        // that never comes end as -1.
        int before = calls;
        for (int frame = 1; frame <= limit; ++frame) {
            world.step(0.1);
            if (calls != before) return frame;
        }
        return -1;
    }
    engine::GameObject* go = engine::GameObject::create("Popup");
};

TEST_F(DelayCallTest, CallsBackOnceAfterTheDelayThenDisables) {
    int calls = 0;
    DelayCall* call = DelayCall::Begin(go, 0.4);
    // Setting the callback after Begin works because the delay is tested only in later frames,
    // even for a delay of 0.
    call->callback = [&] { ++calls; };
    // The first test is in the start of the next frame: due 0.4 s after it.
    EXPECT_EQ(framesUntilCall(calls), 5);
    EXPECT_FALSE(call->enabled());
    EXPECT_EQ(framesUntilCall(calls, 10), -1);
    EXPECT_EQ(calls, 1);
}

TEST_F(DelayCallTest, BeginAgainRestartsTheDelayAndOnlyTheLastCallbackRuns) {
    std::vector<std::string> calls;
    DelayCall::Begin(go, 0.4)->callback = [&] { calls.push_back("first"); };
    world.step(0.1);
    world.step(0.1);
    // Two frames of the first delay have passed; re-arming drops both that progress and the first
    // callback.
    DelayCall* again = DelayCall::Begin(go, 0.4);
    again->callback = [&] { calls.push_back("second"); };
    EXPECT_EQ(go->getComponents<DelayCall>().size(), 1u);
    int frame = 0;
    while (calls.empty() && frame < 30) {
        world.step(0.1);
        ++frame;
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    EXPECT_EQ(frame, 5);  // 0.4 s counted from the first test after the re-arming
}

TEST_F(DelayCallTest, StandsStillAtTimeScaleZeroAndRestartsAfterBeingSwitchedOff) {
    int calls = 0;
    DelayCall::Begin(go, 0.3)->callback = [&] { ++calls; };
    world.step(0.1);
    world.time().setTimeScale(0);
    for (int i = 0; i < 20; ++i) world.step(0.1);
    EXPECT_EQ(calls, 0);
    world.time().setTimeScale(1);

    go->setActive(false);
    for (int i = 0; i < 10; ++i) world.step(0.1);
    EXPECT_EQ(calls, 0);
    go->setActive(true);
    // The full delay again from the first frame after it was switched back on.
    EXPECT_EQ(framesUntilCall(calls), 4);
}

TEST_F(DelayCallTest, ZeroDelayFiresAtTheFirstTestAndACallbackMayArmAgain) {
    int calls = 0;
    // chain refers to itself by reference and stops re-arming at the third call. With 0.2 s each,
    // the two further calls fit in ten frames.
    std::function<void()> chain = [&] {
        if (++calls < 3) DelayCall::Begin(go, 0.2)->callback = chain;
    };
    DelayCall::Begin(go, 0)->callback = chain;
    world.step(0.1);
    EXPECT_EQ(calls, 1);
    for (int i = 0; i < 10; ++i) world.step(0.1);
    EXPECT_EQ(calls, 3);

    // A callback that destroys the object at once leaves nothing dangling.
    engine::GameObject* other = engine::GameObject::create("Other");
    // The callback removes the very component that is running it, so DelayCall may not touch its
    // own members after the call.
    DelayCall::Begin(other, 0)->callback = [other] { engine::destroyNow(other); };
    world.step(0.1);
    EXPECT_EQ(engine::GameObject::find("Other"), nullptr);
}

}  // namespace
