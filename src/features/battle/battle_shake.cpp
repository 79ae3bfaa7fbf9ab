/*
 * Shakes an object by setting its local position to random offsets around a stored rest position
 * on fixed steps, then puts it back and destroys the component. Get and Shake start or restart a
 * run, fixedUpdate moves the object and counts mDuration down, and finish ends it. mTime keeps the
 * full length so that a restart can refill mDuration.
 */
#include "features/battle/battle_shake.h"

#include <cmath>
#include <exception>

#include "features/battle/battle_cards.h"
#include "features/battle/battle_root.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/world.h"
#include "gui/tweens.h"

namespace features::battle {

using engine::Vec3;

FShake* FShake::Get(engine::GameObject& go) {
    // A shake already present keeps its rest position on a restart: reading the position again in
    // mid-shake would take an offset place for the rest.
    if (FShake* shake = go.getComponent<FShake>()) {
        shake->shake();
        return shake;
    }
    FShake* shake = go.addComponent<FShake>();
    if (shake) shake->init();
    return shake;
}

void FShake::Shake(engine::GameObject& go, Vec3 amplitude, float duration) {
    FShake* shake = Get(go);
    if (!shake) return;
    shake->mAmplitude = amplitude;
    shake->mTime = shake->mDuration = duration;
}

void FShake::EarthQuake(Vec3 amplitude, float duration) {
    Battle3DRoot* root = Battle3DRoot::Instance();
    if (!root || !root->battleCamera) return;
    Shake(*root->battleCamera->gameObject(), amplitude, duration);
}

int32_t FShake::nextQuadrant(int32_t quadrant, int32_t draw) {
    // The draw must stay within 1 to 3. From quadrant 3, draws of 1, 2 and 3 give 4, 1 and 1; a
    // draw of 4 from quadrant 1 would wrap back to 1.
    const int32_t q = quadrant + draw;
    return q >= 5 ? 1 : q;
}

void FShake::awake() {
    init();
}

void FShake::init() {
    if (m_initialized) return;
    m_initialized = true;
    try {
        BattleCardBase* card = gameObject()->getComponent<BattleCardBase>();
        Battle3DRoot* root = Battle3DRoot::Instance();
        // A card stands where the scene maps its design position, seen from a camera at rest.
        mInitPos = card && root ? root->getPositionInCanvas1(card->position(), true)
                                : transform().localPosition();
    } catch (const std::exception& e) {
        engine::Log::error(std::string("FShake: the rest position could not be read: ") + e.what());
        mInitPos = transform().localPosition();
    }
    mTime = mDuration;
}

void FShake::shake() {
    mDuration = mTime;
    setEnabled(true);
}

void FShake::destory() {
    transform().setLocalPosition(mInitPos);
    setEnabled(false);
    mDuration = 0;
    engine::destroy(this);
}

void FShake::finish() {
    transform().setLocalPosition(mInitPos);
    setEnabled(false);
    engine::destroy(this);
}

void FShake::fixedUpdate() {
    if (mRateNum % mShakeRate == 0) {
        move();
        // A move pays for all the steps up to the next one: at a rate of 3 with 0.02 s steps it
        // takes 0.06 s, so 0.2 s runs out on the fourth move.
        mDuration -= static_cast<float>(world().time().fixedDeltaTime()) * mShakeRate;
    }
    ++mRateNum;
    if (mDuration <= 0) finish();
}

void FShake::move() {
    // A shake follows an object that its position tween moves.
    gui::TweenPosition* tween = gameObject()->getComponent<gui::TweenPosition>();
    const bool running = tween && tween->enabled();
    // The value is read once more on the first move after the tween stops, so the rest position
    // ends where the tween left the object.
    if (tween && (running || flag)) mInitPos = tween->value();
    flag = running;
    engine::Random& random = world().random();
    mQuadrant = nextQuadrant(mQuadrant, random.range(1, 4));
    const float degrees = random.range((mQuadrant - 1) * 90.0f, mQuadrant * 90.0f);
    const float angle = degrees * static_cast<float>(M_PI) / 180.0f;
    transform().setLocalPosition(mInitPos + Vec3(std::cos(angle) * mAmplitude.x * mAttenuation,
                                                 std::sin(angle) * mAmplitude.y * mAttenuation,
                                                 mAmplitude.z * random.range(-1.0f, 1.0f)));
    ++m_moves;
}

}  // namespace features::battle
