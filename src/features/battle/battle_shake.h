// The shake of the action scripts and the camera earthquake: the object jumps around its rest
// position on the engine's fixed-rate steps, into a different quarter of the circle each move,
// until its time runs out; a moving object is shaken around where its position tween has it.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class GameObject;
}

namespace features::battle {

class FShake final : public engine::Behaviour {
public:
    static constexpr float kAttenuation = 0.85f;

    // The object's shake restarted, or a new one.
    static FShake* Get(engine::GameObject& go);
    static void Shake(engine::GameObject& go, engine::Vec3 amplitude, float duration);
    // Shakes the battle camera; nothing without a battle scene or its camera.
    static void EarthQuake(engine::Vec3 amplitude, float duration);
    // The quarter after `quadrant` for a draw of 1 to 3: never the same one twice running.
    static int32_t nextQuadrant(int32_t quadrant, int32_t draw);

    void shake();
    void destory();

    engine::Vec3 amplitude() const { return mAmplitude; }
    void setAmplitude(engine::Vec3 a) { mAmplitude = a; }
    float duration() const { return mDuration; }
    void setDuration(float seconds) { mDuration = mTime = seconds; }
    int32_t shakeRate() const { return mShakeRate; }
    // A rate below 1 moves on every step.
    void setShakeRate(int32_t rate) { mShakeRate = rate < 1 ? 1 : rate; }
    engine::Vec3 restPosition() const { return mInitPos; }
    int32_t quadrant() const { return mQuadrant; }
    int32_t moves() const { return m_moves; }

    void awake() override;
    void fixedUpdate() override;

private:
    void init();
    void move();
    void finish();

    engine::Vec3 mAmplitude{10, 10, 1};
    float mAttenuation = kAttenuation;
    float mDuration = 0.2f;
    int32_t mShakeRate = 1;
    int32_t mRateNum = 0;
    engine::Vec3 mInitPos{};
    int32_t mQuadrant = 0;
    float mTime = 0.2f;
    bool flag = false;
    bool m_initialized = false;
    int32_t m_moves = 0;
};

}  // namespace features::battle
