// The 41 easing curves shared by the game's own tweens, the action scripts and the UI toolkit's
// tweens: each maps linear progress t in 0..1 to an eased value, in single precision.
// Header-only so that lower layers can use the curves without linking the script module.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

namespace script {

// Stateless curve functions in layers: single-sided formulas, the inOut and outIn templates that
// join two of them, wrappers under the script names, and getEase, which picks a wrapper by number.
// The enum, the function table and both name tables are matched only by position, so an ease added
// or moved in one must be added or moved in all four, with kEaseCount kept in step.
struct Easing {
    // Family by family (Quad, Cubic, Quart, Quint, Expo, Circ, Sine, Elastic, Bounce, Back),
    // each as In, Out, InOut, OutIn.
    enum class Ease : int32_t {
        // clang-format off
        Linear = 0,
        // A value is 1 + 4 * family + variant, so CubicIn is 5 and BackOutIn is 40.
        // AnimationCurveManager::Method orders both families and variants differently (1 is QuadIn
        // here but QuadEaseOut there), so a cast between the two picks another curve.
        QuadIn, QuadOut, QuadInOut, QuadOutIn,
        CubicIn, CubicOut, CubicInOut, CubicOutIn,
        QuartIn, QuartOut, QuartInOut, QuartOutIn,
        QuintIn, QuintOut, QuintInOut, QuintOutIn,
        ExpoIn, ExpoOut, ExpoInOut, ExpoOutIn,
        CircIn, CircOut, CircInOut, CircOutIn,
        SineIn, SineOut, SineInOut, SineOutIn,
        ElasticIn, ElasticOut, ElasticInOut, ElasticOutIn,
        BounceIn, BounceOut, BounceInOut, BounceOutIn,
        BackIn, BackOut, BackInOut, BackOutIn,
        // clang-format on
    };
    // Linear plus 10 families of 4 variants.
    static constexpr int kEaseCount = 41;

    using EaseDelegate = float (*)(float);

    static constexpr float kPi = 3.1415927f;
    // Sets how far the Back curves overshoot; this value gives about 10 percent of the range.
    static constexpr float kBackS = 1.70158f;
    static constexpr float kElasticPeriod = 0.3f;
    // A quarter of kElasticPeriod. It puts the sine at -1 when elasticOut starts, so the formula
    // there gives -1 + 1 = 0; change the two constants together.
    static constexpr float kElasticShift = 0.075f;

    // The single-sided curves every two-sided variant is built from.
    static float quadIn(float t) { return t * t; }
    // The same as 1 - (1 - t)^2: 0.5 gives 0.75.
    static float quadOut(float t) { return (2.0f - t) * t; }
    static float cubicIn(float t) { return t * t * t; }
    static float cubicOut(float t) {
        float u = t - 1.0f;
        return u * u * u + 1.0f;
    }
    static float quartIn(float t) { return t * t * t * t; }
    // u runs from -1 to 0 and its fourth power is positive, so it is subtracted from 1; the odd
    // powers in cubicOut and quintOut are negative already and are added.
    static float quartOut(float t) {
        float u = t - 1.0f;
        return 1.0f - u * u * u * u;
    }
    static float quintIn(float t) { return t * t * t * t * t; }
    static float quintOut(float t) {
        float u = t - 1.0f;
        return u * u * u * u * u + 1.0f;
    }
    // The power never reaches 0: without the first test, t = 0 would give 2^-10, about 0.001, and
    // a tween would start with a small jump.
    static float expoIn(float t) {
        if (t == 0.0f) return 0.0f;
        if (t == 1.0f) return 1.0f;
        return std::pow(2.0f, 10.0f * (t - 1.0f));
    }
    // Here the far end needs the exact test: the formula at t = 1 stops at 1 - 2^-10, about 0.999.
    static float expoOut(float t) {
        if (t == 0.0f) return 0.0f;
        if (t == 1.0f) return 1.0f;
        return 1.0f - std::pow(2.0f, -10.0f * t);
    }
    // Needs t within 0..1: above 1 the root's argument is negative and the result is NaN.
    static float circIn(float t) { return 1.0f - std::sqrt(1.0f - t * t); }
    static float circOut(float t) {
        float u = t - 1.0f;
        return std::sqrt(1.0f - u * u);
    }
    static float sineIn(float t) { return 1.0f - std::cos(t * kPi / 2.0f); }
    static float sineOut(float t) { return std::sin(t * kPi / 2.0f); }
    // A sine wave whose amplitude grows by powers of two towards t = 1, swinging below 0 on the
    // way. The formula gives about -0.0005 at t = 0, so the ends are returned exactly.
    static float elasticIn(float t) {
        if (t == 0.0f || t == 1.0f) return t;
        return std::pow(2.0f, 10.0f * (t - 1.0f)) *
               std::sin((kElasticShift - (t - 1.0f)) * (2.0f * kPi) / kElasticPeriod);
    }
    // The decaying counterpart, swinging around 1 and going above it. Without the end test, t = 1
    // would give about 1.0005.
    static float elasticOut(float t) {
        if (t == 0.0f || t == 1.0f) return t;
        return std::pow(2.0f, -10.0f * t) *
                   std::sin((t - kElasticShift) * (2.0f * kPi) / kElasticPeriod) +
               1.0f;
    }
    // Four parabolas of equal steepness. As k is 2.75 squared, the first reaches 1 at t = 1 /
    // 2.75; each later one is centred in its span, where it dips to 0.75, 0.9375 and 0.984375, and
    // is back at 1 at its edges. For t = 0.5, u is about -0.04545 and the result is 0.015625 +
    // 0.75 = 0.765625.
    static float bounceOut(float t) {
        constexpr float k = 7.5625f;
        if (t < 1.0f / 2.75f) return k * t * t;
        if (t < 2.0f / 2.75f) {
            float u = t - 0.54545456f;
            return k * u * u + 0.75f;
        }
        if (t < 2.5f / 2.75f) {
            float u = t - 0.8181819f;
            return k * u * u + 0.9375f;
        }
        float u = t - 0.9545455f;
        return k * u * u + 0.984375f;
    }
    // bounceOut turned half round about the point (0.5, 0.5): 0.5 gives 1 - 0.765625 = 0.234375.
    static float bounceIn(float t) { return 1.0f - bounceOut(1.0f - t); }
    // Goes below 0, to about -0.1 near t = 0.42, so users of the value must accept results outside
    // 0..1.
    static float backIn(float t) { return t * t * ((kBackS + 1.0f) * t - kBackS); }
    // Rises to about 1.1 near t = 0.58 before settling at 1.
    static float backOut(float t) {
        float u = t - 1.0f;
        return u * u * ((kBackS + 1.0f) * u + kBackS) + 1.0f;
    }

    // The curves are template arguments, so each pair becomes a plain function that captures
    // nothing and fits EaseDelegate.
    template <float (*In)(float), float (*Out)(float)>
    static float inOut(float t) {
        // Each half of t is stretched to 0..1 and its result halved. With Quad, 0.25 gives 0.5 *
        // 0.25 = 0.125 and 0.75 gives 0.5 * 0.75 + 0.5 = 0.875. The halves meet at 0.5 because
        // In(1) is 1 and Out(0) is 0.
        return t <= 0.5f ? 0.5f * In(2.0f * t) : 0.5f * Out(2.0f * t - 1.0f) + 0.5f;
    }
    template <float (*In)(float), float (*Out)(float)>
    static float outIn(float t) {
        // The parameters keep the order In, Out although Out shapes the first half. With Quad,
        // 0.25 gives 0.375 and 0.75 gives 0.625: fast at the ends, slow in the middle.
        return t <= 0.5f ? 0.5f * Out(2.0f * t) : 0.5f * In(2.0f * t - 1.0f) + 0.5f;
    }

    // The 41 eases by the names action scripts give them.
    static float easeLinear(float t) { return t; }
    static float easeInQuad(float t) { return quadIn(t); }
    static float easeOutQuad(float t) { return quadOut(t); }
    static float easeInOutQuad(float t) { return inOut<quadIn, quadOut>(t); }
    static float easeOutInQuad(float t) { return outIn<quadIn, quadOut>(t); }
    static float easeInCubic(float t) { return cubicIn(t); }
    static float easeOutCubic(float t) { return cubicOut(t); }
    static float easeInOutCubic(float t) { return inOut<cubicIn, cubicOut>(t); }
    static float easeOutInCubic(float t) { return outIn<cubicIn, cubicOut>(t); }
    static float easeInQuart(float t) { return quartIn(t); }
    static float easeOutQuart(float t) { return quartOut(t); }
    static float easeInOutQuart(float t) { return inOut<quartIn, quartOut>(t); }
    static float easeOutInQuart(float t) { return outIn<quartIn, quartOut>(t); }
    static float easeInQuint(float t) { return quintIn(t); }
    static float easeOutQuint(float t) { return quintOut(t); }
    static float easeInOutQuint(float t) { return inOut<quintIn, quintOut>(t); }
    static float easeOutInQuint(float t) { return outIn<quintIn, quintOut>(t); }
    static float easeInExpo(float t) { return expoIn(t); }
    static float easeOutExpo(float t) { return expoOut(t); }
    static float easeInOutExpo(float t) { return inOut<expoIn, expoOut>(t); }
    static float easeOutInExpo(float t) { return outIn<expoIn, expoOut>(t); }
    static float easeInCirc(float t) { return circIn(t); }
    static float easeOutCirc(float t) { return circOut(t); }
    static float easeInOutCirc(float t) { return inOut<circIn, circOut>(t); }
    static float easeOutInCirc(float t) { return outIn<circIn, circOut>(t); }
    static float easeInSine(float t) { return sineIn(t); }
    static float easeOutSine(float t) { return sineOut(t); }
    // The closed form of inOut<sineIn, sineOut>: one cosine covers both halves, and 0.25 gives
    // about 0.146.
    static float easeInOutSine(float t) { return 0.5f - 0.5f * std::cos(kPi * t); }
    static float easeOutInSine(float t) { return outIn<sineIn, sineOut>(t); }
    static float easeInElastic(float t) { return elasticIn(t); }
    static float easeOutElastic(float t) { return elasticOut(t); }
    static float easeInOutElastic(float t) { return inOut<elasticIn, elasticOut>(t); }
    static float easeOutInElastic(float t) { return outIn<elasticIn, elasticOut>(t); }
    static float easeInBounce(float t) { return bounceIn(t); }
    static float easeOutBounce(float t) { return bounceOut(t); }
    static float easeInOutBounce(float t) { return inOut<bounceIn, bounceOut>(t); }
    static float easeOutInBounce(float t) { return outIn<bounceIn, bounceOut>(t); }
    static float easeInBack(float t) { return backIn(t); }
    static float easeOutBack(float t) { return backOut(t); }
    // Halving also halves the overshoot: about -0.05 near t = 0.21 and 1.05 near 0.79.
    static float easeInOutBack(float t) { return inOut<backIn, backOut>(t); }
    // The overshoot falls around the middle, about 0.55 near t = 0.29 and 0.45 near 0.71, so this
    // Back variant stays within 0..1.
    static float easeOutInBack(float t) { return outIn<backIn, backOut>(t); }

    // The function of an ease; 0 and every value outside 1..40 give the linear function.
    static EaseDelegate getEase(Ease ease) {
        // Indexed by the Ease value, so the rows must follow the enum.
        static constexpr EaseDelegate kTable[kEaseCount] = {
            // clang-format off
            easeLinear,
            easeInQuad, easeOutQuad, easeInOutQuad, easeOutInQuad,
            easeInCubic, easeOutCubic, easeInOutCubic, easeOutInCubic,
            easeInQuart, easeOutQuart, easeInOutQuart, easeOutInQuart,
            easeInQuint, easeOutQuint, easeInOutQuint, easeOutInQuint,
            easeInExpo, easeOutExpo, easeInOutExpo, easeOutInExpo,
            easeInCirc, easeOutCirc, easeInOutCirc, easeOutInCirc,
            easeInSine, easeOutSine, easeInOutSine, easeOutInSine,
            easeInElastic, easeOutElastic, easeInOutElastic, easeOutInElastic,
            easeInBounce, easeOutBounce, easeInOutBounce, easeOutInBounce,
            easeInBack, easeOutBack, easeInOutBack, easeOutInBack,
            // clang-format on
        };
        int i = static_cast<int>(ease);
        // Values such as -1 or 41 get the linear function instead of an index outside the table.
        return (i > 0 && i < kEaseCount) ? kTable[i] : easeLinear;
    }

    // "QuadIn" and the like; "Linear" for 0 and out-of-range values.
    static std::string_view name(Ease ease) {
        // The views point at string literals, so a returned name stays valid for the whole run.
        static constexpr std::string_view kNames[kEaseCount] = {
            // clang-format off
            "Linear",
            "QuadIn", "QuadOut", "QuadInOut", "QuadOutIn",
            "CubicIn", "CubicOut", "CubicInOut", "CubicOutIn",
            "QuartIn", "QuartOut", "QuartInOut", "QuartOutIn",
            "QuintIn", "QuintOut", "QuintInOut", "QuintOutIn",
            "ExpoIn", "ExpoOut", "ExpoInOut", "ExpoOutIn",
            "CircIn", "CircOut", "CircInOut", "CircOutIn",
            "SineIn", "SineOut", "SineInOut", "SineOutIn",
            "ElasticIn", "ElasticOut", "ElasticInOut", "ElasticOutIn",
            "BounceIn", "BounceOut", "BounceInOut", "BounceOutIn",
            "BackIn", "BackOut", "BackInOut", "BackOutIn",
            // clang-format on
        };
        int i = static_cast<int>(ease);
        return (i >= 0 && i < kEaseCount) ? kNames[i] : kNames[0];
    }

    // The name action scripts write: "linear", "easeInQuad" .. "easeOutInBack".
    static std::string_view scriptName(Ease ease) {
        // Same order as the enum but another spelling: QuadIn is "easeInQuad" here, and "linear"
        // is in lower case.
        static constexpr std::string_view kNames[kEaseCount] = {
            // clang-format off
            "linear",
            "easeInQuad", "easeOutQuad", "easeInOutQuad", "easeOutInQuad",
            "easeInCubic", "easeOutCubic", "easeInOutCubic", "easeOutInCubic",
            "easeInQuart", "easeOutQuart", "easeInOutQuart", "easeOutInQuart",
            "easeInQuint", "easeOutQuint", "easeInOutQuint", "easeOutInQuint",
            "easeInExpo", "easeOutExpo", "easeInOutExpo", "easeOutInExpo",
            "easeInCirc", "easeOutCirc", "easeInOutCirc", "easeOutInCirc",
            "easeInSine", "easeOutSine", "easeInOutSine", "easeOutInSine",
            "easeInElastic", "easeOutElastic", "easeInOutElastic", "easeOutInElastic",
            "easeInBounce", "easeOutBounce", "easeInOutBounce", "easeOutInBounce",
            "easeInBack", "easeOutBack", "easeInOutBack", "easeOutInBack",
            // clang-format on
        };
        int i = static_cast<int>(ease);
        return (i >= 0 && i < kEaseCount) ? kNames[i] : kNames[0];
    }
};

using Ease = Easing::Ease;

}  // namespace script
