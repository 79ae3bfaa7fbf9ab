/*
 * Plays a three-part effect sequence through timers and a tween. update() decides when a run
 * begins, StartEffect() places the cast effect and schedules the flight, and the end of the flight
 * calls ShowAttacked(). Finished effects are moved far away instead of being deactivated. With the
 * default times the flight starts at 0.2 s, the hit comes at about 0.5 s and the flying effect is
 * moved away at about 0.7 s.
 */
#include "debug/effect_test.h"

#include "assets/effects/scene_effects.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/particles.h"
#include "engine/transform.h"
#include "gui/tweens.h"
#include "script/ftimer.h"

namespace debug {

namespace {

// Used for both x and y to park an effect out of sight.
constexpr float kAway = -1000;

// Restarts just the first particle system found, while playAll() restarts each one. The stop
// before play makes a system that is still running begin again.
void restartFirst(engine::GameObject& go) {
    if (auto* particles = go.getComponentInChildren<engine::ParticleSystem>(true)) {
        particles->stop();
        particles->play();
    }
}

void stopAll(engine::GameObject& go) {
    for (auto* particles : go.getComponentsInChildren<engine::ParticleSystem>(true)) particles->stop();
}

void playAll(engine::GameObject& go) {
    for (auto* particles : go.getComponentsInChildren<engine::ParticleSystem>(true)) {
        particles->stop();
        particles->play();
    }
}

// Moves the object to (x, y), keeping its own depth.
void placeAt(engine::GameObject& go, float x, float y) {
    const engine::Vec3 p = go.transform().position();
    go.transform().setPosition({x, y, p.z});
}

}  // namespace

void EffectTest::describe(engine::Fields& f) {
    f.ref("mStartPos", &EffectTest::mStartPos)
        .ref("mEndPos", &EffectTest::mEndPos)
        .ref("mSelfEffect", &EffectTest::mSelfEffect)
        .value("mSelfEffectTime", &EffectTest::mSelfEffectTime)
        .ref("mMoveEffect", &EffectTest::mMoveEffect)
        .value("mMoveEffectDelayTime", &EffectTest::mMoveEffectDelayTime)
        .value("mMoveEffectTime", &EffectTest::mMoveEffectTime)
        .ref("mAttackedEffect", &EffectTest::mAttackedEffect)
        .value("mAttackedEffectTime", &EffectTest::mAttackedEffectTime)
        .value("mStartEffect", &EffectTest::mStartEffect)
        .value("mRepeatPlay", &EffectTest::mRepeatPlay)
        .value("mRepeatTime", &EffectTest::mRepeatTime);
}

void EffectTest::update() {
    if (mRepeatPlay) {
        // StartEffect() sets isPlayOver to 1, which holds back further runs until its timer sets
        // 2.
        if (isPlayOver == 0 || isPlayOver == 2) StartEffect();
        // Dropped while looping, so an old request does not start an extra run once the loop is
        // turned off.
        mStartEffect = false;
    } else if (mStartEffect) {
        mStartEffect = false;
        StartEffect();
    }
}

void EffectTest::StartEffect() {
    if (!mStartPos || !mEndPos) {
        engine::Log::error("please check satrt pos or end pos!!!");
        return;
    }
    if (!mMoveEffect) {
        engine::Log::error("mMoveEffect is missing!!!");
        return;
    }
    if (!mSelfEffect) {
        engine::Log::error("mSelfEffect is missing!!!");
        return;
    }
    if (mRepeatPlay) {
        isPlayOver = 1;
        // The loop is paced by mRepeatTime alone, counted from the start of the run; it does not
        // wait for the flight or the hit to finish.
        script::FTimer::addTimer(mRepeatTime, *this, [this] { isPlayOver = 2; });
    }
    const engine::Vec3 start = mStartPos->transform().position();
    const engine::Vec3 end = mEndPos->transform().position();
    mSelfEffect->transform().setPosition({start.x, start.y, start.z - 0.5f});
    restartFirst(*mSelfEffect);
    script::FTimer::addTimer(mSelfEffectTime, *this, [] {});

    mMoveEffect->transform().setPosition(start);
    // Keeps the flying effect quiet at the start point until the delay is over.
    stopAll(*mMoveEffect);
    engine::Ref<EffectTest> self(this);
    // The end point is captured by value, so moving mEndPos during the delay does not alter this
    // flight; ShowAttacked() reads the position afresh.
    script::FTimer::addTimer(mMoveEffectDelayTime, *this, [self, end] {
        if (!self || !self->mMoveEffect) return;
        playAll(*self->mMoveEffect);
        gui::TweenPosition* tween =
            gui::TweenPosition::Begin(*self->mMoveEffect, self->mMoveEffectTime, end, true);
        if (tween == nullptr) return;
        tween->setMethod(self->mTweenMethod);
        // One-shot, so a finished flight triggers the hit once.
        tween->onFinished.addOneShot([self] {
            if (self) self->ShowAttacked();
        });
    });
}

// Without a hit effect or an end point the hit is skipped, but the flying effect is still parked.
void EffectTest::ShowAttacked() {
    if (mAttackedEffect && mEndPos) {
        const engine::Vec3 end = mEndPos->transform().position();
        // An object with a BaseEffect is reset and placed, and is not parked from here; a plain
        // particle object is restarted and parked after mAttackedEffectTime.
        if (auto* effect = mAttackedEffect->getComponent<assets::BaseEffect>()) {
            effect->ResetStatus();
            placeAt(*mAttackedEffect, end.x, end.y);
        } else {
            placeAt(*mAttackedEffect, end.x, end.y);
            restartFirst(*mAttackedEffect);
            // A copy of the reference, so the timer parks this object even if the field is pointed
            // at another one meanwhile.
            engine::Ref<engine::GameObject> hit = mAttackedEffect;
            script::FTimer::addTimer(mAttackedEffectTime, *this, [hit] {
                if (hit) placeAt(*hit, kAway, kAway);
            });
        }
    }
    engine::Ref<engine::GameObject> moving = mMoveEffect;
    script::FTimer::addTimer(0.2f, *this, [moving] {
        if (!moving) return;
        stopAll(*moving);
        placeAt(*moving, kAway, kAway);
    });
}

}  // namespace debug
