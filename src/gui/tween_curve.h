// Animation curves: keyframes with in and out tangents, evaluated as cubic Hermite segments.
// Tweens use them as a keyed easing method, and the game's easing library hands its baked
// curves over in this form.
#pragma once

#include <functional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace gui {

struct Keyframe {
    float time = 0;
    float value = 0;
    // Slopes (value per unit of time) arriving at and leaving the key. An infinite slope makes
    // the segment it belongs to a step that holds the earlier key's value.
    float inTangent = 0;
    float outTangent = 0;
    constexpr bool operator==(const Keyframe&) const = default;
};

// Between keys k0 and k1, with s = (t - t0) / (t1 - t0) and d = t1 - t0:
//   v(t) = (2s^3 - 3s^2 + 1) v0 + (s^3 - 2s^2 + s) d out0 + (-2s^3 + 3s^2) v1 + (s^3 - s^2) d in1
// Before the first key the curve holds the first value, after the last the last value; a
// curve without keys is 0 everywhere.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are kept sorted by time (keys with equal times keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // From (t0, v0) to (t1, v1) in a straight line.
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    // From (t0, v0) to (t1, v1) with flat ends (smooth start and stop).
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);
    // `samples` + 1 keys of fn at even steps over [0, 1], each with fn's slope there (central
    // differences inside, one-sided at the ends): how a function-defined easing is baked.
    static AnimationCurve bake(const std::function<float(float)>& fn, int samples);

    float evaluate(float time) const;

    void addKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return m_keys; }
    int length() const { return static_cast<int>(m_keys.size()); }
    bool empty() const { return m_keys.empty(); }
    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> m_keys;
};

// Template form: an array of keys, each [time, value, inTangent, outTangent].
void to_json(nlohmann::json& j, const AnimationCurve& c);
void from_json(const nlohmann::json& j, AnimationCurve& c);

}  // namespace gui
