// The toolkit's tween base: a component that moves one property of its object from `from` to
// `to` over a duration, after a start delay, eased by a method or a keyed curve, once, in a
// loop or back and forth, with finish callbacks. The kinds are in gui/tweens.h.
//
// Timing. Tweens (and the toolkit's springs) are stepped by the world's Update phase before
// any component's update, while enabled and active, in the order they were enabled; so one
// started during input or between frames first moves in the next Update phase, whether it is
// new or reused. Each step takes the frame's delta, unscaled when
// ignoreTimeScale is true (the default: the UI keeps moving while the game is paused or sped
// up) and scaled otherwise; it first uses up the start delay, and what is left of the delta
// advances the factor by delta / duration. The factor (tweenFactor) is the linear position
// 0..1; the property gets lerp(from, to, ease(factor)).
//   Once: the factor stops at 1 (0 when playing in reverse); the tween samples that end,
//         disables itself and then runs its finish callbacks.
//   Loop: the factor wraps from 1 back to 0; no finish.
//   PingPong: the factor bounces between 1 and 0, the direction turning at each end; no finish.
// A duration of 0 (or less) is instant: the value jumps to the end, and for Once the finish
// callbacks run in the next update.
#pragma once

#include <string_view>
#include <typeinfo>

#include <nlohmann/json_fwd.hpp>

#include "engine/component.h"
#include "engine/game_object.h"
#include "gui/event_listener.h"
#include "gui/tween_curve.h"

namespace engine {
class Fields;
class World;
}  // namespace engine

namespace gui {

enum class TweenMethod { Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut, Curve };
enum class TweenStyle { Once, Loop, PingPong };

// Base of the toolkit's animations: while enabled and active, animate() runs once a frame in the
// world's Update phase, before the components' own updates (see Timing above). Subclasses that
// override onEnable or onDisable call these.
class AnimatedBehaviour : public engine::Behaviour {
public:
    void onEnable() override;
    void onDisable() override;
    virtual void animate() = 0;
};

// Steps the animations of a world now (the frame hook's work; tests between frames).
void stepAnimations(engine::World& world);

std::string_view toString(TweenMethod method);
std::string_view toString(TweenStyle style);
// Template form: the enumerator's name ("EaseOut"); anything else throws json::exception.
void to_json(nlohmann::json& j, const TweenMethod& m);
void from_json(const nlohmann::json& j, TweenMethod& m);
void to_json(nlohmann::json& j, const TweenStyle& s);
void from_json(const nlohmann::json& j, TweenStyle& s);

// The easing of a linear factor t in [0, 1]:
//   Linear     t
//   EaseIn     1 - cos(t * pi / 2)
//   EaseOut    sin(t * pi / 2)
//   EaseInOut  (1 - cos(t * pi)) / 2
//   BounceOut  four parabolic arcs: 7.5625 u^2 + c, with u = t - m and (m, c) = (0, 0) below
//              1/2.75, (1.5/2.75, 0.75) below 2/2.75, (2.25/2.75, 0.9375) below 2.5/2.75,
//              else (2.625/2.75, 0.984375)
//   BounceIn   1 - BounceOut(1 - t)
//   Curve      (not a formula: the tween's curve is evaluated at t; here it gives t)
float ease(TweenMethod method, float t);

class UITweener : public AnimatedBehaviour {
public:
    UITweener();

    TweenMethod method() const { return m_method; }
    void setMethod(TweenMethod method) { m_method = method; }
    TweenStyle style() const { return m_style; }
    void setStyle(TweenStyle style) { m_style = style; }
    // Evaluated at the factor when the method is Curve; a linear 0..1 curve by default.
    const AnimationCurve& animationCurve() const { return m_curve; }
    // Also switches the method to Curve.
    void setAnimationCurve(AnimationCurve curve);
    double duration() const { return m_duration; }
    void setDuration(double seconds) { m_duration = seconds; }
    double delay() const { return m_delay; }
    void setDelay(double seconds) { m_delay = seconds; }
    bool ignoreTimeScale() const { return m_ignoreTimeScale; }
    void setIgnoreTimeScale(bool ignore) { m_ignoreTimeScale = ignore; }

    // The linear position 0..1 (see the header comment).
    float tweenFactor() const { return static_cast<float>(m_factor); }
    // Moves to a factor and samples it at once.
    void setTweenFactor(float factor);
    bool isPlayingForward() const { return m_forward; }

    // Plays from where the factor is, forward (towards 1) or in reverse, and enables the tween.
    void play(bool forward = true);
    void playForward() { play(true); }
    void playReverse() { play(false); }
    // Plays in the other direction.
    void toggle() { play(!m_forward); }
    // Back to the start of the current direction (0 forward, 1 in reverse) without sampling;
    // the delay applies again.
    void resetToBeginning();
    // Writes lerp(from, to, ease(factor)) to the property.
    void sample(float factor, bool finished);

    // Runs after a Once tween reached its end. `current()` reads the tween meanwhile.
    CallbackList<> onFinished;
    static UITweener* current();

    // The tween of exactly type T on the object, added when missing, set to run from factor
    // 0 over `duration` after `delay`: style Once, method Linear and the default curve; its
    // lasting finish callbacks and ignoreTimeScale are kept, the one-shot finish callbacks of
    // a run still going (interrupted by this Begin) are dropped. Null when the object refused the
    // component. The kinds' own Begin functions also set from (the current value) and to.
    template <typename T>
    static T* Begin(engine::GameObject& go, double duration, double delay = 0);

    void animate() override;

    static void describe(engine::Fields& f);

protected:
    // Writes the property for an eased factor.
    virtual void apply(float eased, bool finished) = 0;
    // For the kinds' Begin: an instant tween takes its end value at once.
    void finishBegin();

private:
    void restart(double duration, double delay);
    void advance(double dt);

    TweenMethod m_method = TweenMethod::Linear;
    TweenStyle m_style = TweenStyle::Once;
    AnimationCurve m_curve = AnimationCurve::linear(0, 0, 1, 1);
    double m_duration = 1;
    double m_delay = 0;
    bool m_ignoreTimeScale = true;

    double m_factor = 0;
    bool m_forward = true;
    bool m_started = false;
    double m_delayLeft = 0;
};

template <typename T>
T* UITweener::Begin(engine::GameObject& go, double duration, double delay) {
    static_assert(std::is_base_of_v<UITweener, T>);
    T* tween = nullptr;
    for (T* t : go.getComponents<T>()) {
        if (typeid(*t) == typeid(T)) {
            tween = t;
            break;
        }
    }
    if (!tween) tween = go.addComponent<T>();
    if (!tween) return nullptr;
    tween->restart(duration, delay);
    return tween;
}

}  // namespace gui
