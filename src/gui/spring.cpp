/*
 * Closes the distance to a target by exponential decay, for plain values and for objects.
 * springLerpFactor supplies the share that the springLerp overloads apply, and dampening the pair
 * that both springDampen overloads apply. Begin reuses or adds a component, aims it and enables
 * it; animate then advances it step by step until it is close enough to snap, disables it and runs
 * its callbacks. A file-wide pointer names the SpringPosition whose callbacks are running;
 * SpringPanel does not set it.
 */
#include "gui/spring.h"

#include <cmath>

#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/panel.h"

namespace gui {

namespace {

// Exponential decay only approaches its target, so this cut-off is what ends a spring. With
// strength 10, a distance of 100 shrinks below 0.01 after about 0.92 seconds.
constexpr float kLandingDistance = 0.01f;
SpringPosition* g_currentSpring = nullptr;

}  // namespace

float springLerpFactor(float strength, double dt) {
    if (dt <= 0 || strength <= 0) return 0;
    return static_cast<float>(1.0 - std::exp(-static_cast<double>(strength) * dt));
}

float springLerp(float from, float to, float strength, double dt) {
    return engine::lerp(from, to, springLerpFactor(strength, dt));
}

engine::Vec2 springLerp(engine::Vec2 from, engine::Vec2 to, float strength, double dt) {
    return from + (to - from) * springLerpFactor(strength, dt);
}

engine::Vec3 springLerp(engine::Vec3 from, engine::Vec3 to, float strength, double dt) {
    return from + (to - from) * springLerpFactor(strength, dt);
}

namespace {
// (displacement per unit of velocity, decay) for one step.
std::pair<float, float> dampening(float strength, double dt) {
    if (dt <= 0) return {0.0f, 1.0f};
    // The limit of the formula below as strength goes to zero: no decay, and no division by zero.
    if (strength <= 0) return {static_cast<float>(kSpringVelocityRate * dt), 1.0f};
    double decay = std::exp(-static_cast<double>(strength) * dt);
    return {static_cast<float>(kSpringVelocityRate * (1 - decay) / strength),
            static_cast<float>(decay)};
}
}  // namespace

engine::Vec2 springDampen(engine::Vec2& velocity, float strength, double dt) {
    auto [move, decay] = dampening(strength, dt);
    // Taken from the velocity before it decays; the closed form already accounts for the decay
    // during the step.
    engine::Vec2 displacement = velocity * move;
    velocity = velocity * decay;
    return displacement;
}

engine::Vec3 springDampen(engine::Vec3& velocity, float strength, double dt) {
    auto [move, decay] = dampening(strength, dt);
    engine::Vec3 displacement = velocity * move;
    velocity = velocity * decay;
    return displacement;
}

// ---- SpringPosition ----

SpringPosition* SpringPosition::current() {
    return g_currentSpring;
}

SpringPosition* SpringPosition::Begin(engine::GameObject& go, engine::Vec3 target, float strength) {
    SpringPosition* sp = go.getOrAddComponent<SpringPosition>();
    if (!sp) return nullptr;
    sp->m_target = target;
    sp->m_strength = strength;
    // A reused component may have been switched to world space, and the target here is local. Its
    // time-scale setting and callbacks are kept.
    sp->m_worldSpace = false;
    sp->setEnabled(true);
    return sp;
}

void SpringPosition::animate() {
    const engine::Time& time = world().time();
    double dt = m_ignoreTimeScale ? time.unscaledDeltaTime() : time.deltaTime();
    engine::Transform& t = transform();
    engine::Vec3 now = m_worldSpace ? t.position() : t.localPosition();
    engine::Vec3 next = springLerp(now, m_target, m_strength, dt);
    bool landed = (m_target - next).length() < kLandingDistance;
    if (landed) next = m_target;
    if (m_worldSpace) {
        t.setPosition(next);
    } else {
        t.setLocalPosition(next);
    }
    if (!landed) return;
    // Disabled before the callbacks run, so that a callback calling Begin leaves the spring
    // enabled for its new target.
    setEnabled(false);
    // Saved and restored so that a spring finishing inside another's callback hands current() back
    // to the outer one.
    SpringPosition* previous = g_currentSpring;
    g_currentSpring = this;
    onFinished.invoke();
    g_currentSpring = previous;
}

void SpringPosition::describe(engine::Fields& f) {
    f.value("target", &SpringPosition::m_target)
        .value("strength", &SpringPosition::m_strength)
        .value("worldSpace", &SpringPosition::m_worldSpace)
        .value("ignoreTimeScale", &SpringPosition::m_ignoreTimeScale);
}

// ---- SpringPanel ----

SpringPanel* SpringPanel::Begin(engine::GameObject& go, engine::Vec3 target, float strength) {
    SpringPanel* sp = go.getOrAddComponent<SpringPanel>();
    if (!sp) return nullptr;
    sp->m_target = target;
    sp->m_strength = strength;
    sp->setEnabled(true);
    return sp;
}

void SpringPanel::animate() {
    double dt = world().time().unscaledDeltaTime();
    engine::Transform& t = transform();
    engine::Vec3 before = t.localPosition();
    engine::Vec3 after = springLerp(before, m_target, m_strength, dt);
    bool landed = (m_target - after).length() < kLandingDistance;
    if (landed) after = m_target;
    // Measured after the snap, so the clip offset also takes the last small jump and does not
    // drift from the position. A move of y from 0 to 5 lowers the offset by 5.
    engine::Vec3 moved = after - before;
    t.setLocalPosition(after);
    if (UIPanel* panel = getComponent<UIPanel>()) {
        panel->setClipOffset(panel->clipOffset() - engine::Vec2{moved.x, moved.y});
    }
    if (!landed) return;
    setEnabled(false);
    onFinished.invoke();
}

void SpringPanel::describe(engine::Fields& f) {
    f.value("target", &SpringPanel::m_target).value("strength", &SpringPanel::m_strength);
}

}  // namespace gui
