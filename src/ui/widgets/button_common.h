// The game's standard button on top of the toolkit's: a click sound chosen by type, enabling
// and disabling through the collider with a grey-out, and a press scale and press blink that
// it attaches to itself when it starts.
#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"
#include "gui/tweens.h"
#include "gui/widget.h"
#include "script/animation_curve_manager.h"

namespace ui {

// Shrinks the button while pressed and restores it on release; a click bounces once more.
class ButtonCommon_Scale : public engine::Behaviour {
public:
    using Method = script::AnimationCurveManager::Method;
    using btnAnimFinish = std::function<void()>;

    float factor = 1.1f;
    float duration = 0.168f;
    Method clickMethod = Method::Linear;
    Method loosenMethod = Method::Linear;
    // Set at design time: a click plays no extra bounce.
    bool animFinish = false;

    void btnClick(btnAnimFinish callback);
    void btnLoosen();

    void onPress(bool pressed) override;
    void onClick() override;
    static void describe(engine::Fields& f);

private:
    gui::TweenScale* scaleTo(float target, Method method);
    engine::Ref<gui::TweenScale> tweenScale;
};

// Pulses the colours of the button's widgets while pressed and brings them back on release,
// in the share of the duration they had pulsed.
class ButtonCommon_Blink : public engine::Behaviour {
public:
    float duration = 1;
    engine::Color downColor{0.5f, 0.5f, 0.5f, 1};
    bool includingLabel = false;

    bool pressed() const { return mPressed; }

    void start() override;
    void onPress(bool pressed) override;
    static void describe(engine::Fields& f);

private:
    struct BtnAnimData {
        engine::Ref<gui::TweenColor> mTween;
        engine::Color mBeforeColor;
    };
    std::vector<engine::Ref<gui::UIWidget>> widgets;
    std::vector<BtnAnimData> mTweenData;
    bool mPressed = false;
};

class ButtonCommon : public engine::Behaviour {
public:
    // The click sounds, by the names the templates give them.
    enum class soundsType : int32_t {
        SoundCommon = 0,
        SoundBack = 1,
        SoundArrow = 2,
        SoundFB = 3,
        SoundClickHero = 4,
        SoundQingan = 5,
        SoundChangeFb = 6,
        SoundEnterBattle = 7,
        SoundAward = 8,
    };
    static constexpr float SCALE_FACTOR = 0.98f;
    static constexpr float SCALE_DURATION = 0.1f;

    soundsType sType = soundsType::SoundCommon;
    bool AudioEffect = true;
    bool includingLabel = false;
    float scaleFactor = SCALE_FACTOR;
    float scaleDuration = SCALE_DURATION;
    float blinkDuration = 1;
    ButtonCommon_Scale::Method clickMethod = ButtonCommon_Scale::Method::Linear;
    ButtonCommon_Scale::Method loosenMethod = ButtonCommon_Scale::Method::Linear;

    // The sound path of a type, empty outside 0..8.
    static const char* soundPath(soundsType type);

    // Asked for, and the object has an enabled collider.
    bool isEnabled() const;
    void setIsEnabled(bool enabled);

    void start() override;
    void onPress(bool pressed) override;
    static void describe(engine::Fields& f);

private:
    std::vector<engine::Ref<gui::UIWidget>> widgets;
    bool mEnabled = true;
    bool mColliderEnable = true;
    engine::Ref<ButtonCommon_Scale> mButtonScale;
    engine::Ref<ButtonCommon_Blink> mButtonBlink;
};

}  // namespace ui
