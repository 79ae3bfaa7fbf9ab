/*
 * Runs tweens frame by frame in a test world and checks the values they apply, when they end and
 * whether their component stays on the object. A creator such as To, By, From or Begin puts a
 * tween on a game object or reuses the one there, the world's frames advance it, and its end calls
 * the onFinish list in order. Transform tweens stay behind disabled and keep their callbacks,
 * while delay and material tweens are instances that remove themselves. A probe tween exposes the
 * raw progress where no property is of interest.
 */
#include "script/tweeners.h"

#include "script_fixture.h"

#include <cmath>
#include <stdexcept>

using engine::Vec3;
using namespace script;

namespace {

class Tween : public scripttest::WorldTest {};

// A tween that records every value it is handed.
class ProbeTween final : public TweenerBase {
public:
    // One entry per applied step, so the size counts the steps and an empty list means that
    // nothing was applied.
    std::vector<float> values;

protected:
    void onProgress(float v) override { values.push_back(v); }
};

TEST_F(Tween, DelayHoldsBackTheFirstValueUntilItsFrameThenAppliesOneStep) {
    auto& go = make("a");
    auto* t = TweenerBase::Begin<ProbeTween>(go, 1.0f);
    t->delay = 0.5f;
    // Fourteen frames make 14/30 = 0.467 s, still short of the 0.5 s delay.
    frames(14);
    EXPECT_TRUE(t->values.empty());
    EXPECT_EQ(t->progress(), 0.0f);
    frames(1);  // 15 frames of 1/30 s: the delay is over, the overshoot is dropped
    ASSERT_EQ(t->values.size(), 1u);
    EXPECT_NEAR(t->values[0], 1.0f / 30, 1e-6);
}

TEST_F(Tween, FirstStepAppliesOneFrameAndTheEndCallsBackInOrder) {
    auto& go = make("a");
    auto* t = TweenerPosition::To(go, 1.0f, {30, 0, 0});
    std::vector<int> order;
    // The tween is already disabled and marked finished when its callbacks run, so a callback that
    // begins it again starts a new run that lasts.
    t->onFinish().push_back([&](TweenerBase& tw) {
        EXPECT_EQ(&tw, t);
        EXPECT_FALSE(tw.enabled());
        EXPECT_TRUE(tw.isFinished());
        order.push_back(1);
    });
    t->onFinish().push_back([&](TweenerBase&) { order.push_back(2); });

    // The first frame already counts: 1/30 of the way to 30 is 1.
    frames(1);
    EXPECT_NEAR(go.transform().localPosition().x, 1.0f, 1e-4);
    // 29 frames in all make 0.967 s, one frame before the end, so no callback may have run.
    frames(28);
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(t->isFinished());
    frames(1);  // the 30th frame reaches 1 s
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(go.transform().localPosition(), Vec3(30, 0, 0));
    frames(5);
    EXPECT_EQ(order.size(), 2u);  // each once
    // A non-instance tween stays on its object, disabled.
    EXPECT_EQ(TweenerBase::findExact<TweenerPosition>(go), t);
}

TEST_F(Tween, PingPongAndLoopNeverEndByThemselves) {
    auto& a = make("a");
    auto* pp = TweenerBase::Begin<ProbeTween>(a, 0.1f);
    pp->loop = TweenerBase::LoopStyle::PingPong;
    int calls = 0;
    pp->onFinish().push_back([&](TweenerBase&) { ++calls; });
    auto& b = make("b");
    auto* lp = TweenerBase::Begin<ProbeTween>(b, 0.1f);
    lp->loop = TweenerBase::LoopStyle::Loop;
    lp->onFinish().push_back([&](TweenerBase&) { ++calls; });

    // Each frame is half of the 0.1 s duration, so six frames cover three full runs of both
    // tweens.
    frames(6, 0.05);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(pp->enabled());
    // Ping-pong: up to 1, down to 0, up again.
    std::vector<float> expectPp = {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f};
    ASSERT_EQ(pp->values.size(), expectPp.size());
    for (size_t i = 0; i < expectPp.size(); ++i) EXPECT_NEAR(pp->values[i], expectPp[i], 1e-5);
    // Loop: restarts from 0 after each run.
    std::vector<float> expectLp = {0.5f, 1.0f, 0.5f, 1.0f, 0.5f, 1.0f};
    ASSERT_EQ(lp->values.size(), expectLp.size());
    for (size_t i = 0; i < expectLp.size(); ++i) EXPECT_NEAR(lp->values[i], expectLp[i], 1e-5);
}

// A tween begun again is a new run: it is not finished until that run ends, whether it was
// begun from outside after its end or from its own finish callback. Only the second is a loop
// of runs; a loop ends being one once the tween is begun from anywhere else.
TEST_F(Tween, BegunAgainItIsNotFinishedUntilItsNewRunEnds) {
    auto& go = make("a");
    auto* t = TweenerBase::Begin<ProbeTween>(go, 0.1f);
    EXPECT_FALSE(t->isLooping());
    // A run of 0.1 s takes three frames of 1/30 s; the frame counts in this test build on that.
    frames(3);
    ASSERT_TRUE(t->isFinished());

    EXPECT_EQ(TweenerBase::Begin<ProbeTween>(go, 0.1f), t) << "the object's own tween, reused";
    EXPECT_FALSE(t->isFinished());
    EXPECT_FALSE(t->isLooping()) << "begun from outside its callbacks";
    frames(2);
    EXPECT_FALSE(t->isFinished()) << "two of the new run's three frames";
    frames(1);
    EXPECT_TRUE(t->isFinished());

    // Begun again from its own finish, twice: each round runs unfinished and counts as a loop.
    int rounds = 0;
    // Combined with the state read right after each Begin, so one round that starts unfinished
    // turns it false for good.
    bool finishedInRound = true;
    t->onFinish().push_back([&](TweenerBase& tw) {
        // Ends 1 and 2 begin the tween again; end 3 returns early and lets the chain stop.
        if (++rounds > 2) return;
        TweenerBase::Begin<ProbeTween>(go, 0.1f);
        finishedInRound = finishedInRound && tw.isFinished();
    });
    // This begin comes from outside the callbacks, so the loop mark appears only when the first
    // end's callback begins the tween once more.
    TweenerBase::Begin<ProbeTween>(go, 0.1f);
    frames(3);
    EXPECT_EQ(rounds, 1);
    EXPECT_FALSE(finishedInRound);
    EXPECT_FALSE(t->isFinished());
    EXPECT_TRUE(t->isLooping());
    EXPECT_TRUE(t->enabled());
    frames(3);
    EXPECT_EQ(rounds, 2);
    EXPECT_TRUE(t->isLooping());
    frames(3);
    EXPECT_EQ(rounds, 3) << "the third end begins nothing";
    EXPECT_TRUE(t->isFinished());
    EXPECT_FALSE(t->enabled());
    t->onFinish().clear();
    TweenerBase::Begin<ProbeTween>(go, 0.1f);
    EXPECT_FALSE(t->isLooping()) << "begun from outside again: a run that ends";
}

// A finish callback that throws leaves the tween as it was outside its callbacks: what begins
// it later is no loop.
TEST_F(Tween, AThrowingFinishCallbackLeavesNoLoopMarkBehind) {
    auto& go = make("a");
    auto* t = TweenerBase::Begin<ProbeTween>(go, 0.1f);
    t->onFinish().push_back([](TweenerBase&) { throw std::runtime_error("broken step"); });
    // The exception is caught and logged within the frame, so frames() returns normally and the
    // run still counts as finished.
    frames(3);
    EXPECT_TRUE(t->isFinished());
    EXPECT_TRUE(log.contains("broken step")) << log.text();
    t->onFinish().clear();
    TweenerBase::Begin<ProbeTween>(go, 0.1f);
    EXPECT_FALSE(t->isLooping());
}

TEST_F(Tween, FinishEndsARunningTweenAtOnce) {
    auto& go = make("a");
    auto* t = TweenerScale::To(go, 0.4f, {3, 3, 3});
    t->setEase(Ease::BackOut);
    int calls = 0;
    t->onFinish().push_back([&](TweenerBase&) { ++calls; });
    frames(2);
    // Only 0.067 s of 0.4 s have run. Finish applies the end value and calls the callbacks before
    // it returns, so no further frame is needed for calls to be 1.
    t->Finish();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(engine::approx(go.transform().localScale(), {3, 3, 3}));
    EXPECT_TRUE(t->isFinished());
}

TEST_F(Tween, ZeroDurationThroughTheBaseAppliesNothing) {
    auto& go = make("a");
    // Unlike To on a transform tween, the base Begin applies no end value for a zero duration. The
    // tween is switched off without a step, and as no run came to its end it is neither marked
    // finished nor reported to the callbacks.
    auto* t = TweenerBase::Begin<ProbeTween>(go, 0.0f);
    int calls = 0;
    t->onFinish().push_back([&](TweenerBase&) { ++calls; });
    frames(2);
    EXPECT_TRUE(t->values.empty());
    EXPECT_FALSE(t->enabled());
    EXPECT_FALSE(t->isFinished());
    EXPECT_EQ(calls, 0);
}

TEST_F(Tween, DelayTweenIsATimerThatRemovesItself) {
    auto& go = make("a");
    // A wait of zero or less gives null and adds no component, so a caller must check the result
    // before adding a callback, and must do the follow-up work itself.
    EXPECT_EQ(TweenerDelay::Delay(go, 0), nullptr);
    EXPECT_EQ(TweenerDelay::Delay(go, -1), nullptr);
    EXPECT_EQ(go.getComponent<TweenerDelay>(), nullptr);

    auto* d = TweenerDelay::Delay(go, 0.3f);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isInstance());
    int calls = 0;
    d->onFinish().push_back([&](TweenerBase&) { ++calls; });
    frames(2, 0.1);
    EXPECT_EQ(calls, 0);
    frames(1, 0.1);
    EXPECT_EQ(calls, 1);
    // The timer has left the object by the end of the frame that called its callbacks, so d must
    // not be used from here on.
    EXPECT_EQ(go.getComponent<TweenerDelay>(), nullptr);
    // Two delays run side by side on one object.
    auto* d1 = TweenerDelay::Delay(go, 0.1f);
    auto* d2 = TweenerDelay::Delay(go, 0.2f);
    // Each Delay adds a component of its own, so a second timer does not reset the first.
    EXPECT_NE(d1, d2);
    EXPECT_EQ(go.getComponents<TweenerDelay>().size(), 2u);
}

TEST_F(Tween, ReusedTweenKeepsItsCallbacksUnlessCleared) {
    auto& go = make("a");
    int calls = 0;
    auto* t = TweenerPositionY::To(go, 0.1f, 5);
    t->setEase(Ease::QuadIn);
    t->onFinish().push_back([&](TweenerBase&) { ++calls; });
    // Two frames of 0.05 s complete the run; the third shows that the end is not reported twice.
    frames(3, 0.05);
    EXPECT_EQ(calls, 1);
    // To hands back the component already on the object, with its ease and callbacks from the
    // first run, so the old callback counts this end too. A caller that adds a callback on every
    // start must clear the list first or the callbacks pile up.
    auto* again = TweenerPositionY::To(go, 0.1f, 0);
    EXPECT_EQ(again, t);
    EXPECT_EQ(again->ease(), Ease::QuadIn);
    EXPECT_TRUE(again->enabled());
    frames(3, 0.05);
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(go.transform().localPosition().y, 0);
}

TEST_F(Tween, TimeScaleDrivesTheTweens) {
    auto& go = make("a");
    auto* t = TweenerPositionX::To(go, 1.0f, 10);
    // At scale 0 frames pass without any tween time, so 30 of them leave x at its start.
    world.time().setTimeScale(0);
    frames(30);
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 0);
    world.time().setTimeScale(2);
    // 14 frames * 1/30 s * 2 = 0.933 s, just short of the end.
    frames(14);
    EXPECT_TRUE(t->enabled());
    frames(1);  // 15 frames of 1/30 s at double speed make 1 s
    EXPECT_FALSE(t->enabled());
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 10);
}

TEST_F(Tween, ZeroDurationCreatorsApplyTheEndAndReturnDisabled) {
    auto& go = make("a");
    int calls = 0;
    auto* p = TweenerPosition::To(go, 0, {1, 2, 3});
    // The end was applied inside To, before this callback was added; the frames below show that no
    // finish follows later either.
    p->onFinish().push_back([&](TweenerBase&) { ++calls; });
    EXPECT_EQ(go.transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_FALSE(p->enabled());
    // A negative duration is handled like zero: the 4 is in place when the call returns.
    EXPECT_FALSE(TweenerScaleZ::To(go, -1, 4)->enabled());
    EXPECT_FLOAT_EQ(go.transform().localScale().z, 4);
    frames(3);
    EXPECT_EQ(calls, 0);
}

TEST_F(Tween, FromStartsAtTheArgumentAndReturnsToThePresentPlace) {
    auto& go = make("a");
    go.transform().setLocalPosition({10, 0, 0});
    // The run goes from 40 back to 10, so its first frame covers 1/30 of that distance: 40 - 1 =
    // 39.
    TweenerPosition::From(go, 1.0f, {40, 0, 0});
    EXPECT_EQ(go.transform().localPosition(), Vec3(10, 0, 0));  // until the first step
    frames(1);
    EXPECT_NEAR(go.transform().localPosition().x, 39, 1e-4);
    frames(29);
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 10);
}

TEST_F(Tween, RestartedAxisTweenContinuesFromThePresentValue) {
    auto& go = make("a");
    TweenerPositionX::To(go, 1.0f, 30);
    frames(10);
    const float midway = go.transform().localPosition().x;
    EXPECT_NEAR(midway, 10, 1e-3);
    auto* t = TweenerPositionX::To(go, 1.0f, 0);
    // The new run starts at the present 10, not at the first run's 0, so x does not jump; it then
    // takes the full second to reach 0.
    EXPECT_FLOAT_EQ(t->from, midway);
    frames(30);
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 0);
}

TEST_F(Tween, WholeScaleByMultipliesAndAxisByAdds) {
    auto& a = make("a");
    a.transform().setLocalScale({2, 2, 2});
    // The whole-scale form multiplies, 2 * 0.5 = 1, while the axis form below adds, 2 + 0.5 = 2.5.
    TweenerScale::By(a, 0.1f, {0.5f, 0.5f, 0.5f});
    auto& b = make("b");
    b.transform().setLocalScale({2, 2, 2});
    TweenerScaleX::By(b, 0.1f, 0.5f);
    frames(3, 0.05);
    EXPECT_TRUE(engine::approx(a.transform().localScale(), {1, 1, 1}));
    EXPECT_TRUE(engine::approx(b.transform().localScale(), {2.5f, 2, 2}));
}

TEST_F(Tween, AxisTweensOnDifferentAxesCombine) {
    auto& go = make("a");
    TweenerPositionX::To(go, 0.1f, 3);
    TweenerPositionY::To(go, 0.2f, 4);
    TweenerScaleX::To(go, 0.1f, 2);
    TweenerScaleZ::To(go, 0.1f, 5);
    // The x tween ends after two frames and the y tween after four. That x stays at 3 meanwhile,
    // and scale y at 1, shows that an axis tween leaves the other axes alone.
    frames(5, 0.05);
    EXPECT_TRUE(engine::approx(go.transform().localPosition(), {3, 4, 0}));
    EXPECT_TRUE(engine::approx(go.transform().localScale(), {2, 1, 5}));
}

TEST_F(Tween, RememberedAnglesKeepWholeTurns) {
    auto& go = make("a");
    auto* z = TweenerRotationZ::By(go, 1.0f, 720);
    // tr is the object's whole-rotation tween, which remembers angles beyond one turn; the
    // engine's own rotation cannot tell 720 from 0.
    ASSERT_TRUE(z->tr);
    frames(15);
    EXPECT_NEAR(z->tr->rotation().z, 360, 1e-3);
    frames(15);
    EXPECT_NEAR(z->tr->rotation().z, 720, 1e-3);
    EXPECT_TRUE(engine::approx(go.transform().localRotation(), engine::Quat::identity()));
    // This run starts from the remembered 720 and not from the engine's 0, so it ends at 0 instead
    // of -720.
    TweenerRotationZ::By(go, 1.0f, -720);
    frames(10);  // a third of the way back: 480 degrees, which the engine reports as 120
    EXPECT_NEAR(z->tr->rotation().z, 480, 1e-3);
    EXPECT_NEAR(go.transform().localEulerAngles().z, 120, 1e-2);
    frames(20);
    EXPECT_NEAR(z->tr->rotation().z, 0, 1e-3);

    // Axis rotations on different axes combine through the one remembered rotation.
    TweenerRotationX::To(go, 0.1f, 30);
    TweenerRotationY::To(go, 0.1f, 40);
    frames(4, 0.05);
    // The axis creators put this tween on the object; both write their axis into it, so neither
    // overwrites the other's angle.
    auto* whole = TweenerBase::findExact<TweenerRotation>(go);
    EXPECT_TRUE(engine::approx(whole->rotation(), {30, 40, 0}, 1e-3f));
}

TEST_F(Tween, WholeRotationTweenInterpolatesAngles) {
    auto& go = make("a");
    go.transform().setLocalEulerAngles({0, 0, 10});
    // By adds to the present angle, so z runs from 10 to 370: halfway is 10 + 180 = 190, and the
    // engine reports the final 370 as 10.
    auto* r = TweenerRotation::By(go, 0.1f, {0, 0, 360});
    EXPECT_NEAR(r->from.z, 10, 1e-3);
    frames(1, 0.05);
    EXPECT_NEAR(r->rotation().z, 190, 1e-3);
    frames(1, 0.05);
    EXPECT_NEAR(r->rotation().z, 370, 1e-3);
    EXPECT_NEAR(go.transform().localEulerAngles().z, 10, 1e-2);
}

TEST_F(Tween, OvershootingEaseCarriesThePropertyPastItsEnd) {
    auto& go = make("a");
    auto* t = TweenerPositionX::To(go, 1.0f, 100);
    t->setEase(Ease::BackOut);
    float peak = 0;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        // Sampled in every frame, because the run ends at exactly 100 and the end value alone
        // would hide the overshoot.
        peak = std::max(peak, go.transform().localPosition().x);
    }
    EXPECT_GT(peak, 105);
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 100);
}

TEST_F(Tween, BezierMoveFollowsTheCurve) {
    auto& go = make("a");
    // The handles are offsets from their own ends, so the inner points are (0, 3) and (4, 3).
    // Halfway x = (0 + 0 + 12 + 4) / 8 = 2 and y = (9 + 9) / 8 = 2.25.
    TweenerBezier::Move(go, 1.0f, Bezier({0, 0, 0}, {0, 3, 0}, {0, 3, 0}, {4, 0, 0}));
    frames(15);
    EXPECT_TRUE(engine::approx(go.transform().localPosition(), {2, 2.25f, 0}, 1e-3f));
    frames(15);
    EXPECT_TRUE(engine::approx(go.transform().localPosition(), {4, 0, 0}));

    auto& still = make("b");
    auto* t = TweenerBezier::Move(still, 0, Bezier({0, 0, 0}, {}, {}, {1, 2, 3}));
    EXPECT_FALSE(t->enabled());
    EXPECT_EQ(still.transform().localPosition(), Vec3(1, 2, 3));
}

TEST_F(Tween, MaterialTweensRunSideBySideAndRemoveThemselves) {
    auto& go = make("a");
    auto mat = std::make_shared<engine::Material>(nullptr);
    auto* a = TweenMaterialProperty::Begin(go, 0.1f, mat, "_Alpha", 0, 1);
    auto* b = TweenMaterialProperty::Begin(go, 0.2f, mat, "_Fade", 2, 4);
    EXPECT_NE(a, b);
    frames(1, 0.05);
    EXPECT_FLOAT_EQ(mat->getFloat("_Alpha"), 0.5f);
    // A quarter of the 0.2 s has passed: 2 + (4 - 2) * 0.25 = 2.5.
    EXPECT_FLOAT_EQ(mat->getFloat("_Fade"), 2.5f);
    frames(3, 0.05);
    EXPECT_FLOAT_EQ(mat->getFloat("_Alpha"), 1);
    EXPECT_FLOAT_EQ(mat->getFloat("_Fade"), 4);
    EXPECT_EQ(go.getComponent<TweenMaterialProperty>(), nullptr);

    // A zero duration writes the end value and returns null, where the transform creators return a
    // disabled tween. A null material gives null as well, so the result needs a check before use.
    EXPECT_EQ(TweenMaterialProperty::Begin(go, 0, mat, "_Alpha", 0, 0.25f), nullptr);
    EXPECT_FLOAT_EQ(mat->getFloat("_Alpha"), 0.25f);
    EXPECT_EQ(TweenMaterialProperty::Begin(go, 1, nullptr, "_Alpha", 0, 1), nullptr);
    EXPECT_EQ(go.getComponent<TweenMaterialProperty>(), nullptr);
}

TEST_F(Tween, CallbackThatDestroysTheObjectEndsTheStepSafely) {
    auto& go = make("a");
    auto* d = TweenerDelay::Delay(go, 0.1f);
    int later = 0;
    // Destroying the object takes the tween and its callback list with it, so the step must stop
    // here and not go on to the second callback.
    d->onFinish().push_back([&](TweenerBase&) { engine::destroyNow(&go); });
    d->onFinish().push_back([&](TweenerBase&) { ++later; });
    frames(3, 0.05);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(world.find("a"), nullptr);
}

}  // namespace
