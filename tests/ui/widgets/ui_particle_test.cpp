/*
 * Checks the geometry that UIParticle builds from a particle system, and the clip rectangle that
 * UIEffect passes to its material. The first fixture feeds particles in by hand, rebuilds the
 * geometry and reads the vertices, so no simulation is involved. The second builds a UI root with
 * a panel, hangs an effect below it and runs world frames, after which the test looks for the
 * "_MyClip" vector on the shared material.
 */
#include "ui/widgets/ui_particle.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "gui/panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

class UIParticleTest : public ::testing::Test {
protected:
    UIParticleTest() {
        auto* panelGo = engine::GameObject::create("panel");
        panelGo->addComponent<gui::UIPanel>();
        go = engine::GameObject::create("fx", panelGo);
        system = go->addComponent<engine::ParticleSystem>();
        // No emission, so the system holds only the particles a test puts in.
        system->setEmissionRate(0);
        particle = go->addComponent<ui::UIParticle>();
        // Equal start and end sizes keep a particle's age out of the result. Width and height
        // differ so that a turned quad can be recognised.
        particle->mStartSize = particle->mEndSize = {10, 20};
    }
    void setParticles(const std::vector<engine::Particle>& ps) {
        system->setParticles(ps);
        // Marking comes before updating, so that the quads are rebuilt from the new particles and
        // not kept from the last call.
        particle->markAsChanged();
        particle->updateGeometry();
    }
    const std::vector<engine::Vec3>& verts() const { return particle->geometry().verts; }

    // Members are destroyed in reverse order, so the log capture is still in place while the world
    // is torn down.
    engine::LogCapture log;
    engine::World world;
    engine::GameObject* go;
    engine::ParticleSystem* system;
    ui::UIParticle* particle;
};

TEST_F(UIParticleTest, DrawsAtMostOneHundredTwentyEightQuads) {
    std::vector<engine::Particle> ps(300);
    for (auto& p : ps) p.remainingLifetime = p.startLifetime = 2;
    // Raised before the particles go in, so that the limit of 128 comes from the widget and not
    // from the system's own maximum.
    system->setMaxParticles(1000);
    setParticles(ps);
    // Four vertices per quad: 300 particles still give only 512 vertices.
    EXPECT_EQ(verts().size(), 128u * 4);
}

TEST_F(UIParticleTest, QuadCornersGrowthAndFollowDirection) {
    engine::Particle p;
    p.position = {0, 0, 250};  // growth 0.5 on both sides
    setParticles({p});
    ASSERT_EQ(verts().size(), 4u);
    // Angle 0: top-left first, centre offset (+0.5, -0.5); half size (10.5, 20.5) / 2.
    EXPECT_NEAR(verts()[0].x, 0.5f - 5.25f, 1e-4f);
    // Size 20 plus growth 0.5 is 20.5, half of it 10.25, measured from a centre at -0.5.
    EXPECT_NEAR(verts()[0].y, -0.5f + 10.25f, 1e-4f);
    EXPECT_NEAR(verts()[2].x, 0.5f + 5.25f, 1e-4f);
    EXPECT_NEAR(verts()[2].y, -0.5f - 10.25f, 1e-4f);

    p.position = {0, 0, -500};  // shrinks by at most 1
    setParticles({p});
    // Corners 0 and 2 are diagonal, so their difference in x is the width: 10 - 1 = 9.
    EXPECT_NEAR(verts()[2].x - verts()[0].x, 9.0f, 1e-4f);

    // Moving right with follow direction: turned by -90 degrees, so the quad lies on its side.
    particle->mFollowDirection = true;
    // Depth zero removes the growth, which leaves the plain 10 x 20 to be turned.
    p.position = {0, 0, 0};
    p.velocity = {3, 0, 0};
    setParticles({p});
    // Turning moves the corners round, so the sign of each difference may change; only its size
    // matters. 10 x 20 becomes 20 wide and 10 high.
    const float width = std::fabs(verts()[2].x - verts()[0].x);
    const float height = std::fabs(verts()[2].y - verts()[0].y);
    EXPECT_NEAR(width, 20, 1e-3f);
    EXPECT_NEAR(height, 10, 1e-3f);
}

TEST_F(UIParticleTest, NothingWithoutLiveParticlesAndStoppedWhenDisabled) {
    system->stop(false);
    system->clear(false);
    particle->markAsChanged();
    particle->updateGeometry();
    EXPECT_TRUE(verts().empty());
    EXPECT_EQ(
        ui::UIParticle::ParticleComparer(engine::Particle{{0, 0, 1}}, engine::Particle{{0, 0, 2}}),
        -1);
    // Disabling the widget has to leave the particle system stopped as well.
    particle->setEnabled(false);
    EXPECT_TRUE(system->isStopped());
}

}  // namespace

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/transform.h"
#include "gui/ui_root.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/ui_effect.h"

namespace {

class UIEffectTest : public ::testing::Test {
protected:
    ui::UIEffect* effectIn(gui::Clipping clipping) {
        auto* root = engine::GameObject::create("UIRoot");
        root->addComponent<gui::UIRoot>();
        root->addComponent<ui::UIConfig>();
        auto* panelGo = engine::GameObject::create("panel", root);
        auto* panel = panelGo->addComponent<gui::UIPanel>();
        panel->setClipping(clipping);
        panel->setBaseClipRegion({0, 0, 320, 480});
        auto* go = engine::GameObject::create("fx");
        go->transform().setParent(&panelGo->transform(), false);
        // Kept inactive until the renderer has its material, so the effect finds it there when it
        // wakes.
        go->setActive(false);
        material = std::make_shared<engine::Material>(nullptr);
        // The test holds the same material object as the renderer, so it can read what the effect
        // writes to it.
        go->addComponent<engine::ParticleSystem>()->renderer()->setSharedMaterial(material);
        auto* effect = go->addComponent<ui::UIEffect>();
        go->setActive(true);
        return effect;
    }

    engine::LogCapture log;
    engine::World world;
    std::shared_ptr<engine::Material> material;
};

TEST_F(UIEffectTest, ClippingPanelSendsItsRectangleInHalfCanvasUnits) {
    auto* effect = effectIn(gui::Clipping::SoftClip);
    // The rectangle is read only after frames have run, since the effect sends it while the world
    // is updating.
    world.runFrames(2, 0.1);
    ASSERT_EQ(effect->material(), material);
    ASSERT_TRUE(material->hasVector("_MyClip"));
    const engine::Vec4 clip = material->getVector("_MyClip");
    // The panel's 320 x 480 region in a 640 x 960 canvas, in the root's scaled space.
    EXPECT_NEAR(clip.z / clip.w, (160.0f / 320) / (240.0f / 480), 1e-3f);
    // The region is centred on zero, so its left edge is negative and its right edge positive.
    EXPECT_LT(clip.x, 0);
    EXPECT_GT(clip.z, 0);
}

TEST_F(UIEffectTest, PanelWithoutClippingNeverSendsIt) {
    effectIn(gui::Clipping::None);
    world.runFrames(3, 0.1);
    // The vector must be absent altogether; a rectangle of zeros would not pass.
    EXPECT_FALSE(material->hasVector("_MyClip"));
}

}  // namespace
