// Effect scalers, facing and trail particles, stepped by the clock.
#include "assets/effects/effect_scalers.h"

#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/particles.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vec3;

namespace {

// A component as well as a scale source, so it can sit on the root object, where scalers lower in
// the hierarchy find it.
class UIScale : public engine::Behaviour, public assets::IUIScaleSource {
public:
    float uiScale() const override { return 0.8f; }
};

// Prepares the engine components that the tests create. Templates are registered by individual
// tests and cleared in the destructor, so one test's "fx/trail" does not reach the next.
class EffectScalersTest : public ::testing::Test {
protected:
    EffectScalersTest() {
        engine::Log::setConsoleOutput(false);
        engine::registerEngineComponents();
    }
    ~EffectScalersTest() override { engine::Templates::clearRegistered(); }
    // An effect of two particle systems (one inactive) under a UI root with scale 0.8.
    engine::GameObject* effect() {
        auto* root = engine::GameObject::create("UIRoot");
        root->addComponent<UIScale>();
        auto* fx = engine::GameObject::create("fx", root);
        fx->addComponent<engine::ParticleSystem>()->setStartSize(2);
        auto* child = engine::GameObject::create("child", fx);
        child->addComponent<engine::ParticleSystem>()->setStartSize(5);
        // Switched off to show that the scalers also reach particle systems on inactive children.
        child->setActive(false);
        return fx;
    }
    engine::World world;
    engine::LogCapture log;
};

// Both effects sit under a root with scale 0.8. The first uses it: 2 * 0.8 = 1.6 and 5 * 0.8 = 4.
// The absolute factor replaces it and is not multiplied by it: 2 * 2 = 4 and 5 * 2 = 10.
TEST_F(EffectScalersTest, ParticleScalerUsesTheUiScaleOrAnAbsoluteFactor) {
    engine::GameObject* ui = effect();
    ui->addComponent<assets::ParticleEffectScaler>();
    engine::GameObject* boss = effect();
    boss->addComponent<assets::ParticleEffectScaler>()->SetAbsoluteScale(2);
    world.runFrames(1);
    // The argument true includes inactive objects; without it the switched-off child would be
    // missing and index 1 would not exist.
    const auto uiSystems = ui->getComponentsInChildren<engine::ParticleSystem>(true);
    const auto bossSystems = boss->getComponentsInChildren<engine::ParticleSystem>(true);
    EXPECT_FLOAT_EQ(uiSystems[0]->startSize(), 1.6f);
    EXPECT_FLOAT_EQ(uiSystems[1]->startSize(), 4.0f);
    EXPECT_FLOAT_EQ(bossSystems[0]->startSize(), 4.0f);
    EXPECT_FLOAT_EQ(bossSystems[1]->startSize(), 10.0f);
}

// Each Resize multiplies the current size and not the original one, so two calls with 2 give 1.5 *
// 2 * 2 = 6. Resize also activates the object, which was switched off beforehand.
TEST_F(EffectScalersTest, LogoScalerCompoundsAndShowsTheObject) {
    auto* logo = engine::GameObject::create("logo");
    auto* ps = logo->addComponent<engine::ParticleSystem>();
    ps->setStartSize(1.5f);
    auto* scaler = logo->addComponent<assets::LogoEffectScaler>();
    scaler->_particles.emplace_back(ps);
    logo->setActive(false);
    scaler->Resize(2);
    scaler->Resize(2);
    EXPECT_FLOAT_EQ(ps->startSize(), 6);
    EXPECT_TRUE(logo->activeSelf());
}

// The direction from target to marker is (3, -10, 4). Dropping the height leaves (3, 0, 4) with
// length 5, so the forward vector is (0.6, 0, 0.8).
TEST_F(EffectScalersTest, LookAtTargetFacesHorizontallyAwayFromTheTarget) {
    auto* target = engine::GameObject::create("target");
    target->transform().setPosition({0, 10, 0});
    auto* go = engine::GameObject::create("marker");
    go->transform().setPosition({3, 0, 4});
    go->addComponent<assets::LookAtTarget2>()->target = engine::Ref<engine::GameObject>(target);
    world.runFrames(2);
    const Vec3 f = go->transform().forward();
    EXPECT_NEAR(f.x, 0.6f, 1e-5f);
    EXPECT_NEAR(f.y, 0, 1e-5f);
    EXPECT_NEAR(f.z, 0.8f, 1e-5f);
}

// One frame length in seconds, the number of frames run after the starting one, and the particles
// expected. In each case frame * frames is one second, so want stays at 10.
struct RateCase {
    const char* name;
    double frame;
    int frames;
    int want;
};

class TrailRate : public EffectScalersTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(TrailRate, SpawnsAtTheRateWhateverTheFrameLength) {
    const RateCase& c = GetParam();
    engine::Templates::registerTemplate("fx/trail", {{"name", "trail"}});
    auto* mover = engine::GameObject::create("arrow");
    auto* trail = mover->addComponent<assets::InjectionController>();
    trail->particleTemplate = "fx/trail";
    // Far longer than the run of about a second, so no particle expires during the count.
    trail->mParticleLifeTime = 100;
    world.runFrames(1, c.frame);  // the first frame only starts the count
    for (int i = 0; i < c.frames; ++i) {
        // The emitter moves one unit in every frame, so each frame has a segment to spawn along.
        // The longer frames must spawn several particles at once: at 0.2 s, 10 a second means two
        // per frame.
        mover->transform().setPosition(mover->transform().position() + Vec3(1, 0, 0));
        world.runFrames(1, c.frame);
    }
    EXPECT_EQ(trail->spawned(), c.want);
}

// A rate of 10 a second: 30 frames of 1/30 s and 20 frames of 0.05 s each last a second.
INSTANTIATE_TEST_SUITE_P(Frames, TrailRate,
                         ::testing::Values(RateCase{"ThirtyPerSecond", 1.0 / 30, 30, 10},
                                           RateCase{"TwentyPerSecond", 0.05, 20, 10},
                                           RateCase{"TenPerSecond", 0.1, 10, 10},
                                           RateCase{"FivePerSecond", 0.2, 5, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EffectScalersTest, TrailParticlesSpreadAlongTheSegmentAndMoveByTheirMode) {
    engine::Templates::registerTemplate("fx/trail", {{"name", "trail"}});
    auto* mover = engine::GameObject::create("arrow");
    auto* trail = mover->addComponent<assets::InjectionController>();
    trail->particleTemplate = "fx/trail";
    // Gravity is switched off so that only the decrease rate changes the velocity checked below.
    trail->mGravity = {0, 0, 0};
    // Longer than the frames that follow, so the particle pointer in the list stays valid for the
    // later velocity check.
    trail->mParticleLifeTime = 3;
    world.time().setFixedDeltaTime(0.1);
    world.runFrames(1, 0.1);
    mover->transform().setPosition({2, 0, 0});
    world.runFrames(1, 0.1);  // 0.1 s at 10 a second: one particle, at the current position
    auto particles = engine::findObjectsOfType<assets::InjectionParticle>();
    ASSERT_EQ(particles.size(), 1u);
    EXPECT_EQ(particles[0]->transform().position(), Vec3(2, 0, 0));
    // The emitter moved 2 units in 0.1 s, and the particle starts with that velocity: 2 / 0.1 =
    // 20.
    EXPECT_EQ(particles[0]->startVelocity, Vec3(20, 0, 0));
    // Decrease rate 0.5: half the speed after a second (it starts on the next frame).
    world.runFrames(11, 0.1);
    // The first of the eleven frames only starts the particle; the other ten make up one second,
    // and 20 * 0.5 = 10.
    EXPECT_NEAR(particles[0]->currentVelocity().x, 10, 0.05f);

    // The default curve at the end of the lifetime leaves gravity times the age.
    auto* p = engine::GameObject::create("p")->addComponent<assets::InjectionParticle>();
    p->velocityChangeMode = assets::InjectionController::eVelocityChangeMode::CurveOverLifetime;
    p->speedCurveOverLifetime = trail->mSpeedCurveOverLifetime;
    p->lifetime = 1;
    p->startVelocity = {5, 0, 0};
    // Tells whether the particle still exists. Once it has expired, p dangles, and only ref may be
    // read.
    const engine::Ref<assets::InjectionParticle> ref(p);
    world.runFrames(1, 0.1);  // starts
    world.runFrames(9, 0.1);  // age 0.9: the curve read at 0.85 is about 0.15
    ASSERT_TRUE(ref);
    // The start speed of 5 times the curve value of about 0.15 gives 0.75. The y speed below comes
    // from gravity alone, 9.8 * 0.9 downwards, as this particle keeps its own default gravity and
    // not the zero set on the trail.
    EXPECT_NEAR(p->currentVelocity().x, 0.75f, 0.05f);
    EXPECT_NEAR(p->currentVelocity().y, -9.8f * 0.9f, 0.05f);
    // Takes the age from 0.9 to about 1.2, past the lifetime of 1.
    world.runFrames(3, 0.1);
    EXPECT_FALSE(ref);  // past its lifetime
}

}  // namespace
