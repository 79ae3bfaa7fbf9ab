/*
 * Turns the particles of an attached particle system into sprite quads. Enabling fetches the
 * system and starts it, each update marks the widget as changed, and the fill then copies the
 * particles out and appends four vertices, four texture coordinates and four colours for each one.
 * Disabling stops and clears the system before letting go of the reference, and a fill without
 * that reference adds nothing. The texture corners are worked out once, at a fill, and reused by
 * later ones.
 */
#include "ui/widgets/ui_particle.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "gui/atlas.h"

namespace ui {

void UIParticle::Initialize() {
    if (!mParticleSystem) {
        mParticleSystem =
            engine::Ref<engine::ParticleSystem>(getComponent<engine::ParticleSystem>());
    }
    if (!mParticleSystem) return;
    // The seed is set before Play starts the system, which is the order onEnable keeps.
    mParticleSystem->setRandomSeed(mUseFixedSeed ? static_cast<uint32_t>(mFixedSeed) : 0);
    // Read once here and cached, so a change of simulation space takes effect at the next
    // Initialize.
    mIsLocalTransform =
        mParticleSystem->simulationSpace() == engine::ParticleSystemSimulationSpace::Local;
}

void UIParticle::Play() {
    if (mParticleSystem) mParticleSystem->play(false);
}

void UIParticle::Stop() {
    if (!mParticleSystem) return;
    mParticleSystem->stop(false);
    mParticleSystem->clear(false);
}

void UIParticle::onEnable() {
    UISprite::onEnable();
    Initialize();
    Play();
}

void UIParticle::onDisable() {
    // Stop needs the reference, so it runs before the reference is dropped.
    Stop();
    mParticleSystem = nullptr;
    UISprite::onDisable();
}

void UIParticle::onUpdate() {
    // Particles move without any property of the widget changing, so the geometry is marked stale
    // on each update.
    markAsChanged();
    UISprite::onUpdate();
}

engine::Vec3 UIParticle::GetLocalPosition(engine::Vec3 position) const {
    // Particles simulated in local space are already in the widget's coordinates; others are
    // brought there from world space.
    return mIsLocalTransform ? position : transform().inverseTransformPoint(position);
}

int UIParticle::ParticleComparer(const engine::Particle& a, const engine::Particle& b) {
    if (a.position.z < b.position.z) return -1;
    return a.position.z > b.position.z ? 1 : 0;
}

// Finds the first key at or after the age and blends from the key before it, so the keys must be
// in ascending order. With keys at 0.2 and 0.6, age 0.3 gives f = 0.25; ages outside the keys take
// the nearest end colour, and an empty gradient gives white.
engine::Color UIParticle::colorAt(float age) const {
    if (mColorGradient.empty()) return engine::Color::white();
    if (age <= mColorGradient.front().first) return mColorGradient.front().second;
    for (size_t i = 1; i < mColorGradient.size(); ++i) {
        const auto& [t1, c1] = mColorGradient[i];
        if (age <= t1) {
            const auto& [t0, c0] = mColorGradient[i - 1];
            const float f = t1 > t0 ? (age - t0) / (t1 - t0) : 1.0f;
            return engine::Color::lerp(c0, c1, f);
        }
    }
    return mColorGradient.back().second;
}

void UIParticle::initUV() {
    // Without a main texture the coordinates stay zero for good.
    if (!mainTexture()) {
        mUVHasInited = true;
        return;
    }
    const gui::UISpriteData* data = atlas() ? atlas()->getSprite(spriteName()) : nullptr;
    if (!data) return;  // tried again at the next fill
    // The atlas entry is in pixels, with its size passed along to convert it to texture
    // coordinates.
    const engine::Rect r = gui::UIAtlas::convertToTexCoords(
        {static_cast<float>(data->x), static_cast<float>(data->y), static_cast<float>(data->width),
         static_cast<float>(data->height)},
        atlas()->textureWidth(), atlas()->textureHeight());
    const float left = r.x, bottom = r.y, right = r.x + r.width, top = r.y + r.height;
    uv0 = {left, bottom};
    uv1 = {right, top};
    uv2 = {right, bottom};
    uv3 = {left, top};
    mUVHasInited = true;
}

void UIParticle::onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                        std::vector<engine::Color>& cols) {
    // 1.
    if (!mParticleSystem) return;
    if (!mUVHasInited) initUV();
    if (!mParticleSystem->isAlive()) return;
    // 2. In the system's order, at most 128.
    const int n = mParticleSystem->getParticles(std::span<engine::Particle>(particleList));
    for (int i = 0; i < n; ++i) {
        const engine::Particle& p = particleList[static_cast<size_t>(i)];
        // 3. and 4.
        const float age = p.startLifetime > 0 ? 1 - p.remainingLifetime / p.startLifetime : 1.0f;
        const engine::Vec2 size = mStartSize + (mEndSize - mStartSize) * mSizeCurve.evaluate(age);
        engine::Color c = colorAt(age);
        // Snaps a channel to steps of 1/255 after clamping: 0.5 becomes 128/255.
        auto byte = [](float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; };
        c = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
        // 5.
        const engine::Vec3 pos = GetLocalPosition(p.position);
        // 6.
        float angle = p.rotation * std::numbers::pi_v<float> / 180.0f;
        if (mFollowDirection) {
            const float len = std::sqrt(p.velocity.x * p.velocity.x + p.velocity.y * p.velocity.y +
                                        p.velocity.z * p.velocity.z);
            // The quarter turn is taken off because the quad's own up axis is what follows the
            // velocity: moving straight up gives angle 0, moving right gives -90 degrees. A
            // resting particle has no direction and stays upright.
            angle = len > 0 ? std::atan2(p.velocity.y / len, p.velocity.x / len) -
                                  std::numbers::pi_v<float> / 2
                            : 0.0f;
        }
        // 7. Nearer particles grow, farther ones shrink, never below nothing.
        const float g = std::max(pos.z * 0.002f, -1.0f);
        const engine::Vec2 h = (size + engine::Vec2{g, g}) * 0.5f;
        // 8.
        const engine::Vec2 across{std::cos(angle) * h.x, std::sin(angle) * h.x};
        const float quarter = std::numbers::pi_v<float> / 2 - angle;
        const engine::Vec2 up{-h.y * std::cos(quarter), h.y * std::sin(quarter)};
        // 9.
        const engine::Vec2 centre{pos.x + 0.5f, pos.y - 0.5f};
        for (engine::Vec2 v : {centre + up - across, centre - up - across, centre - up + across,
                               centre + up + across}) {
            verts.push_back({v.x, v.y, 0});
        }
        uvs.push_back(uv0);
        uvs.push_back(uv3);
        uvs.push_back(uv1);
        uvs.push_back(uv2);
        for (int k = 0; k < 4; ++k) cols.push_back(c);
    }
}

}  // namespace ui
