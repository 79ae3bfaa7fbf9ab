// The guide overlay: it locks the screen, then, by the step's type, shows a talk bubble over a
// dark mask, or a hole over the keyed control the step points at and relays the player's press
// and click through to that control. A click step whose control never appears skips the guide
// after 3 s.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/mono_base.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/subscription.h"
#include "features/guide/guide_action_config.h"

namespace engine {
class BoxCollider;
}

namespace gui {
class UILabel;
class UISprite;
class UIWidget;
}  // namespace gui

namespace ui {
class UITextureSpecify;
}

namespace features::guide {

class GuideJumpView;

class GuideView : public core::MonoBase {
public:
    static constexpr const char* kTemplate = "panels/guide_prefab/GuideView";
    static constexpr double SKIP_TIME_LIMIT = 3.0;

    // The overlay from its template under the parent, inactive; null (with a log line) when the
    // template is missing.
    static GuideView* Create(engine::Transform* parent);

    void Init(std::function<void()> moveNextAction, std::function<void()> skip);
    // Starts a step: locks the screen and activates it after its delay.
    void FillData(const GuideActionConfig::ActionData& action, int guideId);
    // A keyed control registered; the focus follows it once the stay time is over.
    void iskeyReadyRefresh(const std::string& key);
    void Clear();
    void SetSkipVisible(bool visible);

    // Inspection.
    const std::optional<GuideActionConfig::ActionData>& step() const { return m_step; }
    bool canNextStep() const { return mCanNextStep; }
    float maskAlpha() const;
    bool bubbleShown() const;
    bool focusShown() const;
    bool handShown() const;
    bool dragShown() const;
    bool clickEffectShown() const;
    // The click ring (UI effect 6000002) made once under the click effect.
    engine::GameObject* buttonEffect() const { return mbtnEffect.get(); }
    // The bubble's picture asked last ("textures/guide/" + the talk row's TalkRes).
    const std::string& talkPicture() const { return m_talkPicture; }
    gui::UIWidget* focusHole() const { return mFocusSprite.get(); }
    engine::GameObject* clickButton() const { return m_clickbutton.get(); }
    engine::GameObject* maskObject() const { return mMask.get(); }
    engine::GameObject* holeButton() const { return mHoleButton.get(); }
    engine::GameObject* skipButton() const { return mSkip.get(); }
    engine::Vec3 focusPoint() const { return m_focusPoint; }
    const std::string& talkText() const { return m_talkWords; }
    // A talk row's words as the bubble shows them: trimmed, each backslash-n a line break.
    static std::string talkWords(std::string words);
    // The hand points left unless the focus lies within its visible width (plus a border of 20)
    // of the screen's right edge: the rotation's y is 0 or 180.
    static bool handTurnsRight(float localX, float screenWidth, float handWidth, float pivotX);
    // Where a scene object (a lotus-pond lantern) shows in the overlay's world: through the
    // camera drawing its layer to the screen and back through the interface camera; its own
    // position without those cameras.
    static engine::Vec3 sceneToOverlay(const engine::GameObject& target);
    // A talk step with a scene turn: posts the home scene's rotation (Size.x over the duration).
    void RotateAfterLoaded();
    // The focus again for the current step.
    void RefreshFocus() { SetFocus(); }
    GuideJumpView* jumpHint() const { return jumpview.get(); }
    // A jump step whose hint is up: the overlay stays hidden until the hint is taken.
    bool standsAside() const;

    void start() override;
    void update() override;
    static void describe(engine::Fields& f);

private:
    void bindWidgets();
    void LockScreen();
    void AfterDelayProcess();
    void SetFocus();
    void ShowJumpHint();
    // Shows the focus hole at p and shrinks it there from 480 to 240 over 0.5 s; nothing when
    // it already sits within a unit of p.
    void EnableFocusSprite(engine::Vec3 p);
    void turnHand(float localX);
    // Puts the focus frame, the hole and its button's collider at `centre` (world).
    void focusAt(engine::Vec3 centre, engine::Vec3 size, engine::BoxCollider* hole);
    void showPointer(bool hand, bool clickEffect);
    void OnMaskPress(bool pressed);
    void OnBoxPress(bool pressed);
    void advance();
    void SetTalkNodeId(int nodeId);

    engine::Ref<engine::GameObject> mMask;
    engine::Ref<engine::GameObject> mFocus;
    engine::Ref<engine::GameObject> mHoleButton;
    engine::Ref<engine::GameObject> mSkip;
    engine::Ref<engine::GameObject> mBubble;
    engine::Ref<gui::UILabel> mWords;
    engine::Ref<engine::GameObject> mHand;
    engine::Ref<engine::GameObject> mStayLock;
    engine::Ref<engine::GameObject> mDragEffect;
    engine::Ref<engine::GameObject> mClickEffect;
    engine::Ref<engine::GameObject> mbtnEffect;
    engine::Ref<ui::UITextureSpecify> m_liuzhu;
    std::string m_talkPicture;
    engine::Ref<gui::UIWidget> mFocusSprite;
    engine::Ref<GuideJumpView> jumpview;
    int m_guideId = 0;

    std::function<void()> m_moveNextAction;
    std::function<void()> m_skip;
    std::optional<GuideActionConfig::ActionData> m_step;
    engine::Ref<engine::GameObject> m_clickbutton;
    engine::Vec3 m_focusPoint{};
    std::string m_talkWords;
    double m_delayLeft = -1;  // seconds until activation; below 0: none pending
    double m_stayTime = -5;
    double m_waittime = 0;
    bool delayState = false;
    bool is_skip = false;
    bool mCanNextStep = false;
    bool IsHideSkip = false;
    bool m_bound = false;
    bool m_pressRouted = true;  // the hole's press reaches the control (not for drags and skills)
    engine::Subscriptions m_subs;
};

// The looping finger of drag steps: each time it shows it runs from (40, 0) to (-164, -185)
// in a second, again and again.
class GuideDragFinger : public core::MonoBase {
public:
    static constexpr engine::Vec3 kFrom{40, 0, 0};
    static constexpr engine::Vec3 kTo{-164, -185, 0};
    void onEnable() override;
};

void registerGuideComponents();

}  // namespace features::guide
