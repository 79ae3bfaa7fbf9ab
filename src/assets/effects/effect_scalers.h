// Small components that effects carry: particle sizes scaled by the screen fit's UI scale or an
// absolute factor, a compounding resize for the login logo, an object turned to face away from
// a target, and trail particles spawned along a moving object's path.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "gui/tween_curve.h"

#include <string>
#include <vector>

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

namespace assets {

// What the UI configuration of the screen fit tells effects: its UI scale. The UI framework's
// configuration component implements it; without one on an ancestor the scale is 1.
class IUIScaleSource {
public:
    virtual ~IUIScaleSource() = default;
    virtual float uiScale() const = 0;
};

class ParticleEffectScaler final : public engine::Behaviour {
public:
    bool ignoreUiconfig = false;

    // An absolute factor instead of the UI scale; call it before the component starts.
    void SetAbsoluteScale(float scale);
    // Each system's start size = its recorded size * the factor.
    void Resize();
    float baseScale() const { return m_BaseScale; }

    void start() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    std::vector<engine::Ref<engine::ParticleSystem>> m_Effects;
    std::vector<float> m_SrcSize;
    float m_BaseScale = 1;
};

class LogoEffectScaler final : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> _particles;

    // Multiplies the start sizes (repeated calls compound) and shows the object.
    void Resize(float factor);
    static void describe(engine::Fields& f);
};

class LookAtTarget2 final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> target;

    void start() override;
    void update() override;
    static void describe(engine::Fields& f);

private:
    engine::Transform* myTrans = nullptr;
};

struct InjectionStamp {
    float time = 0;
    engine::Vec3 value;
};

class InjectionController final : public engine::Behaviour {
public:
    enum class eVelocityChangeMode { DecreaseRate = 0, CurveOverLifetime = 1, Acceleration = 2 };

    std::string particleTemplate;  // object template of one trail particle
    float mStartSpeedFactor = 1;
    eVelocityChangeMode mVelocityChangeMode = eVelocityChangeMode::DecreaseRate;
    float mSpeedDecreaseRate = 0.5f;
    gui::AnimationCurve mSpeedCurveOverLifetime{{{0, 1, 0, -1}, {1, 0, -1, 0}}};
    float mAcceleration = 0;
    engine::Vec3 mGravity{0, -9.8f, 0};
    float mParticleLifeTime = 1;
    int mInjectionRate = 10;

    int spawned() const { return m_spawned; }

    void lateUpdate() override;
    static void describe(engine::Fields& f);

private:
    InjectionStamp mLastPosition;
    InjectionStamp mCurrentVelocity;
    float mLastInjectTime = 0;
    int mCount = 0;
    int m_spawned = 0;
};

class InjectionParticle final : public engine::Behaviour {
public:
    InjectionController::eVelocityChangeMode velocityChangeMode =
        InjectionController::eVelocityChangeMode::DecreaseRate;
    float speedDecreaseRate = 0.5f;
    gui::AnimationCurve speedCurveOverLifetime;
    float accleration = 0;
    engine::Vec3 gravity{0, -9.8f, 0};
    float lifetime = 1;
    engine::Vec3 startVelocity;

    engine::Vec3 currentVelocity() const { return velocity; }

    void start() override;
    void fixedUpdate() override;

private:
    float mStartTime = 0;
    float mLastTime = 0;
    engine::Vec3 mStartPosition;
    engine::Vec3 position;
    engine::Vec3 velocity;
};

// Registers the scalers, the facing component and the trail components.
void registerEffectScalerComponents();

}  // namespace assets
