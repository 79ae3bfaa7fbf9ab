// Springs: the strength-based interpolation and dampening helpers the toolkit's drags use, and
// the two components that glide an object (SpringPosition) or a scrolled panel (SpringPanel)
// to a target.
//
// Both helpers are exact exponentials, so they do not depend on the frame rate: two steps of
// dt/2 give the same result as one step of dt.
//   springLerpFactor(strength, dt) = 1 - exp(-strength * dt)
//     the share of the remaining distance covered in dt; springLerp(from, to, ...) moves
//     from by that share towards to.
//   springDampen(velocity, strength, dt)
//     the velocity decays as v(t) = v0 * exp(-strength * t). It is measured in units per
//     sixtieth of a second (what one drag event of a 60 fps frame delivers), so the
//     displacement returned for dt is v0 * 60 * (1 - exp(-strength * dt)) / strength, and
//     velocity becomes v0 * exp(-strength * dt). Coasting from v0 to rest covers
//     v0 * 60 / strength.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "gui/event_listener.h"
#include "gui/tween.h"

namespace engine {
class Fields;
class GameObject;
}  // namespace engine

namespace gui {

class UIPanel;

// Velocity units per second for springDampen.
inline constexpr float kSpringVelocityRate = 60.0f;

float springLerpFactor(float strength, double dt);
float springLerp(float from, float to, float strength, double dt);
engine::Vec2 springLerp(engine::Vec2 from, engine::Vec2 to, float strength, double dt);
engine::Vec3 springLerp(engine::Vec3 from, engine::Vec3 to, float strength, double dt);
// Returns the displacement over dt and decays velocity in place (see above).
engine::Vec2 springDampen(engine::Vec2& velocity, float strength, double dt);
engine::Vec3 springDampen(engine::Vec3& velocity, float strength, double dt);

// Moves its object towards `target` each frame (stepped with the tweens, see gui/tween.h) by
// springLerp with `strength`; within 0.01 units it lands exactly, disables itself and runs
// onFinished.
class SpringPosition : public AnimatedBehaviour {
public:
    // Starts (or restarts) the spring of the object towards a local position.
    static SpringPosition* Begin(engine::GameObject& go, engine::Vec3 target, float strength);

    engine::Vec3 target() const { return m_target; }
    void setTarget(engine::Vec3 target) { m_target = target; }
    float strength() const { return m_strength; }
    void setStrength(float strength) { m_strength = strength; }
    // World position instead of local position.
    bool worldSpace() const { return m_worldSpace; }
    void setWorldSpace(bool world) { m_worldSpace = world; }
    // Unscaled frame time (the default) instead of scaled.
    bool ignoreTimeScale() const { return m_ignoreTimeScale; }
    void setIgnoreTimeScale(bool ignore) { m_ignoreTimeScale = ignore; }

    CallbackList<> onFinished;
    // The spring whose finish callbacks run.
    static SpringPosition* current();

    void animate() override;
    static void describe(engine::Fields& f);

private:
    engine::Vec3 m_target;
    float m_strength = 10;
    bool m_worldSpace = false;
    bool m_ignoreTimeScale = true;
};

// Glides a panel's object to a local position while shifting its clip offset back by the same
// amount, so the panel's window stays put and its content scrolls (the scroll view's spring).
// Runs on unscaled time, stepped with the tweens; within 0.01 units it lands, disables itself
// and runs onFinished.
class SpringPanel : public AnimatedBehaviour {
public:
    static SpringPanel* Begin(engine::GameObject& go, engine::Vec3 target, float strength);

    engine::Vec3 target() const { return m_target; }
    void setTarget(engine::Vec3 target) { m_target = target; }
    float strength() const { return m_strength; }
    void setStrength(float strength) { m_strength = strength; }

    CallbackList<> onFinished;

    void animate() override;
    static void describe(engine::Fields& f);

private:
    engine::Vec3 m_target;
    float m_strength = 10;
};

}  // namespace gui
