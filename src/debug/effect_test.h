// A test-scene tool for effect timings: the cast effect at the start, the flying effect from
// the start to the end after a delay, then the hit at the end; once when asked, or in a loop.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "gui/tween.h"

namespace debug {

class EffectTest : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> mStartPos;
    engine::Ref<engine::GameObject> mEndPos;
    engine::Ref<engine::GameObject> mSelfEffect;
    float mSelfEffectTime = 0.2f;
    engine::Ref<engine::GameObject> mMoveEffect;
    float mMoveEffectDelayTime = 0.2f;
    float mMoveEffectTime = 0.3f;
    gui::TweenMethod mTweenMethod = gui::TweenMethod::EaseIn;
    engine::Ref<engine::GameObject> mAttackedEffect;
    float mAttackedEffectTime = 2;
    bool mStartEffect = false;
    bool mRepeatPlay = false;
    float mRepeatTime = 2;
    int isPlayOver = 0;  // 0 idle, 1 playing, 2 due for the next run

    static void describe(engine::Fields& f);
    void update() override;
    void StartEffect();
    void ShowAttacked();
};

}  // namespace debug
