/*
 * Checks the script easing curves, the toolkit's tween eases and the baked animation equations
 * against fixed numbers and against each other. Two value tables pin the curves that getEase hands
 * out, and those curves then serve as the reference for the other two sources. The equations
 * number their methods differently, so easeOfMethod translates a method number before the two are
 * compared. The curve manager is a shared instance, which the baking test clears before and after
 * its work.
 */
#include "script/easing.h"
#include "script/animation_curve_manager.h"
#include "gui/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using script::AnimationCurveManager;
using script::Ease;
using script::Easing;

namespace {

// One curve with its expected values at three sample points. The field names fit the first suite;
// EasingReference reuses the same fields for its samples at 0.1, 0.3 and 0.7.
struct CheckCase {
    Ease ease;
    float at25, at50, at75;
};

class EasingCheckValues : public testing::TestWithParam<CheckCase> {};

// The tolerance is half a unit in the fifth decimal, which absorbs float rounding and the rounding
// of the table's own entries. The curve's name goes into each message because the three checks
// look alike.
TEST_P(EasingCheckValues, MatchToFiveDecimals) {
    const CheckCase& c = GetParam();
    auto f = Easing::getEase(c.ease);
    EXPECT_NEAR(f(0.25f), c.at25, 5e-6) << Easing::name(c.ease);
    EXPECT_NEAR(f(0.5f), c.at50, 5e-6) << Easing::name(c.ease);
    EXPECT_NEAR(f(0.75f), c.at75, 5e-6) << Easing::name(c.ease);
}

// Values below 0 or above 1 are intended for Back and Elastic, which overshoot. In and Out forms
// mirror each other, which helps when checking a row: BackIn at 0.25 is -0.0641365, so BackOut at
// 0.75 is 1 + 0.0641365 = 1.0641365. QuadOut at 0.25 is 1 - 0.75 * 0.75 = 0.4375.
INSTANTIATE_TEST_SUITE_P(
    Table, EasingCheckValues,
    testing::Values(CheckCase{Ease::QuadOut, 0.43750f, 0.75000f, 0.93750f},
                    CheckCase{Ease::CubicInOut, 0.06250f, 0.50000f, 0.93750f},
                    CheckCase{Ease::ExpoIn, 0.0055243f, 0.03125f, 0.1767767f},
                    CheckCase{Ease::CircOut, 0.6614378f, 0.8660254f, 0.9682458f},
                    CheckCase{Ease::SineOutIn, 0.3535534f, 0.50000f, 0.6464466f},
                    CheckCase{Ease::ElasticIn, -0.0055243f, -0.015625f, 0.0883883f},
                    CheckCase{Ease::ElasticOut, 0.9116117f, 1.015625f, 1.0055243f},
                    CheckCase{Ease::BounceOut, 0.4726563f, 0.765625f, 0.9726563f},
                    CheckCase{Ease::BounceIn, 0.0273438f, 0.234375f, 0.5273438f},
                    CheckCase{Ease::BackIn, -0.0641365f, -0.0876975f, 0.1825903f},
                    CheckCase{Ease::BackOut, 0.8174097f, 1.0876975f, 1.0641365f},
                    CheckCase{Ease::BackOutIn, 0.5438488f, 0.50000f, 0.4561512f},
                    // Two-sided forms built from the halves, split at 0.5 in the first half.
                    CheckCase{Ease::QuadInOut, 0.125f, 0.5f, 0.875f},
                    CheckCase{Ease::QuadOutIn, 0.375f, 0.5f, 0.625f},
                    CheckCase{Ease::SineInOut, 0.1464466f, 0.5f, 0.8535534f},
                    CheckCase{Ease::QuartIn, 0.00390625f, 0.0625f, 0.31640625f},
                    CheckCase{Ease::QuintOut, 0.7626953f, 0.96875f, 0.9990234f},
                    CheckCase{Ease::BackInOut, -0.0438488f, 0.5f, 1.0438488f}),
    [](const testing::TestParamInfo<CheckCase>& info) {
        // GoogleTest needs test names that are unique within a suite and made of letters, digits
        // and underscores. With the bare curve name as the test name, a curve can have one row per
        // table; a second row for it would clash.
        return std::string(Easing::name(info.param.ease));
    });

// Every curve at 0.1, 0.3 and 0.7, against its formula worked out in double precision.
class EasingReference : public testing::TestWithParam<CheckCase> {};

TEST_P(EasingReference, MatchesItsFormula) {
    // The samples lie on both sides of 0.5, so both halves of the two-sided curves are covered.
    // QuadInOut at 0.3 is 2 * 0.09 = 0.18, and at 0.7 it is 1 - 2 * 0.09 = 0.82.
    const CheckCase& c = GetParam();
    auto f = Easing::getEase(c.ease);
    EXPECT_NEAR(f(0.1f), c.at25, 5e-6) << Easing::name(c.ease) << " at 0.1";
    EXPECT_NEAR(f(0.3f), c.at50, 5e-6) << Easing::name(c.ease) << " at 0.3";
    EXPECT_NEAR(f(0.7f), c.at75, 5e-6) << Easing::name(c.ease) << " at 0.7";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    AllCurves, EasingReference,
    testing::Values(
        CheckCase{Ease::Linear, 0.1000000f, 0.3000000f, 0.7000000f},
        CheckCase{Ease::QuadIn, 0.0100000f, 0.0900000f, 0.4900000f},
        CheckCase{Ease::QuadOut, 0.1900000f, 0.5100000f, 0.9100000f},
        CheckCase{Ease::QuadInOut, 0.0200000f, 0.1800000f, 0.8200000f},
        CheckCase{Ease::QuadOutIn, 0.1800000f, 0.4200000f, 0.5800000f},
        CheckCase{Ease::CubicIn, 0.0010000f, 0.0270000f, 0.3430000f},
        CheckCase{Ease::CubicOut, 0.2710000f, 0.6570000f, 0.9730000f},
        CheckCase{Ease::CubicInOut, 0.0040000f, 0.1080000f, 0.8920000f},
        CheckCase{Ease::CubicOutIn, 0.2440000f, 0.4680000f, 0.5320000f},
        CheckCase{Ease::QuartIn, 0.0001000f, 0.0081000f, 0.2401000f},
        CheckCase{Ease::QuartOut, 0.3439000f, 0.7599000f, 0.9919000f},
        CheckCase{Ease::QuartInOut, 0.0008000f, 0.0648000f, 0.9352000f},
        CheckCase{Ease::QuartOutIn, 0.2952000f, 0.4872000f, 0.5128000f},
        CheckCase{Ease::QuintIn, 0.0000100f, 0.0024300f, 0.1680700f},
        CheckCase{Ease::QuintOut, 0.4095100f, 0.8319300f, 0.9975700f},
        CheckCase{Ease::QuintInOut, 0.0001600f, 0.0388800f, 0.9611200f},
        CheckCase{Ease::QuintOutIn, 0.3361600f, 0.4948800f, 0.5051200f},
        CheckCase{Ease::ExpoIn, 0.0019531f, 0.0078125f, 0.1250000f},
        CheckCase{Ease::ExpoOut, 0.5000000f, 0.8750000f, 0.9921875f},
        CheckCase{Ease::ExpoInOut, 0.0019531f, 0.0312500f, 0.9687500f},
        CheckCase{Ease::ExpoOutIn, 0.3750000f, 0.4921875f, 0.5078125f},
        CheckCase{Ease::CircIn, 0.0050126f, 0.0460608f, 0.2858572f},
        CheckCase{Ease::CircOut, 0.4358899f, 0.7141428f, 0.9539392f},
        CheckCase{Ease::CircInOut, 0.0101021f, 0.1000000f, 0.9000000f},
        CheckCase{Ease::CircOutIn, 0.3000000f, 0.4582576f, 0.5417424f},
        CheckCase{Ease::SineIn, 0.0123117f, 0.1089935f, 0.5460095f},
        CheckCase{Ease::SineOut, 0.1564345f, 0.4539905f, 0.8910065f},
        CheckCase{Ease::SineInOut, 0.0244717f, 0.2061074f, 0.7938926f},
        CheckCase{Ease::SineOutIn, 0.1545085f, 0.4045085f, 0.5954915f},
        CheckCase{Ease::ElasticIn, 0.0019531f, -0.0039062f, 0.1250000f},
        CheckCase{Ease::ElasticOut, 1.2500000f, 0.8750000f, 1.0039062f},
        CheckCase{Ease::ElasticInOut, -0.0009766f, -0.0156250f, 1.0156250f},
        CheckCase{Ease::ElasticOutIn, 0.5625000f, 0.4921875f, 0.5078125f},
        CheckCase{Ease::BounceIn, 0.0118750f, 0.0693750f, 0.3193750f},
        CheckCase{Ease::BounceOut, 0.0756250f, 0.6806250f, 0.9306250f},
        CheckCase{Ease::BounceInOut, 0.0300000f, 0.0450000f, 0.9550000f},
        CheckCase{Ease::BounceOutIn, 0.1512500f, 0.3862500f, 0.6137500f},
        CheckCase{Ease::BackIn, -0.0143142f, -0.0801995f, 0.0928677f},
        CheckCase{Ease::BackOut, 0.4088280f, 0.9071323f, 1.0801995f},
        CheckCase{Ease::BackInOut, -0.0232253f, -0.0145138f, 1.0145138f},
        CheckCase{Ease::BackOutIn, 0.3529011f, 0.5496758f, 0.4503242f}),
    [](const testing::TestParamInfo<CheckCase>& info) {
        return std::string(Easing::name(info.param.ease));
    });
// clang-format on

// The toolkit keeps its own seven methods; where they overlap the game's curves they agree.
TEST(Easing, ToolkitMethodsAgreeWithTheGamesCurves) {
    // The list holds both ends and the middle, where the two-sided curve changes halves, besides
    // points inside each half.
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        // The checks below carry no message of their own, so the trace is what tells which t
        // failed.
        SCOPED_TRACE(t);
        EXPECT_NEAR(gui::ease(gui::TweenMethod::EaseIn, t), Easing::easeInSine(t), 1e-6f);
        EXPECT_NEAR(gui::ease(gui::TweenMethod::EaseOut, t), Easing::easeOutSine(t), 1e-6f);
        EXPECT_NEAR(gui::ease(gui::TweenMethod::EaseInOut, t), Easing::easeInOutSine(t), 1e-6f);
        EXPECT_NEAR(gui::ease(gui::TweenMethod::BounceIn, t), Easing::easeInBounce(t), 1e-6f);
        EXPECT_NEAR(gui::ease(gui::TweenMethod::BounceOut, t), Easing::easeOutBounce(t), 1e-6f);
    }
}

// Walking the enum by number relies on its values being contiguous from 0 up to kEaseCount. The
// small tolerance is for curves whose float formula may miss the end by a rounding error.
TEST(Easing, EveryCurveRunsFromZeroToOne) {
    for (int i = 0; i < Easing::kEaseCount; ++i) {
        auto f = Easing::getEase(static_cast<Ease>(i));
        EXPECT_NEAR(f(0.0f), 0.0f, 1e-6) << Easing::name(static_cast<Ease>(i));
        EXPECT_NEAR(f(1.0f), 1.0f, 1e-6) << Easing::name(static_cast<Ease>(i));
    }
}

TEST(Easing, OutOfRangeValuesGiveLinear) {
    // 0 is Linear itself, while 41 is the first number after BackOutIn, the last curve at 40. The
    // rest stand for arbitrary numbers cast to the enum, which must still yield a callable curve.
    for (int i : {0, 41, -1, 1000}) {
        auto f = Easing::getEase(static_cast<Ease>(i));
        EXPECT_EQ(f, &Easing::easeLinear) << i;
        // Exact equality is right here, since the linear curve hands its input back unchanged.
        EXPECT_EQ(f(0.3f), 0.3f);
    }
    EXPECT_EQ(Easing::name(static_cast<Ease>(41)), "Linear");
}

// The numbers follow 1 + 4 * family + variant, with the variants in the order In, Out, InOut,
// OutIn. ExpoIn is family 4, so 1 + 16 + 0 = 17; BackOutIn is family 9, so 1 + 36 + 3 = 40.
// Inserting or moving a curve breaks this rule and with it easeOfMethod. Script names put the
// variant before the family.
TEST(Easing, NamesFollowTheFamilyOrder) {
    EXPECT_EQ(Easing::name(Ease::QuadIn), "QuadIn");
    EXPECT_EQ(static_cast<int>(Ease::ExpoIn), 17);
    EXPECT_EQ(static_cast<int>(Ease::BackOutIn), 40);
    EXPECT_EQ(Easing::scriptName(Ease::QuadIn), "easeInQuad");
    EXPECT_EQ(Easing::scriptName(Ease::BounceOutIn), "easeOutInBounce");
    EXPECT_EQ(Easing::scriptName(Ease::Linear), "linear");
}

// The baked equations and the tween eases number their families apart; map one onto the other.
Ease easeOfMethod(int method) {
    // Linear belongs to no family and has to leave first: (0 - 1) % 4 is -1 in C++ and would index
    // before the variant table.
    if (method == 0) return Ease::Linear;
    // The position is the family's place among the equations and the value its place in Ease. Expo
    // comes second there but fifth here, hence the 4.
    static constexpr int kFamilyToEase[] = {0, 4, 1, 2, 3, 5, 6, 7, 8, 9};  // Quad, Expo, Cubic...
    static constexpr int kVariantToEase[] = {1, 0, 2, 3};                   // Out, In, InOut, OutIn
    // Methods from 1 on come in groups of four, one group per family. Method 5 gives f = 1 and v =
    // 0, so the result is 1 + 4 * 4 + 1 = 18, ExpoOut. Nothing checks the range; the tables cover
    // methods up to 40.
    int f = (method - 1) / 4;
    int v = (method - 1) % 4;
    return static_cast<Ease>(1 + 4 * kFamilyToEase[f] + kVariantToEase[v]);
}

// Compares each equation with its tween ease at 101 points, using start 0, change 1 and duration 1
// so that both have the same scale.
TEST(AnimationCurveManager, EquationsMatchTheTweenEasesOfTheSameFamilyAndVariant) {
    for (int m = 0; m < AnimationCurveManager::kMethodCount; ++m) {
        auto method = static_cast<AnimationCurveManager::Method>(m);
        auto equation = AnimationCurveManager::GetEaseProgress(method);
        auto ease = Easing::getEase(easeOfMethod(m));
        for (int i = 0; i <= 100; ++i) {
            // 0 and 50 / 100 come out exactly in float, which the equality tests on t below depend
            // on.
            float t = i / 100.0f;
            float expected = ease(t);
            // Elastic In has no special case at 0 among the equations, which also shows where
            // Elastic OutIn enters its In half.
            using M = AnimationCurveManager::Method;
            // The skipped values are -1/2048 and -1/4096, far outside the tolerance of 2e-5. The
            // baking test pins both through the first keys of those curves.
            if (t == 0 && (method == M::ElasticEaseIn || method == M::ElasticEaseInOut)) continue;
            if (t == 0.5f && method == M::ElasticEaseOutIn) {
                // The In half begins here with its own value of -1/2048, scaled by 0.5 and raised
                // by 0.5.
                EXPECT_FLOAT_EQ(equation(t, 0, 1, 1), 0.5f - 0.5f / 2048);
                continue;
            }
            // Stops at the first mismatch, because a wrong mapping would otherwise report up to
            // 101 failures for each method.
            ASSERT_NEAR(equation(t, 0, 1, 1), expected, 2e-5) << "method " << m << " at " << t;
        }
    }
}

// The arguments are time, start, change and duration. QuadEaseIn(1, 10, 20, 2) is halfway through,
// so 10 + 20 * 0.25 = 15. Linear(3, 1, 4, 4) gives 1 + 4 * 0.75 = 4.
TEST(AnimationCurveManager, EquationsScaleWithStartChangeAndDuration) {
    EXPECT_FLOAT_EQ(AnimationCurveManager::QuadEaseIn(1, 10, 20, 2), 15);
    EXPECT_FLOAT_EQ(AnimationCurveManager::Linear(3, 1, 4, 4), 4);
    EXPECT_FLOAT_EQ(AnimationCurveManager::BounceEaseIn(2, 5, 10, 2), 15);
    EXPECT_FLOAT_EQ(AnimationCurveManager::CubicEaseInOut(1, 0, 8, 2), 4);
}

TEST(AnimationCurveManager, BakesThirtyOneKeysAndSharesCurves) {
    // The clear comes before the reference is taken, so the test works on the instance fetched
    // afterwards.
    AnimationCurveManager::clearInstance();
    auto& manager = AnimationCurveManager::Instance();
    auto a = manager.GetAnimationCurve(AnimationCurveManager::Method::CubicEaseInOut);
    auto b = manager.GetAnimationCurve(AnimationCurveManager::Method::CubicEaseInOut);
    // Compares the handles, not the keys: asking twice for one method has to give the same curve
    // object.
    EXPECT_EQ(a, b);

    auto linear = manager.GetAnimationCurve(AnimationCurveManager::Method::Linear);
    // Must be an ASSERT, since the loop below indexes keys 0 to 30 and would read past the end of
    // a shorter curve. 31 keys make 30 equal steps.
    ASSERT_EQ(linear->length(), 31u);
    for (int i = 0; i <= 30; ++i) {
        EXPECT_FLOAT_EQ(linear->keys()[i].time, i / 30.0f);
        EXPECT_FLOAT_EQ(linear->keys()[i].value, i / 30.0f);
    }
    // 0.51 * 30 = 15.3, so this point falls between keys 15 and 16 and exercises the
    // interpolation, not a stored key.
    EXPECT_NEAR(linear->evaluate(0.51f), 0.51f, 1e-5);
    EXPECT_FLOAT_EQ(linear->keys()[0].outTangent, 1);

    auto quad = manager.GetAnimationCurve(AnimationCurveManager::Method::QuadEaseInOut);
    // Key 15 sits at time 15 / 30 = 0.5, where the two halves meet.
    EXPECT_FLOAT_EQ(quad->keys()[15].value, 0.5f);
    auto back = manager.GetAnimationCurve(AnimationCurveManager::Method::BackEaseOut);
    EXPECT_NEAR(back->keys()[1].value, 0.1497f, 1e-4);
    // Between keys the curve follows its equation closely.
    EXPECT_NEAR(quad->evaluate(0.25f), AnimationCurveManager::QuadEaseInOut(0.25f, 0, 1, 1), 2e-3);
    auto elastic = manager.GetAnimationCurve(AnimationCurveManager::Method::ElasticEaseIn);
    // Baking stores what the equation returns at time 0 and does not pull the first key to 0.
    EXPECT_FLOAT_EQ(elastic->keys()[0].value, -1.0f / 2048);
    auto elasticInOut = manager.GetAnimationCurve(AnimationCurveManager::Method::ElasticEaseInOut);
    EXPECT_FLOAT_EQ(elasticInOut->keys()[0].value, -1.0f / 4096);
    AnimationCurveManager::clearInstance();
}

// The equations fall back in the same way as getEase, so a bad number still gives a function that
// can be called.
TEST(AnimationCurveManager, OutOfRangeMethodsGiveLinear) {
    for (int m : {41, -1}) {
        auto equation =
            AnimationCurveManager::GetEaseProgress(static_cast<AnimationCurveManager::Method>(m));
        EXPECT_EQ(equation, &AnimationCurveManager::Linear);
    }
}

}  // namespace
