// Toolkit tweens: easing formulas, keyed curves, values at chosen times for each style, delay,
// time scale, reverse, Begin reusing the tween, and finish callbacks with one-shot entries.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/game_object.h"
#include "engine/input_script.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/panel.h"
#include "gui/spring.h"
#include "gui/ui_root.h"
#include "gui/tweens.h"
#include "gui/widget.h"

using namespace engine;
using namespace gui;

namespace {

TEST(EaseTest, MethodsAtChosenFactors) {
    struct Case {
        TweenMethod method;
        float t;
        float expect;
    };
    // The three BounceOut factors fall in different arcs of the formula. At 0.5 it is 7.5625 *
    // (0.5 - 1.5/2.75)^2 + 0.75 = 0.765625. BounceIn mirrors it as 1 - BounceOut(1 - t), so 0.5
    // gives 0.234375 and 0.1 uses the value at 0.9.
    const Case cases[] = {
        {TweenMethod::Linear, 0.25f, 0.25f},
        {TweenMethod::EaseIn, 0.5f, 1 - std::cos(kPi / 4)},  // 0.29289
        {TweenMethod::EaseOut, 0.5f, std::sin(kPi / 4)},     // 0.70711
        {TweenMethod::EaseInOut, 0.25f, (1 - std::cos(kPi / 4)) / 2},
        {TweenMethod::EaseInOut, 0.5f, 0.5f},
        {TweenMethod::BounceOut, 0.2f, 7.5625f * 0.04f},
        {TweenMethod::BounceOut, 0.5f, 0.765625f},
        {TweenMethod::BounceOut, 0.9f, 0.988125f},
        {TweenMethod::BounceIn, 0.5f, 0.234375f},
        {TweenMethod::BounceIn, 0.1f, 1 - 0.988125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(toString(c.method)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(ease(c.method, c.t), c.expect, 1e-5f);
    }
    // Each formula has to start at 0 and end at 1, or a tween would jump at its ends. Curve is not
    // in the list because its shape comes from its keys.
    for (TweenMethod m : {TweenMethod::Linear, TweenMethod::EaseIn, TweenMethod::EaseOut,
                          TweenMethod::EaseInOut, TweenMethod::BounceIn, TweenMethod::BounceOut}) {
        EXPECT_NEAR(ease(m, 0), 0, 1e-6f) << toString(m);
        EXPECT_NEAR(ease(m, 1), 1, 1e-6f) << toString(m);
    }
}

TEST(AnimationCurveTest, HermiteSegmentsClampedAtTheEnds) {
    AnimationCurve line = AnimationCurve::linear(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(line.evaluate(0.25f), 0.25f);
    AnimationCurve smooth = AnimationCurve::easeInOut(0, 0, 2, 10);
    // s = 0.25: 3s^2 - 2s^3 = 0.15625.
    EXPECT_FLOAT_EQ(smooth.evaluate(0.5f), 1.5625f);
    // Halfway, s = 0.5 gives 3 * 0.25 - 2 * 0.125 = 0.5, which is 5 on the 0 to 10 range. Times
    // before the first key or after the last take that key's value, and a curve without keys gives
    // 0.
    EXPECT_FLOAT_EQ(smooth.evaluate(1), 5);
    EXPECT_FLOAT_EQ(smooth.evaluate(-3), 0);
    EXPECT_FLOAT_EQ(smooth.evaluate(9), 10);
    EXPECT_FLOAT_EQ(AnimationCurve().evaluate(0.5f), 0);

    // Keys added out of order are sorted; an infinite tangent makes a step.
    AnimationCurve steps;
    steps.addKey({1, 5, 0, 0});
    // A key is time, value, incoming tangent, outgoing tangent. The infinite outgoing tangent
    // holds the value 2 right up to the next key, which takes over exactly at its own time.
    steps.addKey({0, 2, 0, INFINITY});
    ASSERT_EQ(steps.keys().front().time, 0);
    EXPECT_FLOAT_EQ(steps.evaluate(0.99f), 2);
    EXPECT_FLOAT_EQ(steps.evaluate(1), 5);

    // Overshooting tangents go past the end values between the keys.
    AnimationCurve overshoot({{0, 0, 0, 3}, {1, 1, 3, 0}});
    // With both inner tangents at 3, the Hermite sum at 0.3 is 0.216 + 3 * 0.147 - 3 * 0.063 =
    // 0.468, above the 0.3 of a straight line. With flat tangents it would be only 0.216.
    EXPECT_GT(overshoot.evaluate(0.3f), 0.3f);

    // A baked function comes back close to the function.
    AnimationCurve baked = AnimationCurve::bake([](float t) { return std::sin(t * kPi / 2); }, 8);
    // Eight segments need nine keys, one more than the count passed in.
    EXPECT_EQ(baked.length(), 9);
    EXPECT_NEAR(baked.evaluate(0.3f), std::sin(0.3f * kPi / 2), 1e-4f);

    // Template form.
    nlohmann::json j = smooth;
    EXPECT_EQ(j.dump(), "[[0.0,0.0,0.0,0.0],[2.0,10.0,0.0,0.0]]");
    EXPECT_EQ(j.get<AnimationCurve>(), smooth);
    // A key must carry all four numbers; a shorter one is refused instead of being filled up with
    // zeros.
    EXPECT_THROW(nlohmann::json::parse("[[0, 1]]").get<AnimationCurve>(),
                 nlohmann::json::exception);
}

// Fixture with one object in a world that is stepped by hand, so each test chooses the exact times
// at which it looks. The log is declared before the world and so outlives it, and the object is
// made in the constructor body, once the world exists.
class TweenTest : public ::testing::Test {
public:
    TweenTest() { go = GameObject::create("Go"); }
    // A quarter second is exact in binary, so steps add up without rounding and four of them end a
    // one second tween precisely.
    void frame(double dt = 0.25) { world.step(dt); }
    void frames(int n) { world.runFrames(n, 0.25); }
    float x() const { return go->transform().localPosition().x; }

    LogCapture log;
    World world;
    GameObject* go;
};

TEST_F(TweenTest, OnceMovesFromCurrentValueAndFinishesOnce) {
    go->transform().setLocalPosition({20, 0, 0});
    // Begin takes the object's present position as the start, so this run goes from 20 to 120, 25
    // units per quarter second.
    TweenPosition* t = TweenPosition::Begin(*go, 1.0, {120, 0, 0});
    int finished = 0;
    t->onFinished.add([&] {
        ++finished;
        // The tween is current only while its callbacks run; the end of the test finds null again.
        EXPECT_EQ(UITweener::current(), t);
    });
    // Nothing moves before the first update.
    EXPECT_FLOAT_EQ(x(), 20);
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        frame();
        seen.push_back(x());
    }
    // The fourth frame reaches the end. The two frames after it show that the finished tween
    // neither moves the object further nor calls back again.
    EXPECT_EQ(seen, (std::vector<float>{45, 70, 95, 120, 120, 120}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(t->enabled());
    EXPECT_FLOAT_EQ(t->tweenFactor(), 1);
    EXPECT_EQ(UITweener::current(), nullptr);
}

TEST_F(TweenTest, MethodsShapeTheValue) {
    struct Case {
        TweenMethod method;
        float expectAtHalf;
    };
    const Case cases[] = {{TweenMethod::Linear, 50},
                          {TweenMethod::EaseIn, 100 * (1 - std::cos(kPi / 4))},
                          {TweenMethod::EaseOut, 100 * std::sin(kPi / 4)},
                          {TweenMethod::EaseInOut, 50},
                          {TweenMethod::BounceOut, 76.5625f},
                          {TweenMethod::BounceIn, 23.4375f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(toString(c.method));
        // Begin starts from wherever the object is, so the position left by the previous case has
        // to be put back to 0 first.
        go->transform().setLocalPosition({0, 0, 0});
        TweenPosition* t = TweenPosition::Begin(*go, 1.0, {100, 0, 0});
        // Set after Begin, because Begin puts a reused tween back to Linear.
        t->setMethod(c.method);
        frame(0.5);
        EXPECT_NEAR(x(), c.expectAtHalf, 1e-3f);
    }
    // A keyed curve replaces the method.
    go->transform().setLocalPosition({0, 0, 0});
    TweenPosition* t = TweenPosition::Begin(*go, 1.0, {100, 0, 0});
    t->setAnimationCurve(AnimationCurve::easeInOut(0, 0, 1, 1));
    EXPECT_EQ(t->method(), TweenMethod::Curve);
    frame(0.25);
    // At s = 0.25 the curve gives 3 * 0.0625 - 2 * 0.015625 = 0.15625, so x is 15.625.
    EXPECT_NEAR(x(), 15.625f, 1e-3f);
}

TEST_F(TweenTest, LoopAndPingPongAtChosenTimes) {
    struct Case {
        TweenStyle style;
        std::vector<float> factors;
    };
    // Steps of 0.4 s over a duration of 1 s. At 1.2 s Loop wraps to 0.2, while PingPong has turned
    // and stands at 1 - 0.2 = 0.8. At 2.0 s both are back at 0.
    const Case cases[] = {
        {TweenStyle::Loop, {0.4f, 0.8f, 0.2f, 0.6f, 0.0f, 0.4f}},
        {TweenStyle::PingPong, {0.4f, 0.8f, 0.8f, 0.4f, 0.0f, 0.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toString(c.style));
        go->transform().setLocalPosition({0, 0, 0});
        TweenPosition* t = TweenPosition::Begin(*go, 1.0, {100, 0, 0});
        t->setStyle(c.style);
        int finished = 0;
        // The second case gets the same tween component again, so set is used to replace entries
        // where add would pile them up.
        t->onFinished.set([&] { ++finished; });
        for (size_t i = 0; i < c.factors.size(); ++i) {
            frame(0.4);
            EXPECT_NEAR(t->tweenFactor(), c.factors[i], 1e-5f) << "frame " << i + 1;
            EXPECT_NEAR(x(), 100 * c.factors[i], 1e-3f);
        }
        EXPECT_EQ(finished, 0);
        EXPECT_TRUE(t->enabled());
        // Callbacks outlive Begin, and this one refers to a counter that ends with the loop pass,
        // so it must go before the next case.
        t->onFinished.clear();
    }
}

TEST_F(TweenTest, PingPongTurnsAtEachEnd) {
    TweenAlpha* t = TweenAlpha::Begin(*go, 0.5, 0.0f);
    t->setStyle(TweenStyle::PingPong);
    // 0.4 s of 0.5 s is a factor of 0.8. The next step overshoots by 0.3 s, or 0.6 of the
    // duration, which leaves 1 - 0.6 = 0.4 on the way back.
    frame(0.4);
    EXPECT_TRUE(t->isPlayingForward());
    frame(0.4);  // 0.8 s: past the end by 0.3, coming back
    EXPECT_FALSE(t->isPlayingForward());
    EXPECT_NEAR(t->tweenFactor(), 0.4f, 1e-5f);
}

TEST_F(TweenTest, DelayComesFirstAndItsLeftoverCounts) {
    TweenPosition* t = TweenPosition::Begin(*go, 1.0, {100, 0, 0}, 0.3);
    frame(0.2);
    EXPECT_FLOAT_EQ(x(), 0);
    frame(0.2);  // 0.1 s past the delay
    EXPECT_NEAR(x(), 10, 1e-4f);
    // Restarting brings the delay back.
    t->resetToBeginning();
    // The new delay of 0.3 s is still running, so the object keeps its old x of 10: the reset
    // itself does not move it. Without the delay this frame would already give 20.
    frame(0.2);
    EXPECT_NEAR(x(), 10, 1e-4f);
    // Again 0.1 s past the delay, so the tween itself now writes 10.
    frame(0.2);
    EXPECT_NEAR(x(), 10, 1e-4f);
}

TEST_F(TweenTest, TimeScaleOnlyWhenAsked) {
    world.time().setTimeScale(0.5);
    // Left as Begin made it, this tween ignores the time scale and gets the full 0.5 s; the other
    // one gets 0.5 * 0.5 = 0.25 s.
    TweenPosition* unscaled = TweenPosition::Begin(*go, 1.0, {100, 0, 0});
    GameObject* other = GameObject::create("Other");
    TweenPosition* scaled = TweenPosition::Begin(*other, 1.0, {100, 0, 0});
    scaled->setIgnoreTimeScale(false);
    frame(0.5);
    EXPECT_NEAR(unscaled->tweenFactor(), 0.5f, 1e-5f);
    EXPECT_NEAR(scaled->tweenFactor(), 0.25f, 1e-5f);
}

TEST_F(TweenTest, ReverseRunsBackToTheStartAndFinishesThere) {
    TweenPosition* t = TweenPosition::Begin(*go, 1.0, {100, 0, 0});
    // The forward run ends before the callback is added, so the counter sees the reverse run
    // alone.
    frame(1.0);
    int finished = 0;
    t->onFinished.add([&] { ++finished; });
    t->playReverse();
    frame(0.25);
    EXPECT_NEAR(x(), 75, 1e-4f);
    // Three of these frames bring the tween back to its start; the fourth would show a second
    // finish if there were one.
    frames(4);
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_EQ(finished, 1);
}

TEST_F(TweenTest, BeginReusesTheTweenOfThatKindAndResetsItsShape) {
    auto* w = go->addComponent<UIWidget>();
    TweenAlpha* first = TweenAlpha::Begin(*go, 1.0, 0.0f);
    first->setStyle(TweenStyle::PingPong);
    first->setMethod(TweenMethod::EaseIn);
    // The long delay keeps the first run from writing the alpha, so the 0.5 set by hand below is
    // what the second Begin finds as its start.
    first->setDelay(2);
    int finished = 0, interruptedOnce = 0;
    first->onFinished.add([&] { ++finished; });
    first->onFinished.addOneShot([&] { ++interruptedOnce; });
    frame(0.5);  // still in the delay
    w->setAlpha(0.5f);

    TweenAlpha* second = TweenAlpha::Begin(*go, 1.0, 1.0f);
    EXPECT_EQ(second, first);
    EXPECT_EQ(go->getComponents<TweenAlpha>().size(), 1u);
    EXPECT_EQ(second->style(), TweenStyle::Once);
    EXPECT_EQ(second->method(), TweenMethod::Linear);
    EXPECT_EQ(second->delay(), 0);
    EXPECT_FLOAT_EQ(second->from(), 0.5f);
    EXPECT_FLOAT_EQ(second->to(), 1.0f);
    // Another kind is a separate component.
    EXPECT_NE(static_cast<UITweener*>(TweenColor::Begin(*go, 1.0, Color::black())),
              static_cast<UITweener*>(second));
    // Halfway from 0.5 to 1 is 0.75. It also shows that the delay of 2 s is gone, as the old one
    // would still be holding the tween back.
    frame(0.5);
    EXPECT_NEAR(w->alpha(), 0.75f, 1e-5f);
    frames(3);
    // Lasting callbacks survive Begin; the interrupted run's one-shot went with that run.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(interruptedOnce, 0);
}

TEST_F(TweenTest, OneShotFinishEntriesFireOnce) {
    TweenScale* t = TweenScale::Begin(*go, 0.5, {2, 2, 2});
    std::vector<std::string> calls;
    t->onFinished.add([&] { calls.push_back("always"); });
    t->onFinished.addOneShot([&] { calls.push_back("once"); });
    frames(3);
    // Entries run in the order they were added. The second run below adds only "always", because
    // the one-shot was removed when it fired.
    EXPECT_EQ(calls, (std::vector<std::string>{"always", "once"}));
    TweenScale::Begin(*go, 0.5, {1, 1, 1});
    frames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"always", "once", "always"}));
    EXPECT_TRUE(approx(go->transform().localScale(), {1, 1, 1}));

    // Cleared and replaced by one entry.
    t->onFinished.set([&] { calls.push_back("replaced"); }, true);
    TweenScale::Begin(*go, 0.5, {3, 3, 3});
    frames(3);
    EXPECT_EQ(calls.back(), "replaced");
    EXPECT_TRUE(t->onFinished.empty());
}

TEST_F(TweenTest, FinishCallbacksMayRestartDestroyOrThrow) {
    TweenPosition* t = TweenPosition::Begin(*go, 0.5, {100, 0, 0});
    int runs = 0;
    // A one-shot that restarts the tween runs once, though its restart finishes again.
    t->onFinished.addOneShot([&] {
        ++runs;
        TweenPosition::Begin(*go, 0.5, {0, 0, 0});
    });
    t->onFinished.add([] { throw std::runtime_error("finish failed"); });
    bool after = false;
    t->onFinished.add([&] { after = true; });
    // Two frames end the first run. Its callbacks restart the tween, throw and set a flag, in that
    // order: the exception is logged and does not keep the later entry from running.
    frames(2);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(after);
    EXPECT_TRUE(log.contains(LogLevel::Error, "finish failed")) << log.text();
    // The restart made inside the callback has to hold: finishing the old run must not switch the
    // tween off afterwards.
    EXPECT_TRUE(t->enabled());
    frames(2);
    EXPECT_FLOAT_EQ(x(), 0);

    // Destroying the object from its own finish callback is fine.
    GameObject* doomed = GameObject::create("Doomed");
    // The callback destroys the tween that is calling it, together with the callback list being
    // run, so the finish code must not rely on either of them afterwards.
    TweenAlpha::Begin(*doomed, 0.1, 0.0f)->onFinished.add([doomed] { destroyNow(doomed); });
    frames(2);
    EXPECT_EQ(GameObject::find("Doomed"), nullptr);
}

TEST_F(TweenTest, ZeroDurationJumpsAtOnceAndFinishesInTheNextUpdate) {
    int finished = 0;
    // The end value is written inside Begin, with no frame needed. The finish waits for the next
    // update, so a callback added after Begin is still told.
    TweenPosition* t = TweenPosition::Begin(*go, 0, {7, 0, 0});
    t->onFinished.add([&] { ++finished; });
    EXPECT_FLOAT_EQ(x(), 7);
    EXPECT_EQ(finished, 0);
    frame();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(t->enabled());
}

TEST_F(TweenTest, KindsWriteTheirProperties) {
    auto* w = go->addComponent<UIWidget>();
    w->setDimensions(100, 40);
    w->setColor({1, 1, 1, 1});
    GameObject* panelGo = GameObject::create("Panel");
    auto* panel = panelGo->addComponent<UIPanel>();

    TweenColor::Begin(*go, 1.0, {0, 0.5f, 1, 0});
    TweenWidth::Begin(*go, 1.0, 103);
    TweenHeight::Begin(*go, 1.0, 20);
    // The angles themselves are blended, so halfway to 360 is 180. A blend along the shortest turn
    // would see no difference between 0 and 360 and stay still.
    TweenRotation::Begin(*go, 1.0, {0, 0, 360});
    // This object has a panel and no widget, so the tween drives the panel's alpha.
    TweenAlpha::Begin(*panelGo, 1.0, 0.0f);
    frame(0.5);
    EXPECT_TRUE(approx(w->color(), {0.5f, 0.75f, 1, 0.5f}));
    // 101.5 rounds away from zero.
    EXPECT_EQ(w->width(), 102);
    EXPECT_EQ(w->height(), 30);
    EXPECT_NEAR(go->transform().localEulerAngles().z, 180, 1e-3f);
    EXPECT_FLOAT_EQ(panel->alpha(), 0.5f);

    // World-space position.
    GameObject* parent = GameObject::create("Parent");
    parent->transform().setPosition({100, 0, 0});
    GameObject* child = GameObject::create("Child", parent);
    // The last argument selects world space: the child starts at its parent's 100 and is halfway
    // to 0 at 50. In local space it would start and end at 0 and never move.
    TweenPosition::Begin(*child, 1.0, {0, 0, 0}, true);
    frame(0.5);
    EXPECT_TRUE(approx(child->transform().position(), {50, 0, 0}));

    // Without a widget the alpha tween keeps its own value.
    GameObject* bare = GameObject::create("Bare");
    TweenAlpha* a = TweenAlpha::Begin(*bare, 1.0, 0.0f);
    frame(0.25);
    // With nothing to read an alpha from, the tween starts from 1, so a quarter of the way to 0 is
    // 0.75.
    EXPECT_FLOAT_EQ(a->value(), 0.75f);
}

TEST_F(TweenTest, TemplateFieldsUseNames) {
    nlohmann::json j = TweenStyle::PingPong;
    EXPECT_EQ(j, "PingPong");
    EXPECT_EQ(nlohmann::json("EaseOut").get<TweenMethod>(), TweenMethod::EaseOut);
    // An unknown name throws and does not quietly turn into some default method.
    EXPECT_THROW(nlohmann::json("Wobble").get<TweenMethod>(), nlohmann::json::exception);
}

// The line script's waitidle waits while a tween that ends or a spring still runs under its
// root: a looping or back-and-forth tween never ends and keeps nothing busy, a finished or
// inactive one neither, and what runs outside the root is not its business.
TEST_F(TweenTest, WaitIdleSeesTheTweensAndSpringsThatStillRunUnderTheRoot) {
    registerComponents();  // installs the toolkit's probe
    GameObject* root = GameObject::create("UIRoot");
    GameObject* popup = GameObject::create("Popup", root);
    EXPECT_EQ(InputScriptRunner::busyUnder(*root), "");
    TweenScale* open = TweenScale::Begin(*popup, 0.5, {1, 1, 1});
    EXPECT_EQ(InputScriptRunner::busyUnder(*root), "TweenScale on UIRoot/Popup");
    TweenPosition* glow = TweenPosition::Begin(*GameObject::create("Glow", root), 0.5, {0, 5, 0});
    glow->setStyle(TweenStyle::PingPong);
    // Runs on the fixture's own object, which is not a child of the root, so the answer below
    // stays the same.
    TweenAlpha::Begin(*go, 0.5, 0);  // outside the root
    EXPECT_EQ(InputScriptRunner::busyUnder(*root), "TweenScale on UIRoot/Popup");
    SpringPosition::Begin(*GameObject::create("Card", root), {100, 0, 0}, 10);
    // Only the first busy animation is named, by kind and path; the others are just counted. The
    // glow is in neither part.
    EXPECT_EQ(InputScriptRunner::busyUnder(*root), "TweenScale on UIRoot/Popup and 1 more animations");
    popup->setActive(false);
    // With the popup inactive its tween no longer counts, and the spring moves up to be the one
    // that is named.
    EXPECT_EQ(InputScriptRunner::busyUnder(*root), "SpringPosition on UIRoot/Card");
    popup->setActive(true);
    frames(10);  // 2.5 s: the scale has ended, the spring has landed; the glow goes on
    EXPECT_FALSE(open->enabled());
    EXPECT_TRUE(glow->enabled());
    EXPECT_EQ(InputScriptRunner::busyUnder(*root), "");
}

}  // namespace
