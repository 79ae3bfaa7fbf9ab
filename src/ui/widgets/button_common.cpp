/*
 * Gives a button its press feedback and its on/off state. On start the main component collects the
 * child widgets, applies its enabled state, then adds a scale and a blink component and copies its
 * settings into them; from then on the three react to presses separately. Scale and blink run on
 * tweens whose finish callbacks drive the next step, and those callbacks test their Ref first,
 * since the component may be gone when the tween ends. The widget lists are taken at start, so a
 * widget added later is neither pulsed nor greyed.
 */
#include "ui/widgets/button_common.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "gui/label.h"
#include "ui/widgets/collider_delay.h"
#include "ui/widgets/ui_click_sound.h"

namespace ui {

namespace {

std::vector<engine::Ref<gui::UIWidget>> collectWidgets(const engine::Component& c) {
    std::vector<engine::Ref<gui::UIWidget>> out;
    for (gui::UIWidget* w : c.getComponentsInChildren<gui::UIWidget>(true)) out.emplace_back(w);
    return out;
}

bool isLabel(const gui::UIWidget& w) {
    return dynamic_cast<const gui::UILabel*>(&w) != nullptr;
}

}  // namespace

// ---- ButtonCommon_Scale ----

gui::TweenScale* ButtonCommon_Scale::scaleTo(float target, Method method) {
    gui::TweenScale* t = gui::TweenScale::Begin(*gameObject(), duration, {target, target, target});
    if (!t) return nullptr;
    if (auto curve = script::AnimationCurveManager::Instance().GetAnimationCurve(method)) {
        t->setAnimationCurve(*curve);
    }
    // Drops callbacks left on the tween by an earlier run; otherwise a press that reuses it could
    // end with the loosening step of a click.
    t->onFinished.clear();
    tweenScale = engine::Ref<gui::TweenScale>(t);
    return t;
}

// The callback runs when the tween finishes; if no tween could be started it is not called.
void ButtonCommon_Scale::btnClick(btnAnimFinish callback) {
    gui::TweenScale* t = scaleTo(factor, clickMethod);
    if (!t) return;
    engine::Ref<ButtonCommon_Scale> self(this);
    t->onFinished.addOneShot([self, callback] {
        if (self && callback) callback();
    });
}

void ButtonCommon_Scale::btnLoosen() {
    scaleTo(1, loosenMethod);
}

void ButtonCommon_Scale::onPress(bool pressed) {
    if (pressed) {
        btnClick(nullptr);
    } else {
        btnLoosen();
    }
}

// Chains two tweens: with factor 0.98 the button goes to 0.98, and the finish callback sends it
// back to 1.
void ButtonCommon_Scale::onClick() {
    if (animFinish) return;
    engine::Ref<ButtonCommon_Scale> self(this);
    btnClick([self] {
        if (self) self->btnLoosen();
    });
}

void ButtonCommon_Scale::describe(engine::Fields& f) {
    f.value("factor", &ButtonCommon_Scale::factor)
        .value("duration", &ButtonCommon_Scale::duration)
        .value("clickMethod", &ButtonCommon_Scale::clickMethod)
        .value("loosenMethod", &ButtonCommon_Scale::loosenMethod)
        .value("animFinish", &ButtonCommon_Scale::animFinish);
}

// ---- ButtonCommon_Blink ----

void ButtonCommon_Blink::start() {
    widgets = collectWidgets(*this);
}

void ButtonCommon_Blink::onPress(bool pressed) {
    if (pressed) {
        // 1. A press still restoring from the last one starts nothing.
        if (mPressed) return;
        // Stays set until the restore ends, because a press in between would record a half-dimmed
        // colour as the one to return to.
        mPressed = true;
        mTweenData.clear();
        for (const auto& w : widgets) {
            if (!w || (!includingLabel && isLabel(*w))) continue;
            const engine::Color before = w->color();
            gui::TweenColor* t = gui::TweenColor::Begin(*w->gameObject(), duration, downColor);
            if (!t) continue;
            t->setStyle(gui::TweenStyle::PingPong);
            mTweenData.push_back({engine::Ref<gui::TweenColor>(t), before});
        }
        if (mTweenData.empty()) mPressed = false;
        return;
    }
    // 2. Back in the share of the duration each widget had pulsed.
    if (!mPressed) return;
    gui::TweenColor* last = nullptr;
    for (const BtnAnimData& d : mTweenData) {
        if (!d.mTween) continue;
        // Each widget returns in its own time: at factor 0.4 with a duration of 1 the way back
        // takes 0.4.
        const double back = d.mTween->tweenFactor() * duration;
        gui::TweenColor* t = gui::TweenColor::Begin(*d.mTween->gameObject(), back, d.mBeforeColor);
        if (t) last = t;
    }
    // A release before any pulse restores at once; no finish is left to wait for.
    if (!last || !last->enabled()) {
        mTweenData.clear();
        mPressed = false;
        return;
    }
    engine::Ref<ButtonCommon_Blink> self(this);
    // One finish stands for all the widgets: the last tween started clears the records and lets
    // the next press in.
    last->onFinished.clear();
    last->onFinished.addOneShot([self] {
        if (!self) return;
        self->mTweenData.clear();
        self->mPressed = false;
    });
}

void ButtonCommon_Blink::describe(engine::Fields& f) {
    f.value("duration", &ButtonCommon_Blink::duration)
        .value("downColor", &ButtonCommon_Blink::downColor)
        .value("includingLabel", &ButtonCommon_Blink::includingLabel);
}

// ---- ButtonCommon ----

const char* ButtonCommon::soundPath(soundsType type) {
    static constexpr const char* kPaths[] = {
        "audio/sound/dj_anniu",   "audio/sound/dj_02", "audio/sound/dj_03",
        "audio/sound/dj_06",      "audio/sound/dj_07", "audio/sound/qa_01",
        "audio/sound/fb_qiehuan", "audio/sound/dj_04", "audio/sound/dj_jiangli"};
    // The table follows the enum's order, so 6 (SoundChangeFb) gives fb_qiehuan; 9 or -1 gives the
    // empty string, which onPress takes as no sound.
    const auto i = static_cast<int32_t>(type);
    return i >= 0 && i <= 8 ? kPaths[i] : "";
}

// Can still be false after setIsEnabled(true), while a ColliderDelay keeps the collider off.
bool ButtonCommon::isEnabled() const {
    auto* c = getComponent<engine::BoxCollider>();
    return mEnabled && c && c->enabled();
}

void ButtonCommon::setIsEnabled(bool v) {
    // 1.
    mEnabled = v;
    // 2.
    auto* collider = getComponent<engine::BoxCollider>();
    // The wish is already stored in mEnabled, but mColliderEnable and the greying stay as they
    // were.
    if (!collider) {
        engine::Log::error("cannot find collider !!!!!!!!!!     " + gameObject()->name());
        return;
    }
    // 3.
    if (v == mColliderEnable) return;
    mColliderEnable = v;
    // 4. A delay holding the collider off switches it on itself when its time is up.
    auto* delay = getComponent<ColliderDelay>();
    if (!(v && delay && delay->isControlling())) collider->setEnabled(v);
    // 5.
    if (!v && delay) delay->clearControlling();
    // 6.
    for (const auto& w : widgets) {
        if (!w || (!includingLabel && isLabel(*w))) continue;
        w->setSaturation(v ? 1.0f : 0.0f);
    }
}

void ButtonCommon::start() {
    widgets = collectWidgets(*this);
    // Set to the opposite so that the call below cannot return early. A button disabled before
    // start had no widgets to grey yet; it is greyed now that the list is filled.
    mColliderEnable = !mEnabled;
    setIsEnabled(mEnabled);
    if (auto* scale = gameObject()->addComponent<ButtonCommon_Scale>()) {
        scale->factor = scaleFactor;
        scale->duration = scaleDuration;
        scale->clickMethod = clickMethod;
        scale->loosenMethod = loosenMethod;
        mButtonScale = engine::Ref<ButtonCommon_Scale>(scale);
    }
    // The settings can follow addComponent because the blink's start only collects widgets; it
    // reads these values on a press.
    if (auto* blink = gameObject()->addComponent<ButtonCommon_Blink>()) {
        blink->duration = blinkDuration;
        blink->includingLabel = includingLabel;
        mButtonBlink = engine::Ref<ButtonCommon_Blink>(blink);
    }
}

void ButtonCommon::onPress(bool pressed) {
    if (!pressed || !enabled() || !isEnabled() || !AudioEffect) return;
    const char* path = soundPath(sType);
    if (*path) UIClickSound::play(path);
}

void ButtonCommon::describe(engine::Fields& f) {
    f.value("sType", &ButtonCommon::sType)
        .value("AudioEffect", &ButtonCommon::AudioEffect)
        .value("includingLabel", &ButtonCommon::includingLabel)
        .value("scaleFactor", &ButtonCommon::scaleFactor)
        .value("scaleDuration", &ButtonCommon::scaleDuration)
        .value("blinkDuration", &ButtonCommon::blinkDuration)
        .value("clickMethod", &ButtonCommon::clickMethod)
        .value("loosenMethod", &ButtonCommon::loosenMethod);
}

}  // namespace ui
