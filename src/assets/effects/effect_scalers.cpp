/*
 * Holds components that resize particle effects, turn an object relative to a target and spawn
 * moving particles. InjectionController measures its own velocity between frames, spawns copies of
 * a template along the path it covered and fills in an InjectionParticle on each. From then on the
 * particle moves by itself and destroys its object when its lifetime is over.
 */
#include "assets/effects/effect_scalers.h"

#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/render/particles.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"

#include <algorithm>
#include <cmath>

namespace assets {

// --- ParticleEffectScaler ---

void ParticleEffectScaler::SetAbsoluteScale(float scale) {
    // Keeps start() from replacing the scale with the one from the parents. Nothing is resized
    // here: start() applies it, and after that a call to Resize() is needed.
    ignoreUiconfig = true;
    m_BaseScale = scale;
}

void ParticleEffectScaler::Resize() {
    for (size_t i = 0; i < m_Effects.size() && i < m_SrcSize.size(); ++i) {
        // Works from the recorded size, so repeated calls do not add up: a source of 2 at scale
        // 1.5 gives 3 every time.
        if (engine::ParticleSystem* ps = m_Effects[i].get()) ps->setStartSize(m_SrcSize[i] * m_BaseScale);
    }
}

void ParticleEffectScaler::start() {
    m_Effects.clear();
    m_SrcSize.clear();
    for (engine::ParticleSystem* ps : getComponentsInChildren<engine::ParticleSystem>(true)) {
        // The two lists are filled together; entry i of one belongs to entry i of the other.
        m_Effects.emplace_back(ps);
        m_SrcSize.push_back(ps->startSize());
    }
    if (!ignoreUiconfig) {
        const auto* config = gameObject()->getComponentInParent<IUIScaleSource>();
        m_BaseScale = config ? config->uiScale() : 1.0f;
    }
    Resize();
}

void ParticleEffectScaler::onDestroy() {
    m_Effects.clear();
    m_SrcSize.clear();
}

void ParticleEffectScaler::describe(engine::Fields& f) {
    f.value("ignoreUiconfig", &ParticleEffectScaler::ignoreUiconfig);
}

// --- LogoEffectScaler ---

void LogoEffectScaler::Resize(float factor) {
    for (const engine::Ref<engine::ParticleSystem>& ref : _particles) {
        // Multiplies the current size, so calls build on each other: 2 by 1.5 gives 3, and again
        // 4.5.
        if (engine::ParticleSystem* ps = ref.get()) ps->setStartSize(ps->startSize() * factor);
    }
    if (!gameObject()->activeSelf()) gameObject()->setActive(true);
}

void LogoEffectScaler::describe(engine::Fields& f) {
    f.refs("_particles", &LogoEffectScaler::_particles);
}

// --- LookAtTarget2 ---

void LookAtTarget2::start() {
    myTrans = &transform();
}

void LookAtTarget2::update() {
    engine::GameObject* t = target.get();
    if (!t || !myTrans) return;
    const engine::Vec3 own = myTrans->position();
    const engine::Vec3 other = t->transform().position();
    // Points from the target to this object, so forward faces away from the target. Height is left
    // out to keep the turn level.
    const engine::Vec3 away(own.x - other.x, 0, own.z - other.z);
    // Standing on the target, there is no direction to face.
    if (away.sqrLength() > 0) myTrans->setForward(away);
}

void LookAtTarget2::describe(engine::Fields& f) {
    f.ref("target", &LookAtTarget2::target);
}

// --- InjectionController ---

void InjectionController::lateUpdate() {
    const float t = static_cast<float>(world().time().time());
    const engine::Vec3 p = transform().position();
    ++mCount;
    // The first frame only records time and position, since a velocity needs two samples.
    if (mCount >= 2) {
        const float elapsed = t - mLastPosition.time;
        // Paused time gives no velocity of its own: the last one stays.
        if (elapsed > 0) mCurrentVelocity = {t, (p - mLastPosition.value) / elapsed};
        // Rounded to the nearest count: at a rate of 10 and 0.26 seconds, 2.6 becomes 3. The spawn
        // time then advances by 0.3, and the 0.04 taken too early is missing from the next frame's
        // share. A rate of 0 gives 0 and never reaches the division.
        const int n = static_cast<int>(
            std::nearbyint((t - mLastInjectTime) * static_cast<float>(mInjectionRate)));
        if (n > 0) {
            // The spawned count's share of time is used up; the rest carries to the next
            // frame, so the rate holds whatever the frame length.
            mLastInjectTime += static_cast<float>(n) / static_cast<float>(mInjectionRate);
            for (int i = 0; i < n && !particleTemplate.empty(); ++i) {
                engine::GameObject* copy = engine::Templates::instantiate(particleTemplate);
                if (!copy) break;
                auto* particle = copy->addComponent<InjectionParticle>();
                particle->velocityChangeMode = mVelocityChangeMode;
                // Kept above zero because the particle raises it to a fractional power, which has
                // no real result for a negative base.
                particle->speedDecreaseRate = std::max(mSpeedDecreaseRate, 0.0001f);
                particle->speedCurveOverLifetime = mSpeedCurveOverLifetime;
                particle->accleration = mAcceleration;
                particle->gravity = mGravity;
                particle->lifetime = mParticleLifeTime;
                particle->startVelocity = mCurrentVelocity.value * mStartSpeedFactor;
                // Spread over the path since the last frame: four copies stand at 1/4, 1/2, 3/4
                // and the full way, so fast movement leaves no clumps. This needs the old
                // position, which is why mLastPosition is updated at the very end.
                copy->transform().setPosition(
                    mLastPosition.value + (p - mLastPosition.value) *
                                              (static_cast<float>(i + 1) / static_cast<float>(n)));
                ++m_spawned;
            }
        }
    } else {
        mLastInjectTime = t;
    }
    mLastPosition = {t, p};
}

void InjectionController::describe(engine::Fields& f) {
    f.value("particleTemplate", &InjectionController::particleTemplate)
        .value("mStartSpeedFactor", &InjectionController::mStartSpeedFactor)
        .property<InjectionController, int>(
            "mVelocityChangeMode",
            [](const InjectionController& c) { return static_cast<int>(c.mVelocityChangeMode); },
            [](InjectionController& c, int v) {
                // Any number other than 1 or 2 reads as DecreaseRate.
                c.mVelocityChangeMode = v == 1   ? eVelocityChangeMode::CurveOverLifetime
                                        : v == 2 ? eVelocityChangeMode::Acceleration
                                                 : eVelocityChangeMode::DecreaseRate;
            })
        .value("mSpeedDecreaseRate", &InjectionController::mSpeedDecreaseRate)
        .value("mAcceleration", &InjectionController::mAcceleration)
        .value("mGravity", &InjectionController::mGravity)
        .value("mParticleLifeTime", &InjectionController::mParticleLifeTime)
        .value("mInjectionRate", &InjectionController::mInjectionRate);
}

// --- InjectionParticle ---

void InjectionParticle::start() {
    mStartTime = static_cast<float>(world().time().time());
    mLastTime = 0;
    mStartPosition = position = transform().position();
    velocity = startVelocity;
}

void InjectionParticle::fixedUpdate() {
    // Age in seconds since start(). Steps are measured as differences of age, so mLastTime begins
    // at 0.
    const float a = static_cast<float>(world().time().time()) - mStartTime;
    if (a > lifetime) {
        engine::destroy(gameObject());
        return;
    }
    const float dt = a - mLastTime;
    velocity += gravity * dt;
    using Mode = InjectionController::eVelocityChangeMode;
    switch (velocityChangeMode) {
        case Mode::Acceleration:
            velocity += velocity.normalized() * accleration * dt;
            break;
        case Mode::CurveOverLifetime:
            // Recomputed from the start velocity, replacing the gravity step added above, hence
            // gravity times the whole age. The curve is read at the middle of the step: from 0.4
            // to 0.6 with a lifetime of 2 gives 0.25.
            velocity = startVelocity * speedCurveOverLifetime.evaluate((a + mLastTime) /
                                                                       (2 * lifetime)) +
                       gravity * a;
            break;
        case Mode::DecreaseRate:
            // The rate is the share of speed left after one second, whatever the step: at 0.5, two
            // half-second steps leave about 0.707 * 0.707 = 0.5.
            velocity *= std::pow(speedDecreaseRate, dt);
            break;
    }
    // The field is the master copy, so a move made on the transform from elsewhere is overwritten
    // at the next step.
    position += velocity * dt;
    transform().setPosition(position);
    mLastTime = a;
}

void registerEffectScalerComponents() {
    engine::ComponentTypes::add<ParticleEffectScaler>("ParticleEffectScaler");
    engine::ComponentTypes::add<LogoEffectScaler>("LogoEffectScaler");
    engine::ComponentTypes::add<LookAtTarget2>("LookAtTarget2");
    engine::ComponentTypes::add<InjectionController>("InjectionController");
    engine::ComponentTypes::add<InjectionParticle>("InjectionParticle");
}

}  // namespace assets
