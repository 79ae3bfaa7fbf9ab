/*
 * Times and drives the card's death clip, the breathing sway, the bullet trail and the skill
 * banner. A death picks its duration and curve by type, starts a tween on the clip, and hands the
 * card to the finish callback when that tween ends. Breathing waits a random delay, then runs two
 * tweens that start each other until it is ended. The trail finds its two objects on awake and
 * drops an effect from its update, through the same helper that prefers the script hook over the
 * effect manager.
 */
#include "features/battle/battle_deaths.h"

#include <charconv>

#include "assets/effects/scene_effects.h"
#include "features/battle/battle_view.h"
#include "engine/animation.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/renderer.h"
#include "engine/world.h"
#include "features/heroes/hero_card_tables.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "script/action_player.h"
#include "script/ftimer.h"
#include "script/ui_tweens.h"

namespace features::battle {

using engine::GameObject;
using engine::Vec3;

GameObject* showBattleSceneEffect(int32_t id, GameObject* parent, Vec3 pos) {
    // An installed hook has the last word: if it returns null, the effect manager is not tried.
    if (script::ActionPlayer::show_scene_effect)
        return script::ActionPlayer::show_scene_effect(id, parent, pos, Vec3(0, 0, 0));
    if (assets::EffectManager* effects = assets::EffectManager::Instance())
        return effects->ShowSceneEffect(id, parent ? &parent->transform() : nullptr, pos);
    return nullptr;
}

// ---- BattleCardDead ----

float BattleCardDead::durationOf(const BattleCardDeadCurve* curves, DeathType type, bool isRevive,
                                 const gui::AnimationCurve** curve) {
    // Without curves, or for a type outside the enum, the default 0.6 s and a null curve stand.
    float duration = kDefaultDuration;
    const gui::AnimationCurve* chosen = nullptr;
    if (curves) {
        switch (type) {
            case DeathType::Final:
                chosen = &curves->curveFinal;
                duration = curves->durationFinal;
                break;
            case DeathType::Boss:
                chosen = &curves->curveBoss;
                duration = curves->durationBoss;
                break;
            case DeathType::Normal:
                chosen = &curves->curveNormal;
                duration = curves->durationNormal;
                break;
        }
    }
    // A revive takes a fifth of the time: a Boss death of 0.9 s gives 0.18 s. The curve stays that
    // of the type.
    if (isRevive) duration *= kReviveShare;
    if (curve) *curve = chosen;
    return duration;
}

std::shared_ptr<engine::Mesh> BattleCardDead::_mesh() const {
    auto* skinned = gameObject()->getComponentInChildren<engine::SkinnedMeshRenderer>(true);
    if (!skinned) return nullptr;
    // The copy is made on first use and kept while the renderer's shared mesh stays the same. Once
    // another mesh is set there, the next call copies anew, so callers should not hold on to an
    // old result.
    if (!m_ownMesh || m_ownSource != skinned->sharedMesh()) {
        m_ownSource = skinned->sharedMesh();
        m_ownMesh = assets::MergeMeshManager::MeshCopy(m_ownSource);
    }
    return m_ownMesh;
}

engine::Renderer* BattleCardDead::_renderer() const {
    return gameObject()->getComponentInChildren<engine::SkinnedMeshRenderer>(true);
}

void BattleCardDead::start() {
    // When play() came first, its tween already drives the clip, and posing the first frame here
    // would disturb it.
    if (mPlayed) return;
    // The resting pose: the first frame of the death clip shows the whole card.
    engine::Animation* animation = gameObject()->getComponent<engine::Animation>();
    if (!animation) return;
    engine::AnimationState* state = animation->state(anim_dead);
    if (!state) return;
    animation->play(anim_dead);
    state->setTime(0);
    // The state is enabled just long enough for sample() to apply time 0, then switched off and
    // stopped so that the clip does not run on by itself.
    state->setEnabled(true);
    animation->sample();
    state->setEnabled(false);
    animation->stop();
}

void BattleCardDead::play(BattleCardBase*, BattleCardDeadFinishDelegate onFinish, DeathType dType,
                          bool isReverse, bool isRevive) {
    mOnFinish = std::move(onFinish);
    // Set before anything else can fail, so start() leaves the pose alone even if no tween can be
    // made.
    mPlayed = true;
    const gui::AnimationCurve* curve = nullptr;
    const float duration = durationOf(curves.get(), dType, isRevive, &curve);
    m_lastDuration = duration;
    m_lastReversed = isReverse;

    auto playSound = [this](float delay, const char* path) {
        std::string sound = path;
        script::FTimer::addTimer(delay, *this, [sound] {
            BattleView::Instance().hooks.playSound(sound);
        });
    };
    // A forward revive sounds 0.1 s before its end: 0.6 s * 0.2 = 0.12 s, so the sound comes at
    // 0.02 s. A reversed revive is silent, and every other death sounds at 0.2 s.
    if (isRevive) {
        if (!isReverse) playSound(duration - 0.1f, kReviveSound);
    } else {
        playSound(0.2f, kDeathSound);
    }

    script::TweenAnimation* tween = script::TweenAnimation::Begin(*gameObject(), duration, anim_dead);
    // With no tween nothing would ever report the end, so the callback runs at once and the caller
    // can still finish up.
    if (!tween) {
        if (mOnFinish) mOnFinish(*this);
        return;
    }
    tween->setIgnoreTimeScale(false);
    if (curve && !curve->empty()) tween->setAnimationCurve(*curve);
    tween->setReverse(isReverse);
    // Handlers left from an earlier play would run again if Begin hands back the same tween.
    tween->onFinished.clear();
    // The owner may destroy this card before the tween ends, so the handler tests a Ref instead of
    // using a bare this.
    engine::Ref<BattleCardDead> self(this);
    tween->onFinished.add([self] {
        if (!self || !self->mOnFinish) return;
        // A finish may play this object again (the revive's way back): keep the callback alive
        // while it runs.
        BattleCardDeadFinishDelegate done = self->mOnFinish;
        done(*self);
    });
}

// ---- FBreath ----

void FBreath::Breath(GameObject* go, bool boo) {
    if (!go) return;
    FBreath* breath = go->getComponent<FBreath>();
    if (!breath) return;
    if (boo) {
        breath->StartBreath();
    } else {
        breath->EndBreath();
    }
}

void FBreath::StartBreath() {
    // A second start must not take a position in mid-sway as the rest position.
    if (isBreath) return;
    // The random wait of up to 3 s keeps cards started together from swaying in step.
    randomTime = world().random().range(0.0f, 3.0f);
    isBreath = true;
    mPos = transform().localPosition();
    m_delay = script::FTimer::subscribeTimer(randomTime, [this] { outBreath(); }, this);
}

void FBreath::outBreath() {
    breathTo(mPos - mAmplitude, gui::TweenMethod::EaseInOut, &FBreath::inBreath);
}

void FBreath::inBreath() {
    breathTo(mPos + mAmplitude, gui::TweenMethod::EaseOut, &FBreath::outBreath);
}

// Runs one leg and chains `next` at its end. With rest z 0 and the default amplitude, the card
// goes to -0.05, then to 0.05 and back, each leg taking 1.5 s.
void FBreath::breathTo(Vec3 target, gui::TweenMethod method, void (FBreath::*next)()) {
    if (!isBreath) {
        EndBreath();
        return;
    }
    tw = engine::Ref<gui::TweenPosition>(gui::TweenPosition::Begin(*gameObject(), mBreathTime, target));
    if (!tw) return;
    tw->setMethod(method);
    tw->onFinished.clear();
    engine::Ref<FBreath> self(this);
    tw->onFinished.add([self, next] {
        if (self) (self.get()->*next)();
    });
}

void FBreath::stopTween() {
    if (!tw) return;
    // Cleared first, so that the dropped tween cannot start the next leg.
    tw->onFinished.clear();
    tw->setEnabled(false);
    engine::destroy(tw.get());
    tw = {};
}

void FBreath::EndBreath() {
    m_delay.reset();
    stopTween();
    const bool wasBreathing = isBreath;
    isBreath = false;
    // Only a card that was breathing has a valid mPos; restoring it on any other would move the
    // card to the origin.
    if (wasBreathing) transform().setLocalPosition(mPos);
}

void FBreath::onDestroy() {
    EndBreath();
}

// ---- FTailEffect ----

void FTailEffect::SetData(const std::string& eid) {
    int32_t id = 0;
    const char* begin = eid.data();
    const char* end = begin + eid.size();
    while (begin < end && *begin == ' ') ++begin;
    // Leading spaces are skipped and parsing stops at the first non-digit, so " 12,3" gives 12.
    // Empty, non-numeric or overflowing text gives 0, which keeps update() from showing anything.
    if (std::from_chars(begin, end, id).ec != std::errc()) id = 0;
    m_effectId = id;
}

void FTailEffect::awake() {
    // The search starts at this object and climbs, so the nearest match for each name wins.
    for (GameObject* up = gameObject(); up && !(rootTrans && bulletTrans); up = up->parent()) {
        if (!rootTrans && up->name() == "CardRoot") rootTrans = engine::Ref<GameObject>(up);
        if (!bulletTrans && up->name() == "bullet") bulletTrans = engine::Ref<GameObject>(up);
    }
}

void FTailEffect::update() {
    time += static_cast<float>(world().time().deltaTime());
    // Time also builds up while the id or an object is missing, so the first piece appears as soon
    // as all are there. At 60 frames a second, 0.017 s is too early and 0.033 s passes 0.02 s: one
    // piece every second frame.
    if (m_effectId <= 0 || !rootTrans || !bulletTrans || time <= timeNum) return;
    showBattleSceneEffect(m_effectId, rootTrans.get(), bulletTrans->transform().localPosition());
    time = 0;
}

// ---- SkillUIEffect ----

void SkillUIEffect::start() {
    const auto picture = features::heroes::herotables::picture(ResId);
    // Without a picture for ResId the banner neither plays its animation nor sets the skill name.
    if (!picture || !TexHero) return;
    TexHero->setTexturePath(picture->battleImage);
    // The banner's own animation plays once the hero's picture is in.
    if (auto* animation = gameObject()->getComponent<engine::Animation>()) animation->play();
    if (TexSkillName) TexSkillName->setTexturePath(SkillSpriteName);
}

}  // namespace features::battle
