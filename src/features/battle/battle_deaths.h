// Small components that give the battle cards life: the death object that breaks a dying card
// apart (played backwards for a revive) with its three timing curves, the slow breathing of a
// card, the trail a flying bullet effect leaves behind, and the skill banner of an anger skill.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/component.h"
#include "features/battle/battle_cards.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "gui/tween.h"
#include "gui/tween_curve.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace gui {
class TweenPosition;
class UITexture;
}  // namespace gui

namespace features::battle {

// Shows scene effect `id` under `parent` at a local position: through the script player's
// effect hook when one is installed, else through the scene's effect manager; null when
// neither can show it.
engine::GameObject* showBattleSceneEffect(int32_t id, engine::GameObject* parent, engine::Vec3 pos);

enum class DeathType : int32_t { Normal = 0, Boss = 1, Final = 2 };

// The timing curves of a death template.
class BattleCardDeadCurve final : public engine::Behaviour {
public:
    gui::AnimationCurve curveNormal = gui::AnimationCurve::linear(0, 0, 1, 1);
    float durationNormal = 0.6f;
    gui::AnimationCurve curveBoss = gui::AnimationCurve::linear(0, 0, 1, 1);
    float durationBoss = 0.9f;
    gui::AnimationCurve curveFinal = gui::AnimationCurve::linear(0, 0, 1, 1);
    float durationFinal = 1.2f;
};

// The card in pieces that the death clip moves; made by the battle resources for a dying card
// and destroyed by its owner when the death (or the revive) is over. Its picture is the card's
// own: writing the hero id loads it like any card's.
class BattleCardDead final : public BattleCardBase {
public:
    using BattleCardDeadFinishDelegate = std::function<void(BattleCardDead&)>;
    template <typename P>
    using BattleCardDeadFinishDelegate1 = std::function<void(BattleCardDead&, const P&)>;

    static constexpr float kDefaultDuration = 0.6f;
    static constexpr float kReviveShare = 0.2f;
    static constexpr const char* kDeathSound = "audio/sound/kp_xiaoshi_01";
    static constexpr const char* kReviveSound = "audio/sound/kp_fuhuo";

    std::string anim_dead = "cardroot_death";
    engine::Ref<BattleCardDeadCurve> curves;
    // The skinned mesh's own copy, and the skinned renderer; none without one.
    std::shared_ptr<engine::Mesh> _mesh() const override;
    void set_mesh(std::shared_ptr<engine::Mesh>) override {}
    engine::Renderer* _renderer() const override;

    // How long a death of the type plays and with which curve (null: the tween's own).
    static float durationOf(const BattleCardDeadCurve* curves, DeathType type, bool isRevive,
                            const gui::AnimationCurve** curve = nullptr);

    // Plays the death; `onFinish` runs when its clip tween ends. `model` is not otherwise used.
    void play(BattleCardBase* model, BattleCardDeadFinishDelegate onFinish, DeathType dType,
              bool isReverse, bool isRevive);
    // A death of the type, neither reversed nor a revive, whose end hands `param` on.
    template <typename P>
    void play(BattleCardBase* model, BattleCardDeadFinishDelegate1<P> onFinish, P param,
              DeathType dType) {
        play(
            model,
            [onFinish = std::move(onFinish), param = std::move(param)](BattleCardDead& dead) {
                if (onFinish) onFinish(dead, param);
            },
            dType, false, false);
    }

    bool played() const { return mPlayed; }
    float lastDuration() const { return m_lastDuration; }
    bool lastReversed() const { return m_lastReversed; }

    void start() override;

private:
    mutable std::shared_ptr<engine::Mesh> m_ownMesh;
    mutable std::shared_ptr<engine::Mesh> m_ownSource;
    BattleCardDeadFinishDelegate mOnFinish;
    bool mPlayed = false;
    float m_lastDuration = 0;
    bool m_lastReversed = false;
};

// A slow up-and-down movement around the rest position, started and ended by its owner.
class FBreath final : public engine::Behaviour {
public:
    float mBreathTime = 1.5f;
    engine::Vec3 mAmplitude{0, 0, 0.05f};

    static void Breath(engine::GameObject* go, bool boo);
    void StartBreath();
    void EndBreath();
    bool isBreathing() const { return isBreath; }
    float startDelay() const { return randomTime; }
    engine::Vec3 restPosition() const { return mPos; }

    void onDestroy() override;

private:
    void outBreath();
    void inBreath();
    void breathTo(engine::Vec3 target, gui::TweenMethod method, void (FBreath::*next)());
    void stopTween();

    engine::Vec3 mPos{};
    bool isBreath = false;
    float randomTime = 0;
    engine::Ref<gui::TweenPosition> tw;
    engine::Subscription m_delay;
};

// Leaves pieces of scene effect `effectId` behind a flying bullet, under the card root.
class FTailEffect final : public engine::Behaviour {
public:
    static constexpr float kTimeNum = 0.02f;

    void SetData(const std::string& eid);
    int32_t effectId() const { return m_effectId; }
    bool ready() const { return rootTrans && bulletTrans; }

    void awake() override;
    void update() override;

private:
    int32_t m_effectId = -1;
    engine::Ref<engine::GameObject> rootTrans;
    engine::Ref<engine::GameObject> bulletTrans;
    float time = 0;
    float timeNum = kTimeNum;
};

// The banner of an anger skill: the hero's battle picture and the skill's name picture.
class SkillUIEffect final : public engine::Behaviour {
public:
    engine::Ref<gui::UITexture> TexHero;
    engine::Ref<gui::UITexture> TexSkillName;
    int32_t ResId = 0;
    std::string SkillSpriteName;

    void start() override;
};

}  // namespace features::battle
