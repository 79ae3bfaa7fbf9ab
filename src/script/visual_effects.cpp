/*
 * Per-frame behaviours that write straight into a label, a sprite or a shared material from
 * update(). The number roll is started through Init and counts its own time down. The face sweep
 * leaves the movement to a position tween: it reads the tween's factor back to choose a sprite,
 * and the tween's finish callback turns it round for the next leg. The two material behaviours
 * derive their values from a clock instead of the previous frame, so they store no progress.
 */
#include "script/visual_effects.h"

#include "engine/time.h"
#include "engine/world.h"
#include "script/widget_tweeners.h"

#include <algorithm>
#include <cmath>

namespace script {

// ---- number roll ----

void NumberRollCommon::Init(gui::UILabel* label, int64_t oldNum, int64_t newNum, float duration,
                            std::string format) {
    if (!label || label->isDestroyed()) return;
    engine::GameObject& go = *label->gameObject();
    NumberRollCommon* roll = nullptr;
    // Keeps the first roll found and restarts it, so two rolls do not write to the same label.
    for (NumberRollCommon* r : go.getComponents<NumberRollCommon>()) roll = roll ? roll : r;
    if (!roll) roll = go.addComponent<NumberRollCommon>();
    if (roll) roll->SetData(label, oldNum, newNum, duration, std::move(format));
}

void NumberRollCommon::SetData(gui::UILabel* label, int64_t from, int64_t to, float seconds,
                               std::string text) {
    ul = engine::Ref<gui::UILabel>(label);
    oldNum = from;
    newNum = to;
    duration = seconds;
    format = std::move(text);
    // The countdown starts full. The label's text is not touched here; the first update writes it.
    mCurTime = seconds;
}

void NumberRollCommon::update() {
    // Tested before the time is reduced, so the frame that reaches zero still writes its text and
    // removal waits for the next update. A duration of zero also stops here and never reaches the
    // division below.
    if (mCurTime <= engine::Time::kEpsilon) {
        engine::destroy(this);
        return;
    }
    mCurTime -= world().time().deltaTime();
    // Frame times never sum exactly to the duration: what is left within the clock's slack
    // counts as the end, so that frame shows newNum.
    if (mCurTime < engine::Time::kEpsilon) mCurTime = 0;
    // The share of the roll already done: with a duration of 2 s and 0.5 s left, t is 0.75, so a
    // roll from 100 to 200 shows 175.
    const float t = static_cast<float>((duration - mCurTime) / duration);
    // Single precision, as the count has always been shown: numbers beyond 2^24 step coarsely.
    const float d = 0.0f + static_cast<float>(newNum - oldNum) * std::clamp(t, 0.0f, 1.0f);
    const float shown = static_cast<float>(oldNum) + d;
    gui::UILabel* label = ul.get();
    if (!label) return;
    std::string text = format;
    const std::string number = std::to_string(roundToEvenInt32(shown));
    // The search resumes behind the inserted digits, so a repeated placeholder is replaced too:
    // "{0}/{0}" with 7 becomes "7/7".
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at)) {
        text.replace(at, 3, number);
        at += number.size();
    }
    label->setText(std::move(text));
}

// ---- face beat ----

BeatFaceAnimation::BeatFaceAnimation()
    : m_curve(std::vector<gui::Keyframe>{{0, 0, 0, 1}, {1, 1, 1, 0}}) {}

void BeatFaceAnimation::describe(engine::Fields& f) {
    f.value("m_aniTime", &BeatFaceAnimation::m_aniTime)
        .value("m_startDir", &BeatFaceAnimation::m_startDir)
        .value("m_rightPos", &BeatFaceAnimation::m_rightPos)
        .value("m_leftPos", &BeatFaceAnimation::m_leftPos)
        .value("mSpriteNames", &BeatFaceAnimation::mSpriteNames)
        .value("mPerRound", &BeatFaceAnimation::mPerRound);
}

void BeatFaceAnimation::start() {
    m_aniDir = m_startDir;
    engine::GameObject& go = *gameObject();
    const bool right = m_aniDir == AniDir::ToRight;
    gui::TweenPosition* tp =
        gui::TweenPosition::Begin(go, m_aniTime, right ? m_rightPos : m_leftPos);
    if (tp) {
        tp->setAnimationCurve(m_curve);
        tp->setStyle(gui::TweenStyle::Once);
        tp->setDuration(m_aniTime);
        // Both ends are set explicitly, so the first sweep starts at the opposite side wherever
        // the object stands.
        tp->setFrom(right ? m_leftPos : m_rightPos);
        tp->setTo(right ? m_rightPos : m_leftPos);
        tp->setEnabled(true);
        // The tween is a separate component, so its callback holds a Ref and does nothing once
        // this behaviour is gone.
        tp->onFinished.set([self = engine::Ref<BeatFaceAnimation>(this)] {
            if (BeatFaceAnimation* b = self.get()) b->SetDirection();
        });
    }
    mTp = engine::Ref<gui::TweenPosition>(tp);
    mSprite = engine::Ref<gui::UISprite>(go.getComponent<gui::UISprite>());
    // Leaving -1 is what lets update() start choosing sprites.
    mFrameIndex = 0;
}

void BeatFaceAnimation::BeginAnimation() {
    if (gui::TweenPosition* tp = mTp.get()) tp->setEnabled(true);
}

void BeatFaceAnimation::SetDirection() {
    m_aniDir = m_aniDir == AniDir::ToRight ? AniDir::ToLeft : AniDir::ToRight;
    gui::TweenPosition* tp = mTp.get();
    if (!tp) return;
    const bool right = m_aniDir == AniDir::ToRight;
    // The ends are swapped instead of playing the tween backwards, so its factor climbs from 0 to
    // 1 on both legs, as the frame choice in update() expects.
    tp->setFrom(right ? m_leftPos : m_rightPos);
    tp->setTo(right ? m_rightPos : m_leftPos);
    tp->setTweenFactor(0);
    tp->resetToBeginning();
    tp->playForward();
}

void BeatFaceAnimation::update() {
    if (mFrameIndex < 0) return;
    gui::TweenPosition* tp = mTp.get();
    gui::UISprite* sprite = mSprite.get();
    if (!tp) return;
    // The first half of the names serves the starting direction, the second half the return. With
    // 80 names and 40 per round, a factor of 0.25 picks 10 on the way out and 50 on the way back.
    // A factor of 1 on the return gives 80, which the range check drops, leaving the last sprite
    // in place.
    int index = static_cast<int>(tp->tweenFactor() * static_cast<float>(mPerRound));
    if (m_aniDir != m_startDir) index += static_cast<int>(mSpriteNames.size() / 2);
    if (sprite && index >= 0 && index < static_cast<int>(mSpriteNames.size())) {
        sprite->setSpriteName(mSpriteNames[static_cast<size_t>(index)]);
    }
}

// ---- shader timer ----

void ShaderTimer::describe(engine::Fields& f) {
    f.value("_TimeMode", &ShaderTimer::_TimeMode).value("Speed", &ShaderTimer::Speed);
}

void ShaderTimer::start() {
    // Taken once, so a material given to the renderer later is not followed.
    if (auto* renderer = getComponent<engine::Renderer>()) _material = renderer->sharedMaterial();
}

void ShaderTimer::update() {
    if (!_material) return;
    const double t = world().time().realtimeSinceStartup();
    // The sine is taken in double precision and narrowed afterwards, which keeps the wave smooth
    // after long run times. Speed is in radians per second.
    _material->setFloat("gTimer", static_cast<float>(std::sin(t * Speed)));
}

// ---- scrolling textures ----

void ScrollUV::describe(engine::Fields& f) {
    f.value("MainTex_ScrollSpeed_X", &ScrollUV::MainTex_ScrollSpeed_X)
        .value("MainTex_ScrollSpeed_Y", &ScrollUV::MainTex_ScrollSpeed_Y)
        .value("Tex2_ScrollSpeed_X", &ScrollUV::Tex2_ScrollSpeed_X)
        .value("Tex2_ScrollSpeed_Y", &ScrollUV::Tex2_ScrollSpeed_Y)
        .value("Mask_ScrollSpeed_X", &ScrollUV::Mask_ScrollSpeed_X)
        .value("Mask_ScrollSpeed_Y", &ScrollUV::Mask_ScrollSpeed_Y);
}

std::shared_ptr<engine::Material> ScrollUV::getMaterial(const engine::Renderer* renderer) {
    return renderer ? renderer->sharedMaterial() : nullptr;
}

void ScrollUV::update() {
    // Looked up every frame, so a replaced material is picked up and hasRender() tells the latest
    // result.
    const std::shared_ptr<engine::Material> material =
        getMaterial(getComponent<engine::Renderer>());
    mRender = material != nullptr;
    if (!material) return;
    // Set from the time, not accumulated, so the offsets never drift.
    const float t = static_cast<float>(world().time().time());
    material->setTextureOffset("_MainTex", {t * MainTex_ScrollSpeed_X, t * MainTex_ScrollSpeed_Y});
    material->setTextureOffset("_Tex2", {t * Tex2_ScrollSpeed_X, t * Tex2_ScrollSpeed_Y});
    material->setTextureOffset("_Cutout", {t * Mask_ScrollSpeed_X, t * Mask_ScrollSpeed_Y});
}

}  // namespace script
