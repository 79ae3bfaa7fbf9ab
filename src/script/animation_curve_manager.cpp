/*
 * Bakes easing equations into keyframed gui curves and keeps one curve per method. A request by
 * Method goes through GetEaseProgress, which picks an equation from a table, then through the
 * second GetAnimationCurve overload, which samples it, and the result is stored in dic for later
 * requests. The equations are stateless functions of time, start, change and duration and can be
 * called without the cache. The manager is created on first use and dropped by a reset hook filed
 * at the end.
 */
#include "script/animation_curve_manager.h"
#include "script/layer_services.h"

#include <cmath>
#include <vector>

namespace script {

// These equations are a second set beside Easing (script/easing.h) on purpose, not a copy to
// fold into it: they take (time, start, change, duration), as the manager's callers pass them,
// and run their arithmetic in that form (the two-sided variants halve the change, not the
// result), the bounce offsets are spelt one float step apart (0.8181818f, 0.95454544f) and
// ElasticEaseIn has no special case at 0, so its first baked key is -1/2048 where Easing gives 0.
// The two sets agree to 2e-5 everywhere else (easing_test compares them method by method).
namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kBackS = 1.70158f;

// A function-local static exists from the first call on, so the holder works whatever order the
// program's other statics are initialised in.
std::shared_ptr<AnimationCurveManager>& holder() {
    static std::shared_ptr<AnimationCurveManager> instance;
    return instance;
}

using Equation = AnimationCurveManager::animationCurve;

// Joins two equations at half the duration, each run at double speed over half the change. With
// QuadEaseIn and QuadEaseOut, from 0 to 1 in duration 1, t = 0.25 gives In(0.5) over 0.5 = 0.125,
// and t = 0.75 gives 0.5 + 0.375 = 0.875.
template <Equation In, Equation Out>
float inOut(float t, float b, float c, float d) {
    if (t < d / 2) return In(t * 2, b, c / 2, d);
    return Out(t * 2 - d, b + c / 2, c / 2, d);
}

// Takes its template arguments in the same order as inOut but runs Out first. For the quadratic
// pair t = 0.25 gives 0.375 instead of 0.125.
template <Equation In, Equation Out>
float outIn(float t, float b, float c, float d) {
    if (t < d / 2) return Out(t * 2, b, c / 2, d);
    return In(t * 2 - d, b + c / 2, c / 2, d);
}

}  // namespace

// The reference is valid only until clearInstance, unless someone still holds the pointer from
// sharedInstance; fetch it anew instead of storing it.
AnimationCurveManager& AnimationCurveManager::Instance() {
    return *sharedInstance();
}

std::shared_ptr<AnimationCurveManager> AnimationCurveManager::sharedInstance() {
    auto& h = holder();
    if (!h) h = std::make_shared<AnimationCurveManager>();
    return h;
}

// Drops this reference only: a manager or curve that others share lives on with them. The next
// sharedInstance call creates a new manager.
void AnimationCurveManager::clearInstance() {
    holder().reset();
}

std::shared_ptr<const gui::AnimationCurve> AnimationCurveManager::GetAnimationCurve(Method method) {
    const int i = static_cast<int>(method);
    // Replacing an out-of-range method before the lookup makes such requests share the cached
    // Linear curve instead of adding entries of their own.
    if (i < 0 || i >= kMethodCount) method = Method::Linear;
    auto it = dic.find(method);
    if (it != dic.end()) return it->second;
    // GetEaseProgress returns a function pointer, so this selects the sampling overload and does
    // not recurse.
    std::shared_ptr<const gui::AnimationCurve> curve = GetAnimationCurve(GetEaseProgress(method));
    dic.emplace(method, curve);
    return curve;
}

std::shared_ptr<gui::AnimationCurve> AnimationCurveManager::GetAnimationCurve(
    animationCurve equation) {
    std::vector<gui::Keyframe> keys(kBakedKeys);
    for (int i = 0; i < kBakedKeys; ++i) {
        keys[i].time = static_cast<float>(i) / 30.0f;
        // Start 0, change 1 and duration 1 make the key time itself the progress: key 15 lies at
        // 0.5, where QuadEaseIn gives 0.25.
        keys[i].value = equation(keys[i].time, 0, 1, 1);
    }
    // Automatic tangents: the slope through the neighbouring keys, one-sided at the ends.
    for (int i = 0; i < kBakedKeys; ++i) {
        const gui::Keyframe& prev = keys[i == 0 ? 0 : i - 1];
        const gui::Keyframe& next = keys[i + 1 < kBakedKeys ? i + 1 : i];
        const float slope = (next.value - prev.value) / (next.time - prev.time);
        keys[i].inTangent = slope;
        keys[i].outTangent = slope;
    }
    return std::make_shared<gui::AnimationCurve>(std::move(keys));
}

// The table is indexed by the number of the method, so its rows must follow the order of Method,
// with Out before In in each family. A missing row at the end would compile and leave a null
// pointer.
AnimationCurveManager::animationCurve AnimationCurveManager::GetEaseProgress(Method method) {
    static constexpr animationCurve kTable[kMethodCount] = {
        // clang-format off
        Linear,
        QuadEaseOut, QuadEaseIn, QuadEaseInOut, QuadEaseOutIn,
        ExpoEaseOut, ExpoEaseIn, ExpoEaseInOut, ExpoEaseOutIn,
        CubicEaseOut, CubicEaseIn, CubicEaseInOut, CubicEaseOutIn,
        QuartEaseOut, QuartEaseIn, QuartEaseInOut, QuartEaseOutIn,
        QuintEaseOut, QuintEaseIn, QuintEaseInOut, QuintEaseOutIn,
        CircEaseOut, CircEaseIn, CircEaseInOut, CircEaseOutIn,
        SineEaseOut, SineEaseIn, SineEaseInOut, SineEaseOutIn,
        ElasticEaseOut, ElasticEaseIn, ElasticEaseInOut, ElasticEaseOutIn,
        BounceEaseOut, BounceEaseIn, BounceEaseInOut, BounceEaseOutIn,
        BackEaseOut, BackEaseIn, BackEaseInOut, BackEaseOutIn,
        // clang-format on
    };
    const int i = static_cast<int>(method);
    return (i >= 0 && i < kMethodCount) ? kTable[i] : Linear;
}

// As in the other equations, t is not clamped and d must not be 0.
float AnimationCurveManager::Linear(float t, float b, float c, float d) {
    return c * t / d + b;
}

float AnimationCurveManager::QuadEaseOut(float t, float b, float c, float d) {
    t /= d;
    return -c * t * (t - 2) + b;
}
float AnimationCurveManager::QuadEaseIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t + b;
}
float AnimationCurveManager::QuadEaseInOut(float t, float b, float c, float d) {
    return inOut<QuadEaseIn, QuadEaseOut>(t, b, c, d);
}
float AnimationCurveManager::QuadEaseOutIn(float t, float b, float c, float d) {
    return outIn<QuadEaseIn, QuadEaseOut>(t, b, c, d);
}

float AnimationCurveManager::ExpoEaseOut(float t, float b, float c, float d) {
    // The exponential has only fallen to 1/1024 at the end, so without this test the curve would
    // stop just short of b + c.
    if (t == d) return b + c;
    return c * (1 - std::pow(2.0f, -10 * t / d)) + b;
}
float AnimationCurveManager::ExpoEaseIn(float t, float b, float c, float d) {
    // The mirrored case: the formula would start at c/1024 above b.
    if (t == 0) return b;
    return c * std::pow(2.0f, 10 * (t / d - 1)) + b;
}
float AnimationCurveManager::ExpoEaseInOut(float t, float b, float c, float d) {
    return inOut<ExpoEaseIn, ExpoEaseOut>(t, b, c, d);
}
float AnimationCurveManager::ExpoEaseOutIn(float t, float b, float c, float d) {
    return outIn<ExpoEaseIn, ExpoEaseOut>(t, b, c, d);
}

float AnimationCurveManager::CubicEaseOut(float t, float b, float c, float d) {
    // Shifting t to run from -1 to 0 turns the ease-in power into its ease-out. Halfway this gives
    // 1 - 0.125 = 0.875.
    t = t / d - 1;
    return c * (t * t * t + 1) + b;
}
float AnimationCurveManager::CubicEaseIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t + b;
}
float AnimationCurveManager::CubicEaseInOut(float t, float b, float c, float d) {
    return inOut<CubicEaseIn, CubicEaseOut>(t, b, c, d);
}
float AnimationCurveManager::CubicEaseOutIn(float t, float b, float c, float d) {
    return outIn<CubicEaseIn, CubicEaseOut>(t, b, c, d);
}

float AnimationCurveManager::QuartEaseOut(float t, float b, float c, float d) {
    t = t / d - 1;
    // An even power loses the sign of the shifted t, hence the negated change; the odd powers in
    // the cubic and quintic versions need none. Halfway the result is 0.9375.
    return -c * (t * t * t * t - 1) + b;
}
float AnimationCurveManager::QuartEaseIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t * t + b;
}
float AnimationCurveManager::QuartEaseInOut(float t, float b, float c, float d) {
    return inOut<QuartEaseIn, QuartEaseOut>(t, b, c, d);
}
float AnimationCurveManager::QuartEaseOutIn(float t, float b, float c, float d) {
    return outIn<QuartEaseIn, QuartEaseOut>(t, b, c, d);
}

float AnimationCurveManager::QuintEaseOut(float t, float b, float c, float d) {
    t = t / d - 1;
    return c * (t * t * t * t * t + 1) + b;
}
float AnimationCurveManager::QuintEaseIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t * t * t + b;
}
float AnimationCurveManager::QuintEaseInOut(float t, float b, float c, float d) {
    return inOut<QuintEaseIn, QuintEaseOut>(t, b, c, d);
}
float AnimationCurveManager::QuintEaseOutIn(float t, float b, float c, float d) {
    return outIn<QuintEaseIn, QuintEaseOut>(t, b, c, d);
}

float AnimationCurveManager::CircEaseOut(float t, float b, float c, float d) {
    t = t / d - 1;
    return c * std::sqrt(1 - t * t) + b;
}
float AnimationCurveManager::CircEaseIn(float t, float b, float c, float d) {
    t /= d;
    // Once t exceeds d the root's argument is negative and the result is NaN.
    return -c * (std::sqrt(1 - t * t) - 1) + b;
}
float AnimationCurveManager::CircEaseInOut(float t, float b, float c, float d) {
    return inOut<CircEaseIn, CircEaseOut>(t, b, c, d);
}
float AnimationCurveManager::CircEaseOutIn(float t, float b, float c, float d) {
    return outIn<CircEaseIn, CircEaseOut>(t, b, c, d);
}

float AnimationCurveManager::SineEaseOut(float t, float b, float c, float d) {
    return c * std::sin(t / d * kHalfPi) + b;
}
float AnimationCurveManager::SineEaseIn(float t, float b, float c, float d) {
    return c - c * std::cos(t / d * kHalfPi) + b;
}
float AnimationCurveManager::SineEaseInOut(float t, float b, float c, float d) {
    return inOut<SineEaseIn, SineEaseOut>(t, b, c, d);
}
float AnimationCurveManager::SineEaseOutIn(float t, float b, float c, float d) {
    return outIn<SineEaseIn, SineEaseOut>(t, b, c, d);
}

float AnimationCurveManager::ElasticEaseOut(float t, float b, float c, float d) {
    t /= d;
    if (t == 1) return b + c;
    // The period and the quarter-period shift scale with d, and t * d below restores real time, so
    // the shape does not depend on the duration. At t = 0 the sine is -1, which cancels the added
    // c and starts the curve at b.
    const float p = d * 0.3f;
    const float s = p / 4;
    return c * std::pow(2.0f, -10 * t) * std::sin((t * d - s) * kTwoPi / p) + c + b;
}
float AnimationCurveManager::ElasticEaseIn(float t, float b, float c, float d) {
    // No special case at 0: the first baked key is -1/2048, as the curves have always been.
    t /= d;
    if (t == 1) return b + c;
    const float p = d * 0.3f;
    const float s = p / 4;
    t -= 1;
    return -(c * std::pow(2.0f, 10 * t) * std::sin((t * d - s) * kTwoPi / p)) + b;
}
float AnimationCurveManager::ElasticEaseInOut(float t, float b, float c, float d) {
    return inOut<ElasticEaseIn, ElasticEaseOut>(t, b, c, d);
}
float AnimationCurveManager::ElasticEaseOutIn(float t, float b, float c, float d) {
    return outIn<ElasticEaseIn, ElasticEaseOut>(t, b, c, d);
}

float AnimationCurveManager::BounceEaseOut(float t, float b, float c, float d) {
    t /= d;
    constexpr float k = 7.5625f;
    // Four parabolas, each reaching the full change where it meets the next, as k is 2.75 squared.
    // The subtracted offsets are the middles of the later arcs, and the added constants their
    // lowest points. At t = 0.5 the second arc gives 0.015625 + 0.75 = 0.765625.
    if (t < 1 / 2.75f) return c * (k * t * t) + b;
    if (t < 2 / 2.75f) {
        t -= 0.54545456f;
        return c * (k * t * t + 0.75f) + b;
    }
    if (t < 2.5f / 2.75f) {
        t -= 0.8181818f;
        return c * (k * t * t + 0.9375f) + b;
    }
    t -= 0.95454544f;
    return c * (k * t * t + 0.984375f) + b;
}
float AnimationCurveManager::BounceEaseIn(float t, float b, float c, float d) {
    // Runs the ease-out backwards and subtracts it from the change. The inner call starts from 0
    // so that b is added only once.
    return c - BounceEaseOut(d - t, 0, c, d) + b;
}
float AnimationCurveManager::BounceEaseInOut(float t, float b, float c, float d) {
    // Unlike the inOut template, this halves the result, so both calls start from 0 to keep b out
    // of the halving. At a quarter of the duration it gives (1 - 0.765625) / 2, about 0.117.
    if (t < d / 2) return BounceEaseIn(t * 2, 0, c, d) * 0.5f + b;
    return BounceEaseOut(t * 2 - d, 0, c, d) * 0.5f + c * 0.5f + b;
}
float AnimationCurveManager::BounceEaseOutIn(float t, float b, float c, float d) {
    return outIn<BounceEaseIn, BounceEaseOut>(t, b, c, d);
}

float AnimationCurveManager::BackEaseOut(float t, float b, float c, float d) {
    t = t / d - 1;
    return c * (t * t * ((kBackS + 1) * t + kBackS) + 1) + b;
}
float AnimationCurveManager::BackEaseIn(float t, float b, float c, float d) {
    t /= d;
    // The subtracted kBackS makes the curve dip to about a tenth of the change below the start,
    // near t = 0.42, before it rises. BackEaseOut overshoots the end by the same amount.
    return c * t * t * ((kBackS + 1) * t - kBackS) + b;
}
float AnimationCurveManager::BackEaseInOut(float t, float b, float c, float d) {
    return inOut<BackEaseIn, BackEaseOut>(t, b, c, d);
}
float AnimationCurveManager::BackEaseOutIn(float t, float b, float c, float d) {
    return outIn<BackEaseIn, BackEaseOut>(t, b, c, d);
}

}  // namespace script

// Back to its defaults with the rest of the layer (script::services().reset()).
namespace {
// Initialising this constant at program start is what files the hook; its value is never read,
// hence maybe_unused. The callback goes through clearInstance, so resetting before any curve was
// requested just resets an empty pointer.
[[maybe_unused]] const bool kFiledAnimationCurveManager0 = script::services().onReset(
    "script::AnimationCurveManager", [] { script::AnimationCurveManager::clearInstance(); });
}  // namespace
