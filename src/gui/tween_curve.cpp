/*
 * Stores keyframes sorted by time and interpolates between neighbours with cubic Hermite segments.
 * The factories and the JSON reader build through the sorting constructor and addKey inserts in
 * place, so evaluate can rely on the order for its binary search.
 */
#include "gui/tween_curve.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace gui {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
    std::stable_sort(m_keys.begin(), m_keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    // With both inner tangents equal to the slope, the cubic reduces to a straight line. Equal
    // times would divide by zero, so they get slope 0.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::bake(const std::function<float(float)>& fn, int samples) {
    samples = std::max(1, samples);
    const float h = 1e-3f;
    std::vector<Keyframe> keys;
    keys.reserve(static_cast<size_t>(samples) + 1);
    for (int i = 0; i <= samples; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(samples);
        // Clamping keeps fn inside [0, 1]. At t = 0 the difference spans 0 to 0.001, so the
        // divisor is the real distance and not a fixed 2h.
        float lo = std::max(0.0f, t - h), hi = std::min(1.0f, t + h);
        float slope = (fn(hi) - fn(lo)) / (hi - lo);
        keys.push_back({t, fn(t), slope, slope});
    }
    return AnimationCurve(std::move(keys));
}

void AnimationCurve::addKey(Keyframe key) {
    // Finds the place after keys of equal time, matching the constructor's stable order.
    auto at = std::upper_bound(m_keys.begin(), m_keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    m_keys.insert(at, key);
}

float AnimationCurve::evaluate(float time) const {
    if (m_keys.empty()) return 0;
    // These two checks also guarantee that the search below finds a key with another before it.
    if (time <= m_keys.front().time) return m_keys.front().value;
    if (time >= m_keys.back().time) return m_keys.back().value;
    // The first key after `time`; the segment is [k - 1, k].
    auto it = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    float d = k1.time - k0.time;
    if (d <= 0) return k1.value;
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    float s = (time - k0.time) / d;
    float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per unit of time, so d scales them to the segment. For flat keys (0, 0)
    // and (1, 1) at time 0.25, only the v1 term is left: -0.03125 + 0.1875 = 0.15625.
    return (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * d * k0.outTangent +
           (-2 * s3 + 3 * s2) * k1.value + (s3 - s2) * d * k1.inTangent;
}

void to_json(nlohmann::json& j, const AnimationCurve& c) {
    j = nlohmann::json::array();
    for (const Keyframe& k : c.keys()) j.push_back({k.time, k.value, k.inTangent, k.outTangent});
}

void from_json(const nlohmann::json& j, AnimationCurve& c) {
    if (!j.is_array()) {
        throw nlohmann::json::type_error::create(302, "a curve is an array of keys", &j);
    }
    std::vector<Keyframe> keys;
    for (const auto& k : j) {
        if (!k.is_array() || k.size() != 4) {
            throw nlohmann::json::type_error::create(
                302, "a curve key is [time, value, inTangent, outTangent]", &k);
        }
        keys.push_back(
            {k[0].get<float>(), k[1].get<float>(), k[2].get<float>(), k[3].get<float>()});
    }
    // Assigned only after every key was read, so a bad key throws and leaves c as it was. Keys may
    // come in any order, and an empty array gives an empty curve.
    c = AnimationCurve(std::move(keys));
}

}  // namespace gui
