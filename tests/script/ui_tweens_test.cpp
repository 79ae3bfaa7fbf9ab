/*
 * Checks the interface tweens and the widget animation controller against real sprites, panels and
 * animation components. Begin reads the start from the target's present state; after that either
 * frames or a direct setTweenFactor move the tween, the latter applying its value at once, so a
 * test can look at one exact point of a run. The tweens cover size, saturation, panel clip, moves
 * along an ellipse or a curve, and clip poses. The controller works the other way round: it pushes
 * its own fields onto the widget each frame, after the updates.
 */
#include "script/ui_tweens.h"

#include "script/ui_anim_controllers.h"

#include "engine/animation.h"
#include "gui/panel.h"
#include "gui/sprite.h"
#include "script_fixture.h"

#include <cmath>
#include <vector>

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using namespace script;

namespace {

class UITweens : public scripttest::WorldTest {};

TEST_F(UITweens, DimensionsRoundEachSideHalfToEven) {
    auto& go = make("w");
    auto* sprite = go.addComponent<gui::UISprite>();
    sprite->setDimensions(100, 100);
    auto* t = TweenDimensions::Begin(go, 1, {101, 103});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->from, Vec2(100, 100));
    // Halfway lies at 100.5 by 101.5, so both sides hit the tie that tells half-to-even from
    // rounding up.
    t->setTweenFactor(0.5f);
    EXPECT_EQ(sprite->width(), 100);   // 100.5 goes to the even 100
    EXPECT_EQ(sprite->height(), 102);  // 101.5 goes to the even 102
    frames(30);
    EXPECT_EQ(sprite->width(), 101);
    EXPECT_EQ(sprite->height(), 103);
    EXPECT_FALSE(t->enabled());
}

TEST_F(UITweens, InstantCreatorsTakeTheEndAtOnceAndStop) {
    auto& go = make("w");
    auto* sprite = go.addComponent<gui::UISprite>();
    auto* panel = go.addComponent<gui::UIPanel>();
    panel->setBaseClipRegion({0, 0, 100, 100});
    int finished = 0;

    auto* sat = TweenSaturation::Begin(go, 0, 0.25f);
    sat->onFinished.add([&] { ++finished; });
    auto* size = TweenDimensions::Begin(go, -1, {40, 60});
    auto* clip = TweenPanelClip::Begin(go, 0, {1, 2, 3, 4});
    // Zero and negative durations alike must give a tween that exists but is disabled, so callers
    // can still use the returned pointer.
    for (gui::UITweener* t : std::vector<gui::UITweener*>{sat, size, clip}) {
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(t->enabled());
    }
    EXPECT_FLOAT_EQ(sprite->saturation(), 0.25f);
    EXPECT_EQ(sprite->width(), 40);
    EXPECT_EQ(sprite->height(), 60);
    EXPECT_EQ(panel->baseClipRegion(), Vec4(1, 2, 3, 4));
    frames(2);
    EXPECT_EQ(finished, 0);  // stopped, so the toolkit never reports a finish
}

TEST_F(UITweens, SaturationAndClipRunFromThePresentValue) {
    auto& go = make("w");
    auto* sprite = go.addComponent<gui::UISprite>();
    sprite->setSaturation(1);
    auto* panel = go.addComponent<gui::UIPanel>();
    panel->setBaseClipRegion({0, 0, 100, 100});
    TweenSaturation::Begin(go, 0.1f, 0);
    TweenPanelClip::Begin(go, 0.1f, {20, 0, 50, 100});
    // Half of the 0.1 s: saturation goes from 1 to 0.5, clip x from 0 to 10 and clip z from 100 to
    // 75.
    frames(1, 0.05);
    EXPECT_NEAR(sprite->saturation(), 0.5f, 1e-5f);
    EXPECT_TRUE(
        engine::approx(Vec3(panel->baseClipRegion().x, panel->baseClipRegion().z, 0), {10, 75, 0}));
    frames(1, 0.05);
    EXPECT_NEAR(sprite->saturation(), 0, 1e-5f);
    EXPECT_EQ(panel->baseClipRegion(), Vec4(20, 0, 50, 100));
}

TEST_F(UITweens, MissingTargetsReadZeroAndTakeNoWrites) {
    auto& go = make("bare");
    auto* sat = TweenSaturation::Begin(go, 0.1f, 0.5f);
    auto* size = TweenDimensions::Begin(go, 0.1f, {10, 10});
    auto* clip = TweenPanelClip::Begin(go, 0.1f, {1, 1, 1, 1});
    // With no widget or panel on the object the getters fall back to zero values, and the frames
    // below run the tweens to their end all the same.
    EXPECT_EQ(sat->value(), 0);
    EXPECT_EQ(size->value(), Vec2());
    EXPECT_EQ(clip->value(), Vec4());
    frames(5, 0.05);
    EXPECT_FALSE(sat->enabled());

    // The clip tween keeps the panel it found when it came to life: none here.
    go.addComponent<gui::UIPanel>()->setBaseClipRegion({5, 5, 5, 5});
    // The write goes nowhere, although a panel is on the object by now. A panel must therefore be
    // added before the tween is begun.
    clip->setValue({9, 9, 9, 9});
    EXPECT_EQ(go.getComponent<gui::UIPanel>()->baseClipRegion(), Vec4(5, 5, 5, 5));
}

TEST(Eclipse, PointsFollowTheRotatedEllipse) {
    struct Case {
        float a, b, rotate;
        Vec2 centre;
        float angle;
        Vec2 point;
    };
    const Case cases[] = {
        {100, 50, 0, {0, 0}, 0, {100, 0}},    {100, 50, 0, {0, 0}, 90, {0, 50}},
        {100, 50, 0, {0, 0}, 180, {-100, 0}}, {100, 50, 90, {0, 0}, 0, {0, 100}},
        {100, 50, 90, {0, 0}, 90, {-50, 0}},  {100, 50, 0, {10, -20}, 270, {10, -70}},
    };
    for (const Case& c : cases) {
        // The point is taken on the unrotated ellipse, then turned and moved to the centre. With
        // rotate 90 and angle 90, (0, 50) turns into (-50, 0); with centre (10, -20) and angle
        // 270, (0, -50) moves to (10, -70).
        Eclipse e(c.a, c.b, c.rotate, c.centre);
        EXPECT_TRUE(engine::approx(e.getPoint(c.angle), c.point, 1e-3f))
            << c.rotate << " " << c.angle << " " << engine::toString(e.getPoint(c.angle));
    }
    EXPECT_FLOAT_EQ(Eclipse::angle_to_radian, 0.017453292f);
    Eclipse centred(100, 50, 0, {10, 5});
    EXPECT_NEAR(centred.getPointY(10), 55, 1e-4f);  // the top of the ellipse
    EXPECT_NEAR(centred.getPointY(110), 5, 1e-4f);  // its right end
    // x = 60 lies 50 from the centre, half of the long radius, so the height is 5 + 50 * sqrt(1 -
    // 0.25), about 48.3.
    EXPECT_NEAR(centred.getPointY(60), 5 + 50 * std::sqrt(0.75f), 1e-4f);
    // The result is in radians, while getPoint takes degrees, and the centre (10, 5) plays no
    // part: (1, 1) is measured from the origin.
    EXPECT_NEAR(centred.getAngle(1, 1), engine::kPi / 4, 1e-6f);
}

TEST_F(UITweens, EclipseMovesAlongTheEllipseKeepingZ) {
    auto& go = make("card");
    go.transform().setLocalPosition({7, 7, 3});
    auto* t = TweenEclipse::Begin(go, 1, 90);
    ASSERT_NE(t, nullptr);
    frames(10);
    EXPECT_EQ(go.transform().localPosition(), Vec3(7, 7, 3));  // no ellipse: nothing moves

    // The ellipse is set on the tween after Begin. From then on x and y come from it, while z
    // keeps the object's own 3.
    t->eclipse = std::make_shared<Eclipse>(100, 50, 0);
    t->setTweenFactor(1);
    EXPECT_TRUE(engine::approx(go.transform().localPosition(), {0, 50, 3}, 1e-3f));
    EXPECT_FLOAT_EQ(t->angle(), 90);
    t->setTweenFactor(0.5f);
    // The angle runs from 0 to the 90 given to Begin, so half the factor gives 45.
    EXPECT_FLOAT_EQ(t->angle(), 45);
}

TEST_F(UITweens, EclipseCardScalesAndGreysWithTheFactor) {
    auto& go = make("card");
    auto* sprite = go.addComponent<gui::UISprite>();
    sprite->setColor({1, 1, 0.8f, 1});
    go.transform().setLocalScale({2, 2, 2});
    auto* t = TweenEclipseCard::Begin(go, 1, 180, 1, 0.4f);
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->fromScale, 2);
    // The start grey is a single number taken from the sprite's colour: here 0.8, not the 1 of red
    // and green.
    EXPECT_FLOAT_EQ(t->fromColor, 0.8f);
    t->eclipse = std::make_shared<Eclipse>(100, 50, 0);
    // Halfway the scale is (2 + 1) / 2 = 1.5 and the grey (0.8 + 0.4) / 2 = 0.6. The grey goes to
    // the colour channels alike, and alpha keeps its 1.
    t->setTweenFactor(0.5f);
    EXPECT_TRUE(engine::approx(go.transform().localPosition(), {0, 50, 0}, 1e-3f));
    EXPECT_EQ(go.transform().localScale(), Vec3(1.5f, 1.5f, 1.5f));
    EXPECT_NEAR(sprite->color().r, 0.6f, 1e-6f);
    EXPECT_NEAR(sprite->color().b, 0.6f, 1e-6f);
    EXPECT_FLOAT_EQ(sprite->color().a, 1);
    EXPECT_FLOAT_EQ(t->angle(), 90);
}

TEST_F(UITweens, BezierEffectFliesOnceThenItsObjectGoes) {
    auto& fx = make("fx");
    auto* t = TweenBezierEffect::Begin(fx, 1, {0, 0, 0}, {100, 0, 0});
    ASSERT_NE(t, nullptr);
    int finished = 0;
    bool aliveInCallback = false;
    // fx dangles once the flight has ended, so the loop and the callback ask this Ref before the
    // object is touched.
    engine::Ref<engine::GameObject> ref(&fx);
    t->onFinished.add([&] {
        ++finished;
        aliveInCallback = static_cast<bool>(ref);
    });
    // Both handles zero: the straight segment with the cubic profile 3u^2 - 2u^3.
    std::vector<float> xs;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        if (ref) xs.push_back(fx.transform().localPosition().x);
    }
    ASSERT_EQ(xs.size(), 29u);  // the frame of the finish removes the object
    const float u = 10.0f / 30;
    // Entry 9 is the tenth frame, u = 1/3: 3/9 - 2/27 = 7/27, so x is about 25.93 and not the 33.3
    // of an even speed.
    EXPECT_NEAR(xs[9], 100 * (3 * u * u - 2 * u * u * u), 1e-2f);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(aliveInCallback);  // the finish callbacks run before the object goes
    EXPECT_FALSE(ref);
}

TEST_F(UITweens, BezierEffectRebuildsItsCurveOnlyForNewHandles) {
    auto& fx = make("fx");
    auto* t = TweenBezierEffect::Begin(fx, 2, {0, 0, 0}, {100, 0, 0});
    t->setCurvePos1({0, 30, 0});
    t->setTweenFactor(0.5f);
    const Vec3 arched = fx.transform().localPosition();
    EXPECT_NEAR(arched.x, 50, 1e-3f);
    EXPECT_NEAR(arched.y, 11.25f, 1e-3f);  // 3 * 30 * 0.5^3

    // New ends alone keep the curve built before; the second form keeps the duration.
    auto* again = TweenBezierEffect::Begin(fx, {0, 0, 0}, {200, 0, 0});
    EXPECT_EQ(again, t);
    EXPECT_DOUBLE_EQ(t->duration(), 2);
    t->setTweenFactor(0.5f);
    EXPECT_EQ(fx.transform().localPosition(), arched);
    // Setting a handle makes the next step build the curve anew, even with a zero vector. Only now
    // does the end at 200 count, and halfway x is 100.
    t->setCurvePos2({0, 0, 0});
    t->setTweenFactor(0.5f);
    EXPECT_NEAR(fx.transform().localPosition().x, 100, 1e-3f);
}

TEST_F(UITweens, BezierEffectStartedAgainByItsCallbackStays) {
    auto& fx = make("fx");
    auto* t = TweenBezierEffect::Begin(fx, 0.1f, {0, 0, 0}, {10, 0, 0});
    engine::Ref<engine::GameObject> ref(&fx);
    bool restarted = false;
    t->onFinished.add([&] {
        if (restarted) return;
        restarted = true;
        // Beginning the tween inside its own finish callback keeps the object from being removed
        // after the callbacks. The second end finds restarted set, begins nothing, and the object
        // goes.
        TweenBezierEffect::Begin(fx, 0.1f, {10, 0, 0}, {20, 0, 0});
    });
    frames(2, 0.05);
    EXPECT_TRUE(restarted);
    EXPECT_TRUE(ref);  // the second flight is under way
    EXPECT_NEAR(fx.transform().localPosition().x, 10, 1e-4f);
    frames(2, 0.05);
    EXPECT_FALSE(ref);
}

TEST_F(UITweens, AnimationPosesTheClipAtTheFactor) {
    auto& go = make("anim");
    auto* player = go.addComponent<engine::Animation>();
    auto clip = std::make_shared<engine::AnimationClip>("open", 2.0);
    std::vector<double> posed;
    // The sampler stands in for real keyframes and notes the clip time of each pose.
    clip->setSampler([&](engine::GameObject&, double time) { posed.push_back(time); });
    player->addClip(clip, "open");

    auto* t = TweenAnimation::Begin(go, 1, "open");
    ASSERT_NE(t, nullptr);
    // Factor 0.25 of the 2 s clip is the pose at 0.5 s.
    t->setTweenFactor(0.25f);
    ASSERT_FALSE(posed.empty());
    EXPECT_DOUBLE_EQ(posed.back(), 0.5);
    // Enabled only while posing, so the component never runs the clip on by itself.
    EXPECT_FALSE(player->state("open")->enabled());

    posed.clear();
    t->setEnabled(false);
    t->setReverse(true);  // a stopped tween poses the end at once
    ASSERT_EQ(posed.size(), 1u);
    EXPECT_DOUBLE_EQ(posed.back(), 0.0);
    // Reversed, the time is (1 - 0.25) * 2 = 1.5 s.
    t->setTweenFactor(0.25f);
    EXPECT_DOUBLE_EQ(posed.back(), 1.5);

    // Neither an unknown clip name nor, below, an object without an animation component may break
    // the tween; the 20 frames take that second one past its 0.5 s end.
    auto* none = TweenAnimation::Begin(go, 0, "missing");
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->enabled());
    auto& bare = make("bare");
    TweenAnimation::Begin(bare, 0.5f, "open");
    frames(20);
}

// Writes the widget's width in every update, as a competing animation would.
class WidthWriter final : public engine::Behaviour {
public:
    // Needs a widget on the same object, as the result of the lookup is used unchecked; a sprite
    // is found through its base type.
    void update() override { getComponent<gui::UIWidget>()->setWidth(10); }
};

// Records what the typed step receives.
class SpriteController final : public UIAnimController<gui::UISprite> {
public:
    // One entry per frame, null included, so a step that ran without a widget can be told from a
    // step that never ran.
    std::vector<gui::UISprite*> seen;

protected:
    void OnUpdate(gui::UISprite* sprite) override { seen.push_back(sprite); }
};

TEST_F(UITweens, WidgetControllerWritesItsFieldsAfterTheUpdates) {
    auto& go = make("w");
    auto* sprite = go.addComponent<gui::UISprite>();
    sprite->setDimensions(30, 40);
    sprite->setSaturation(0.2f);
    sprite->setColor({1, 0, 0, 1});
    auto* controller = go.addComponent<SpriteController>();
    // One frame is enough for the controller to replace the 30 by 40 size, the saturation and the
    // red set above, so adding it to a widget overrides what the widget had.
    frames(1);
    // Untouched fields keep the widget at their defaults.
    EXPECT_EQ(sprite->width(), 100);
    EXPECT_EQ(sprite->height(), 100);
    EXPECT_FLOAT_EQ(sprite->saturation(), 1);
    EXPECT_FLOAT_EQ(sprite->brighten(), 0);
    EXPECT_EQ(sprite->color(), engine::Color::white());
    EXPECT_EQ(controller->seen, std::vector<gui::UISprite*>{sprite});

    controller->_width = 120.5f;
    controller->_height = 121.5f;
    controller->_brighten = 0.3f;
    controller->_color = {0, 1, 0, 0.5f};
    frames(1);
    // Sizes round half to even here as well: 120.5 gives 120 and 121.5 gives 122.
    EXPECT_EQ(sprite->width(), 120);
    EXPECT_EQ(sprite->height(), 122);
    EXPECT_FLOAT_EQ(sprite->brighten(), 0.3f);
    EXPECT_EQ(sprite->color(), engine::Color(0, 1, 0, 0.5f));

    // The controller writes after every update of the frame.
    go.addComponent<WidthWriter>();
    frames(1);
    EXPECT_EQ(sprite->width(), 120);

    // Without a widget the base step does nothing and the typed step gets none.
    auto& bare = make("bare");
    auto* lonely = bare.addComponent<SpriteController>();
    frames(1);
    EXPECT_EQ(lonely->seen, std::vector<gui::UISprite*>{nullptr});
}

}  // namespace
