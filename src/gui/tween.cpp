/*
 * Steps the toolkit's animations and turns elapsed time into eased property values. Enabled
 * behaviours join a list kept for their world, and a frame hook walks it and calls animate. For a
 * tween that leads to advance, which uses up the delay, moves the linear factor according to the
 * style, and passes it through sample to the subclass's apply. A finished tween disables itself
 * before its callbacks run.
 */
#include "gui/tween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/fields.h"
#include "engine/world.h"

namespace gui {

namespace {

// The JSON readers search these lists, so an enumerator left out of them can be written but not
// read back.
constexpr TweenMethod kMethods[] = {
    TweenMethod::Linear,   TweenMethod::EaseIn,    TweenMethod::EaseOut, TweenMethod::EaseInOut,
    TweenMethod::BounceIn, TweenMethod::BounceOut, TweenMethod::Curve};
constexpr TweenStyle kStyles[] = {TweenStyle::Once, TweenStyle::Loop, TweenStyle::PingPong};

// k equals d squared, so the first arc reaches exactly 1 at t = 1/d, where the second starts from
// the same height. For t = 0.5 the second arc applies: t becomes about -0.0455 and the result is
// 0.015625 + 0.75 = 0.765625.
float bounceOut(float t) {
    constexpr float k = 7.5625f, d = 2.75f;
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

// The tween whose finish callbacks are running, null outside them.
UITweener* g_current = nullptr;

struct AnimationState {
    std::vector<engine::Ref<AnimatedBehaviour>> running;
};

std::unordered_map<engine::World*, std::unique_ptr<AnimationState>>& animationStates() {
    static std::unordered_map<engine::World*, std::unique_ptr<AnimationState>> s;
    return s;
}

// Lives inside the world's frame hook, so the list goes with the world.
struct AnimationGuard {
    engine::World* world;
    // Without this a later world at the same address would find the old world's list.
    ~AnimationGuard() { animationStates().erase(world); }
};

AnimationState* findAnimations(engine::World& world) {
    auto it = animationStates().find(&world);
    return it == animationStates().end() ? nullptr : it->second.get();
}

AnimationState& animationsOf(engine::World& world) {
    if (AnimationState* s = findAnimations(world)) return *s;
    // Shared so that copies of the hook's callable own one guard, and the list is erased once,
    // when the last copy goes.
    auto guard = std::make_shared<AnimationGuard>(AnimationGuard{&world});
    AnimationState& state =
        *animationStates().emplace(&world, std::make_unique<AnimationState>()).first->second;
    world.addFrameHook(engine::FramePhase::Update, "gui animations",
                       [guard, &world] { stepAnimations(world); });
    return state;
}

}  // namespace

void AnimatedBehaviour::onEnable() {
    AnimationState& s = animationsOf(world());
    // A behaviour already listed keeps its place and is stepped once per frame.
    for (const auto& r : s.running)
        if (r.get() == this) return;
    s.running.emplace_back(this);
}

void AnimatedBehaviour::onDisable() {
    // Looks the list up without creating it, since there is nothing to remove in a world that has
    // none. Entries whose object is gone are swept out on the way.
    if (AnimationState* s = findAnimations(world())) {
        std::erase_if(s->running, [this](const engine::Ref<AnimatedBehaviour>& r) {
            return !r || r.get() == this;
        });
    }
}

void stepAnimations(engine::World& world) {
    AnimationState* s = findAnimations(world);
    if (!s) return;
    // Stepping can enable or disable behaviours, which edits the running list, so the loop walks a
    // copy. Those added meanwhile wait for the next step; those destroyed or disabled before their
    // turn are skipped below.
    std::vector<engine::Ref<AnimatedBehaviour>> snapshot = s->running;
    for (const auto& ref : snapshot) {
        AnimatedBehaviour* a = ref.get();
        if (!a || !a->isActiveAndEnabled()) continue;
        engine::safeCall(a, "animate", [a] { a->animate(); });
    }
}

std::string_view toString(TweenMethod method) {
    switch (method) {
        case TweenMethod::Linear:
            return "Linear";
        case TweenMethod::EaseIn:
            return "EaseIn";
        case TweenMethod::EaseOut:
            return "EaseOut";
        case TweenMethod::EaseInOut:
            return "EaseInOut";
        case TweenMethod::BounceIn:
            return "BounceIn";
        case TweenMethod::BounceOut:
            return "BounceOut";
        case TweenMethod::Curve:
            return "Curve";
    }
    return "?";
}

std::string_view toString(TweenStyle style) {
    switch (style) {
        case TweenStyle::Once:
            return "Once";
        case TweenStyle::Loop:
            return "Loop";
        case TweenStyle::PingPong:
            return "PingPong";
    }
    return "?";
}

void to_json(nlohmann::json& j, const TweenMethod& m) {
    j = std::string(toString(m));
}
void from_json(const nlohmann::json& j, TweenMethod& m) {
    const std::string& name = j.get_ref<const std::string&>();
    // The match is exact, including case, and m is left untouched when nothing matches.
    for (TweenMethod candidate : kMethods) {
        if (toString(candidate) == name) {
            m = candidate;
            return;
        }
    }
    throw nlohmann::json::other_error::create(501, "unknown tween method '" + name + "'", &j);
}

void to_json(nlohmann::json& j, const TweenStyle& s) {
    j = std::string(toString(s));
}
void from_json(const nlohmann::json& j, TweenStyle& s) {
    const std::string& name = j.get_ref<const std::string&>();
    for (TweenStyle candidate : kStyles) {
        if (toString(candidate) == name) {
            s = candidate;
            return;
        }
    }
    throw nlohmann::json::other_error::create(501, "unknown tween style '" + name + "'", &j);
}

// The toolkit keeps its own seven methods rather than the game's 41 curves (script/easing.h):
// the toolkit sits below the script module and cannot see them, and templates name these
// methods, not the game's curves. Where the sets overlap they agree: EaseIn, EaseOut and
// EaseInOut are the sine curves, BounceIn and BounceOut the bounce pair.
float ease(TweenMethod method, float t) {
    constexpr float kHalfPi = engine::kPi / 2;
    switch (method) {
        case TweenMethod::Linear:
        // The curve belongs to the tween and isn't visible here; sample evaluates it and doesn't
        // call this function for Curve.
        case TweenMethod::Curve:
            return t;
        case TweenMethod::EaseIn:
            return 1 - std::cos(t * kHalfPi);
        case TweenMethod::EaseOut:
            return std::sin(t * kHalfPi);
        case TweenMethod::EaseInOut:
            return (1 - std::cos(t * engine::kPi)) / 2;
        case TweenMethod::BounceIn:
            return 1 - bounceOut(1 - t);
        case TweenMethod::BounceOut:
            return bounceOut(t);
    }
    return t;
}

// ---- UITweener ----

UITweener::UITweener() = default;

UITweener* UITweener::current() {
    return g_current;
}

void UITweener::setAnimationCurve(AnimationCurve curve) {
    m_curve = std::move(curve);
    m_method = TweenMethod::Curve;
}

void UITweener::setTweenFactor(float factor) {
    m_factor = std::clamp(static_cast<double>(factor), 0.0, 1.0);
    // Even at factor 1 this only writes the value: it neither finishes the tween nor runs
    // callbacks, and leaves the enabled state and the delay as they are.
    sample(static_cast<float>(m_factor), false);
}

void UITweener::play(bool forward) {
    // Only the direction changes, so a delay already under way carries on. A Once tween resting at
    // the end it is sent towards finishes again on its next step, once any delay is over; call
    // resetToBeginning first to replay it.
    m_forward = forward;
    setEnabled(true);
}

void UITweener::resetToBeginning() {
    m_started = false;
    m_factor = m_forward ? 0 : 1;
}

void UITweener::sample(float factor, bool finished) {
    float t = std::clamp(factor, 0.0f, 1.0f);
    // The input is clamped but the eased value isn't: a curve may leave 0..1, and apply receives
    // that as it is.
    float eased = m_method == TweenMethod::Curve ? m_curve.evaluate(t) : ease(m_method, t);
    apply(eased, finished);
}

void UITweener::restart(double duration, double delay) {
    // One-shot finish callbacks belong to the run they were added for: a run still going when
    // it is restarted never finishes, so its one-shots must not fire at the end of the new one.
    // One added while the tween stood still waits for this run.
    if (enabled()) onFinished.removeOneShots();
    m_duration = duration;
    m_delay = delay;
    m_style = TweenStyle::Once;
    m_method = TweenMethod::Linear;
    m_curve = AnimationCurve::linear(0, 0, 1, 1);
    m_factor = 0;
    m_forward = true;
    // Makes the next advance reload the delay, whatever was left of the last run's.
    m_started = false;
    setEnabled(true);
}

void UITweener::finishBegin() {
    // Has to follow the setting of from and to, which the sample uses. It passes false because the
    // finish belongs to the next advance.
    if (m_duration <= 0) sample(1, false);
}

void UITweener::animate() {
    const engine::Time& time = world().time();
    advance(m_ignoreTimeScale ? time.unscaledDeltaTime() : time.deltaTime());
}

// Moves the tween by dt seconds: delay first, then factor, then sample, then finish.
void UITweener::advance(double dt) {
    if (!m_started) {
        m_started = true;
        // The delay is copied on the first step, so setDelay still counts until then but not for a
        // run under way.
        m_delayLeft = m_delay;
    }
    if (m_delayLeft > 0) {
        m_delayLeft -= dt;
        if (m_delayLeft > engine::Time::kEpsilon) return;
        // The part of the frame beyond the delay goes to the tween: with 0.1 s left and a frame of
        // 0.25 s, dt becomes 0.15. The max covers a tiny remainder above zero that the check let
        // through.
        dt = std::max(0.0, -m_delayLeft);
        m_delayLeft = 0;
    }

    bool finished = false;
    // Kept apart to avoid dividing by zero. Loop and PingPong then hold the end value and never
    // finish.
    if (m_duration <= 0) {
        m_factor = m_forward ? 1 : 0;
        finished = m_style == TweenStyle::Once;
    } else {
        double step = dt / m_duration;
        switch (m_style) {
            case TweenStyle::Once:
                m_factor += m_forward ? step : -step;
                // Within the clock's slack of an end counts as there, so 0.3 s of 0.1 s frames
                // finish a 0.3 s tween.
                if (m_forward && m_factor >= 1 - engine::Time::kEpsilon) {
                    m_factor = 1;
                    finished = true;
                } else if (!m_forward && m_factor <= engine::Time::kEpsilon) {
                    m_factor = 0;
                    finished = true;
                }
                break;
            case TweenStyle::Loop:
                m_factor += m_forward ? step : -step;
                // Wraps both ways and keeps the overshoot: 1.25 becomes 0.25, and -0.25 in reverse
                // becomes 0.75. Exactly 1 or 0 stays, so the end value is shown.
                if (m_factor > 1 || m_factor < 0) m_factor -= std::floor(m_factor);
                break;
            case TweenStyle::PingPong: {
                // A phase over a period of 2: [0, 1] goes up, (1, 2) comes back down.
                double phase = (m_forward ? m_factor : 2 - m_factor) + step;
                // Going down at factor 0.25 is phase 1.75; a step of 0.5 makes 2.25, which wraps
                // to 0.25, so the tween is at 0.25 going up. The fmod also copes with a step
                // longer than a whole period.
                phase = std::fmod(phase, 2.0);
                m_factor = phase <= 1 ? phase : 2 - phase;
                m_forward = phase < 1;
                break;
            }
        }
    }

    // apply runs subclass code that may destroy the tween, so this is checked before any member is
    // used again.
    engine::Ref<UITweener> self(this);
    sample(static_cast<float>(m_factor), finished);
    if (!finished || !self) return;
    // Disabling comes before the callbacks so that one of them can restart this tween; done
    // afterwards, it would stop the new run.
    setEnabled(false);
    UITweener* previous = g_current;
    g_current = this;
    onFinished.invoke();
    g_current = previous;
}

void UITweener::describe(engine::Fields& f) {
    // Only the settings are listed; factor, direction and remaining delay are the state of a run.
    f.value("method", &UITweener::m_method)
        .value("style", &UITweener::m_style)
        .value("animationCurve", &UITweener::m_curve)
        .value("duration", &UITweener::m_duration)
        .value("delay", &UITweener::m_delay)
        .value("ignoreTimeScale", &UITweener::m_ignoreTimeScale);
}

}  // namespace gui
