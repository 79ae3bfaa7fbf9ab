// The movements of the battle scene between and around the fights: the walking rig with its walk
// and camera clips, the walk steps with their black fades and blur, the portrait of the next
// enemy with the story that may play before the fight, the stepping bob of the own cards while
// the background slides, and the fog overlay.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "gui/tween_curve.h"

namespace engine {
class Animation;
class GameObject;
}  // namespace engine
namespace gui {
class UITexture;
class TweenPosition;
class TweenScale;
}  // namespace gui

namespace features::battle {

class Battle3DRoot;

using FCallBack = std::function<void()>;

// The walk clip of a battle (1 to 3): the battle table's own number, 1 when the table has no
// record or the number is out of range. The executable points it at the campaign's battle table.
std::function<int32_t(int32_t battleId)>& walkClipLookup();
int32_t walkClipOf(int32_t battleId);

// The walking rig of the battle scene. A scene without one gets a stand-in rig: walk clips
// "walk1" to "walk3" of kWalkClipLength and a camera clip of kCameraClipLength, with a camera
// root of its own (the battle camera itself stays where the card mapping expects it).
class FMoveControl final : public engine::Behaviour {
public:
    static constexpr double kWalkClipLength = 2.5;
    static constexpr double kCameraClipLength = 1.0;
    static constexpr float kCameraRootZ = 5.0f;
    static constexpr const char* kPortraitName = "enemy_show";

    // The rig of the loaded battle scene (made when the scene has none), or null without one.
    static FMoveControl* Instance();
    static FMoveControl& Of(Battle3DRoot& root);

    std::function<void(bool walk)> onWalkBattleChange;
    engine::Ref<engine::Animation> animWalk;
    std::string clipNameWalk;
    std::string clipNameWalk_Bak = "walk";
    engine::Ref<engine::Animation> animCamera;
    std::string clipNameCamera = "camera";
    engine::Ref<engine::GameObject> cameraRoot;
    float cameraRootZ = kCameraRootZ;
    int32_t decId = -1;

    bool cameraDone() const { return mCameraDone; }
    float buffWalkTime() const { return mBuffWalkTime; }
    bool skyBoxEnabled() const;

    void StartMove(int32_t walkAniId, float walkTime, FCallBack callback);
    void playWalk(int32_t walkAniId, bool replay, FCallBack callback = {});
    void stopWalk();
    void StartPlayCamera(FCallBack callback);
    void StartPlayCameraReverse(FCallBack callback);
    void CameraSkipToFinal(bool reverse);
    void playCamera(bool reverse, FCallBack callback);
    void ChangePosition();
    void IsInvalidSkyBox(bool boo);

private:
    float mBuffWalkTime = 0;
    bool m_eventsMade = false;
    bool mCameraDone = false;
    FCallBack startMoveCallback;
};

// The walk steps between the battle view and the walking view.
class FWalk {
public:
    static constexpr float kRadialBlurTime = 0.5f;
    static constexpr float kBlackWait = 0.15f;
    static constexpr float kBlackFade = 0.3f;
    static constexpr float kArriveWait = 0.51f;
    static constexpr float kBackFade = 1.5f;

    // A plain walk with clip `aniNum`; `walkDuration` is not used (the clip sets the length).
    static void play2(int32_t decId, int32_t aniNum, float walkDuration, FCallBack complete);
    // The walk to the next enemy: its portrait, then blur and black, then the battle view.
    static void play4(int32_t decId, int32_t aniNum, float walkDuration, FCallBack complete);
    // Back from the battle view to the walking view under a black fade.
    static void play5(float delay, FCallBack complete);
    // Fades the black of a walk away again.
    static void clearBlack(float duration);
};

// The portrait of the next enemy at the end of a walk.
class MoveEnemyShow final : public engine::Behaviour {
public:
    static constexpr float kAlphaTime = 0.3f;
    static constexpr float kStoryWait = 1.0f;
    static constexpr const char* kSound = "audio/sound/yuguai_01";

    // A portrait object with its image, name plate ("Label", "Sprite") and clip.
    static MoveEnemyShow& create(engine::GameObject* parent);

    engine::Ref<gui::UITexture> enemyImage;
    engine::Ref<engine::GameObject> enemyShowGo;
    engine::Ref<engine::GameObject> enemyNameGo;
    engine::Ref<engine::Animation> enemyAni;
    std::string clipNameEnemy = "enemy_show";
    int32_t decId = -1;
    FCallBack callback;
    FCallBack ImgLoadCallback;
    bool initShow = true;

    void EnemyImageLoad(int32_t decId, int32_t fashionId, FCallBack callback, bool isNpc,
                        const std::string& showName);
    void EnemyShow();
    void EnemyShowOff();
    void SetEnemyShowAlpha(float alp, float duration);
    void showName(bool show);
    void changeColorAndBrighten(engine::Color color, float brighten);
    const std::string& shownName() const { return m_name; }
    float brighten() const { return m_brighten; }

private:
    void fail();
    void storyCheck();
    void finish();

    std::string m_name;
    float m_brighten = 0;
};

// The stepping bob of an own card while the background slides to the next wave.
class CradMoveEffect final : public engine::Behaviour {
public:
    static constexpr const char* kSound = "audio/sound/walk_01";

    gui::AnimationCurve animationCurveUp;
    gui::AnimationCurve animationCurveDown;
    float upTime = 0.25f;
    float downTime = 0.25f;
    float moveToZ = 1.0f;
    float delayTime = 0;

    // The same rhythm on the scale, without sound.
    void StartScale();
    int32_t steps() const { return m_steps; }
    engine::Vec3 restPosition() const { return pos; }

    void start() override;
    void onDestroy() override;

private:
    void step();
    void scaleStep();
    template <typename T>
    void bob(engine::Vec3 down, engine::Vec3 back, bool sound);

    engine::Vec3 pos{};
    engine::Vec3 sc{1, 1, 1};
    engine::Vec3 m_rest{};
    bool m_scaling = false;
    int32_t m_steps = 0;
    engine::Subscription m_delay;
};

// The fog overlay: scene effect 34 under the battle camera for a while.
class FFogMask {
public:
    static constexpr int32_t kEffectId = 34;
    static void play(float duration, FCallBack complete);
};

}  // namespace features::battle
