/*
 * Checks the widget tweens, the focus sprite and the texture-cut controller by running a small
 * world for an exact amount of time and comparing what reached the components. Begin takes the
 * target object or component and a duration, and its result is driven by whole frames or by
 * setTweenFactor. Expected values follow from duration and step length, so changing either shifts
 * the numbers. Objects without a matching component are run too, to pin down the defaults.
 */
#include "ui/widgets/widget_tweens.h"

#include "assets/image_3d.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/mesh.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "script/animation_curve_manager.h"
#include "ui/widgets/focus_sprite.h"
#include "ui/widgets/ui_texture_cut.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Color;
using engine::Rect;

namespace {

// The log is declared before the world, so it is constructed first and destroyed last, and the
// world lives entirely within its lifetime.
class WidgetTweens : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 30.0;

    // The curve manager is a singleton that would otherwise carry over into the next test. This
    // body runs before the members are destroyed, so the world still exists when the manager is
    // cleared.
    ~WidgetTweens() override { script::AnimationCurveManager::clearInstance(); }

    engine::GameObject& make(const char* name) { return *engine::GameObject::create(name); }
    void frames(int n, double dt = kFrame) { world.runFrames(n, dt); }

    engine::LogCapture log;
    engine::World world;
};

TEST_F(WidgetTweens, AlphaReachesImageAndSpriteAndReadsTheImage) {
    auto& go = make("both");
    auto* image = go.addComponent<assets::Image3D>();
    auto* sprite = go.addComponent<assets::Sprite3D>();
    image->setColor({1, 0.5f, 0.25f, 0.8f});
    sprite->setAlpha(0.1f);

    auto* t = ui::TweenAlpha3D::Begin(go, 0.1f, 0.2f);
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->from, 0.8f);  // the image's alpha wins the read
    // Half of the 0.1 s duration: 0.8 + (0.2 - 0.8) * 0.5 = 0.5, for the sprite too, although it
    // started at 0.1.
    frames(1, 0.05);
    EXPECT_NEAR(image->color().a, 0.5f, 1e-5f);
    EXPECT_NEAR(sprite->alpha(), 0.5f, 1e-5f);
    EXPECT_EQ(image->color().r, 1);  // red, green and blue stay
    EXPECT_EQ(image->color().g, 0.5f);
    frames(1, 0.05);
    EXPECT_NEAR(image->color().a, 0.2f, 1e-5f);
    EXPECT_NEAR(sprite->alpha(), 0.2f, 1e-5f);
    EXPECT_FALSE(t->enabled());
}

TEST_F(WidgetTweens, InstantAlphaSetsAtOnceAndStops) {
    auto& go = make("image");
    auto* image = go.addComponent<assets::Image3D>();
    const int64_t builds = image->meshBuilds();
    // With a duration of zero no frame is run here: the write and the stop must both happen inside
    // Begin.
    auto* t = ui::TweenAlpha3D::Begin(go, 0, 0.3f);
    EXPECT_FALSE(t->enabled());
    EXPECT_FLOAT_EQ(image->color().a, 0.3f);
    EXPECT_GT(image->meshBuilds(), builds);  // a colour write rebuilds the quad
    ASSERT_NE(image->mesh(), nullptr);
    EXPECT_FLOAT_EQ(image->mesh()->colors().at(0).a, 0.3f);
}

TEST_F(WidgetTweens, ColorRunsFromTheArgumentBackToThePresentColour) {
    auto& go = make("sprite");
    auto* sprite = go.addComponent<assets::Sprite3D>();
    auto* t = ui::TweenColor3D::Begin(go, 1, Color(1, 0, 0, 1));
    ASSERT_NE(t, nullptr);
    t->setTweenFactor(0);
    EXPECT_EQ(sprite->color(), Color(1, 0, 0, 1));
    // Thirty frames of 1/30 s fill the one-second duration, ending at the white the sprite had
    // before Begin.
    frames(30);
    EXPECT_EQ(sprite->color(), Color::white());
}

TEST_F(WidgetTweens, SaturationOfTheImageClampsAndMissingTargetsReadDefaults) {
    auto& go = make("image");
    auto* image = go.addComponent<assets::Image3D>();
    // A quarter of the way from 1 to 0 gives 0.75.
    ui::TweenSaturation3D::Begin(go, 1, 0)->setTweenFactor(0.25f);
    EXPECT_FLOAT_EQ(image->saturation(), 0.75f);
    image->setSaturation(-2);
    EXPECT_EQ(image->saturation(), 0);
    EXPECT_FLOAT_EQ(image->mesh()->uv2().at(0).x, 1);  // 1 - saturation

    auto& bare = make("bare");
    auto* alpha = ui::TweenAlpha3D::Begin(bare, 0.1f, 1);
    auto* color = ui::TweenColor3D::Begin(bare, 0.1f, Color::black());
    auto* sat = ui::TweenSaturation3D::Begin(bare, 0.1f, 1);
    EXPECT_EQ(alpha->value(), 0);
    EXPECT_EQ(color->value(), Color::white());
    EXPECT_EQ(sat->value(), 0);
    // Five frames last about 0.17 s, longer than the 0.1 s tweens, so they must also finish
    // without a target.
    frames(5);
    EXPECT_FALSE(alpha->enabled());
}

TEST_F(WidgetTweens, FocusRectClampsTheFactorAndRemovesItselfAfterItsCallbacks) {
    auto& guide = make("guide");
    auto* focus = guide.addComponent<ui::FocusSprite>();
    auto* t = ui::TweenFocusRect::Begin(*focus, 0.5f);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->focusSprite(), focus);
    t->from = Rect(30, 40, 480, 480);
    t->to = Rect(30, 40, 240, 240);
    // An overshooting curve: the hole would shrink below its end without the clamp.
    t->setAnimationCurve(*script::AnimationCurveManager::Instance().GetAnimationCurve(
        script::AnimationCurveManager::Method::BackEaseOut));
    // This handle does not keep the tween alive: it turns false once the tween is gone, which
    // tells removal from mere disabling.
    engine::Ref<ui::TweenFocusRect> ref(t);
    bool aliveInCallback = false;
    t->onFinished.add([&] { aliveInCallback = static_cast<bool>(ref); });

    float smallest = 1e9f;
    // Fifteen frames of 1/30 s make up the 0.5 s duration. They run singly so that the width is
    // sampled after each one and a brief overshoot cannot be missed.
    for (int i = 0; i < 15; ++i) {
        frames(1);
        smallest = std::min(smallest, focus->FocusRect().width);
        EXPECT_EQ(focus->FocusRect().x, 30);
    }
    // Unclamped, a factor of 1.1 would give 480 - 1.1 * 240 = 216.
    EXPECT_FLOAT_EQ(smallest, 240);
    EXPECT_EQ(focus->FocusRect(), Rect(30, 40, 240, 240));
    EXPECT_TRUE(aliveInCallback);
    EXPECT_FALSE(ref);
    EXPECT_EQ(guide.getComponent<ui::TweenFocusRect>(), nullptr);
}

TEST_F(WidgetTweens, FocusSpriteMarksItselfChangedAndLimitsTheHole) {
    auto& guide = make("guide");
    auto* focus = guide.addComponent<ui::FocusSprite>();
    EXPECT_EQ(focus->FocusRect(), Rect(0, 0, 10, 10));
    // Clears the changed flag, so that the check after setFocusRect sees that call alone.
    focus->updateGeometry();
    EXPECT_FALSE(focus->hasChanged());
    focus->setFocusRect({5, 6, 20, 3000});
    EXPECT_TRUE(focus->hasChanged());
    // The width of 20 is raised to 50 and the height of 3000 lowered to 2000, while the position
    // stays.
    focus->FixCenterRect();
    EXPECT_EQ(focus->FocusRect(), Rect(5, 6, 50, 2000));
}

TEST_F(WidgetTweens, CutControllerRoundsItsCutsAndDrivesTheWidget) {
    auto& go = make("cut");
    auto* cut = go.addComponent<ui::UITextureCut>();
    // Differs from the controller's 100 by 100, so the size checks below prove that the controller
    // wrote it.
    cut->setDimensions(40, 40);
    auto* controller = go.addComponent<ui::UIAnimTextureCutController>();
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0. Rounding them
    // away from zero would give 3 and -1 for the first and third.
    controller->_cutTopLeft = 2.5f;
    controller->_cutTopRight = 3.5f;
    controller->_cutBottomLeft = -0.5f;
    controller->_cutBottomRight = 7.2f;
    frames(1);
    EXPECT_EQ(cut->cutTopLeft(), 2);
    EXPECT_EQ(cut->cutTopRight(), 4);
    EXPECT_EQ(cut->cutBottomLeft(), 0);
    EXPECT_EQ(cut->cutBottomRight(), 7);
    // The widget fields come with it: 100 by 100 unless animated.
    EXPECT_EQ(cut->width(), 100);
    EXPECT_EQ(cut->height(), 100);

    cut->updateGeometry();
    frames(1);
    EXPECT_FALSE(cut->hasChanged());  // equal values are not written again
    cut->setCutDirection(ui::UITextureCut::eCutDirection::Vertical);
    EXPECT_TRUE(cut->hasChanged());

    auto& bare = make("bare");
    // No UITextureCut sits beside this controller, and its frame must still log no exception.
    bare.addComponent<ui::UIAnimTextureCutController>();
    frames(1);
    EXPECT_EQ(log.count("Exception"), 0) << log.text();
}

}  // namespace
