// Bakes the easing equations into keyed curves for the UI toolkit's tweens, which shape their
// progress with a curve rather than a function, and caches one shared curve per method.
#pragma once

#include "gui/tween_curve.h"

#include <cstdint>
#include <map>
#include <memory>

namespace script {

class AnimationCurveManager {
public:
    // Families Quad, Expo, Cubic, Quart, Quint, Circ, Sine, Elastic, Bounce, Back, each as
    // EaseOut, EaseIn, EaseInOut, EaseOutIn: a numbering apart from the tweens' Ease.
    enum class Method : int32_t {
        // clang-format off
        Linear = 0,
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
    static constexpr int kMethodCount = 41;
    static constexpr int kBakedKeys = 31;

    // An easing equation: elapsed time t, start value b, change c, duration d.
    using animationCurve = float (*)(float t, float b, float c, float d);

    // The process-wide manager; cleared only by tests. Hold sharedInstance() where the manager
    // must outlive a clear.
    static AnimationCurveManager& Instance();
    static std::shared_ptr<AnimationCurveManager> sharedInstance();
    static void clearInstance();

    // The cached curve of the method, baked on first request; values outside 0..40 give Linear.
    std::shared_ptr<const gui::AnimationCurve> GetAnimationCurve(Method method);
    // The equation of the method; values outside 0..40 give Linear.
    static animationCurve GetEaseProgress(Method method);
    // A new curve with 31 keys at i/30 holding equation(i/30, 0, 1, 1), each with the smooth
    // automatic tangent through its neighbours.
    static std::shared_ptr<gui::AnimationCurve> GetAnimationCurve(animationCurve equation);

    static float Linear(float t, float b, float c, float d);
    static float QuadEaseOut(float t, float b, float c, float d);
    static float QuadEaseIn(float t, float b, float c, float d);
    static float QuadEaseInOut(float t, float b, float c, float d);
    static float QuadEaseOutIn(float t, float b, float c, float d);
    static float ExpoEaseOut(float t, float b, float c, float d);
    static float ExpoEaseIn(float t, float b, float c, float d);
    static float ExpoEaseInOut(float t, float b, float c, float d);
    static float ExpoEaseOutIn(float t, float b, float c, float d);
    static float CubicEaseOut(float t, float b, float c, float d);
    static float CubicEaseIn(float t, float b, float c, float d);
    static float CubicEaseInOut(float t, float b, float c, float d);
    static float CubicEaseOutIn(float t, float b, float c, float d);
    static float QuartEaseOut(float t, float b, float c, float d);
    static float QuartEaseIn(float t, float b, float c, float d);
    static float QuartEaseInOut(float t, float b, float c, float d);
    static float QuartEaseOutIn(float t, float b, float c, float d);
    static float QuintEaseOut(float t, float b, float c, float d);
    static float QuintEaseIn(float t, float b, float c, float d);
    static float QuintEaseInOut(float t, float b, float c, float d);
    static float QuintEaseOutIn(float t, float b, float c, float d);
    static float CircEaseOut(float t, float b, float c, float d);
    static float CircEaseIn(float t, float b, float c, float d);
    static float CircEaseInOut(float t, float b, float c, float d);
    static float CircEaseOutIn(float t, float b, float c, float d);
    static float SineEaseOut(float t, float b, float c, float d);
    static float SineEaseIn(float t, float b, float c, float d);
    static float SineEaseInOut(float t, float b, float c, float d);
    static float SineEaseOutIn(float t, float b, float c, float d);
    static float ElasticEaseOut(float t, float b, float c, float d);
    static float ElasticEaseIn(float t, float b, float c, float d);
    static float ElasticEaseInOut(float t, float b, float c, float d);
    static float ElasticEaseOutIn(float t, float b, float c, float d);
    static float BounceEaseOut(float t, float b, float c, float d);
    static float BounceEaseIn(float t, float b, float c, float d);
    static float BounceEaseInOut(float t, float b, float c, float d);
    static float BounceEaseOutIn(float t, float b, float c, float d);
    static float BackEaseOut(float t, float b, float c, float d);
    static float BackEaseIn(float t, float b, float c, float d);
    static float BackEaseInOut(float t, float b, float c, float d);
    static float BackEaseOutIn(float t, float b, float c, float d);

private:
    std::map<Method, std::shared_ptr<const gui::AnimationCurve>> dic;
};

}  // namespace script
