// Draws the live particles of the particle system on its object as quads of this sprite's own
// geometry, so that they sort and clip like any widget of the panel.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render/particles.h"
#include "gui/sprite.h"
#include "gui/tween_curve.h"

namespace ui {

class UIParticle : public gui::UISprite {
public:
    static constexpr int32_t MaxParticleSize = 128;
    // Colour keys over the age 0..1, blended linearly.
    using ColorGradient = std::vector<std::pair<float, engine::Color>>;

    bool mUseFixedSeed = false;
    int32_t mFixedSeed = 0;
    // Turns each quad along its particle's velocity instead of its rotation.
    bool mFollowDirection = false;
    engine::Vec2 mStartSize{1, 1};
    engine::Vec2 mEndSize{1, 1};
    gui::AnimationCurve mSizeCurve = gui::AnimationCurve::linear(0, 0, 1, 1);
    ColorGradient mColorGradient{{0.0f, engine::Color::white()}, {1.0f, engine::Color::white()}};

    void Initialize();
    void Play();
    void Stop();
    engine::Vec3 GetLocalPosition(engine::Vec3 position) const;
    // Orders by the z of the positions, smaller first.
    static int ParticleComparer(const engine::Particle& a, const engine::Particle& b);

    void onEnable() override;
    void onDisable() override;

protected:
    void onUpdate() override;
    void onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                std::vector<engine::Color>& cols) override;

private:
    engine::Color colorAt(float age) const;
    void initUV();

    engine::Ref<engine::ParticleSystem> mParticleSystem;
    std::vector<engine::Particle> particleList = std::vector<engine::Particle>(MaxParticleSize);
    bool mIsLocalTransform = true;
    bool mUVHasInited = false;
    engine::Vec2 uv0, uv1, uv2, uv3;
};

}  // namespace ui
