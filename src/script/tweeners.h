// The concrete tweens of the game's tween base: local position, rotation (through remembered
// Euler angles) and scale, whole or along one axis, curved moves and material values. Each
// creator takes the object and the duration first; a duration of 0 or less applies the end at
// once and returns the tween disabled, without calling its finish callbacks.
#pragma once

#include "engine/math.h"
#include "engine/render/material.h"
#include "script/bezier.h"
#include "script/tweener_base.h"

#include <memory>
#include <string_view>

namespace script {

class TweenerPosition final : public TweenerBase {
public:
    engine::Vec3 from, to;

    static TweenerPosition* To(engine::GameObject& go, float duration, engine::Vec3 to);
    static TweenerPosition* By(engine::GameObject& go, float duration, engine::Vec3 by);
    // From the argument back to where the object is now.
    static TweenerPosition* From(engine::GameObject& go, float duration, engine::Vec3 from);

    engine::Vec3 position() { return trans().localPosition(); }
    void setPosition(engine::Vec3 p) { trans().setLocalPosition(p); }

protected:
    void onProgress(float v) override;
};

// One axis of the local position; tweens on different axes of one object combine.
template <typename Self, int Axis>
class TweenerPositionAxis : public TweenerBase {
public:
    float from = 0, to = 0;

    static Self* To(engine::GameObject& go, float duration, float to);
    static Self* By(engine::GameObject& go, float duration, float by);

protected:
    void onProgress(float v) override;
};

class TweenerPositionX final : public TweenerPositionAxis<TweenerPositionX, 0> {};
class TweenerPositionY final : public TweenerPositionAxis<TweenerPositionY, 1> {};
class TweenerPositionZ final : public TweenerPositionAxis<TweenerPositionZ, 2> {};

// Rotation through remembered Euler angles: once read, the remembered angles are the truth
// for the object, so turns of 360 degrees and more are kept and never wrapped.
class TweenerRotation final : public TweenerBase {
public:
    engine::Vec3 from, to;

    static TweenerRotation* To(engine::GameObject& go, float duration, engine::Vec3 to);
    static TweenerRotation* By(engine::GameObject& go, float duration, engine::Vec3 by);

    engine::Vec3 rotation();
    void setRotation(engine::Vec3 degrees);

protected:
    void onProgress(float v) override;

private:
    engine::Vec3 mRotation;
    bool mInited = false;
};

// One remembered angle, written through the object's TweenerRotation.
template <typename Self, int Axis>
class TweenerRotationAxis : public TweenerBase {
public:
    float from = 0, to = 0;
    engine::Ref<TweenerRotation> tr;

    static Self* To(engine::GameObject& go, float duration, float to);
    static Self* By(engine::GameObject& go, float duration, float by);

protected:
    void onProgress(float v) override;

private:
    static Self* begin(engine::GameObject& go, float duration);
};

class TweenerRotationX final : public TweenerRotationAxis<TweenerRotationX, 0> {};
class TweenerRotationY final : public TweenerRotationAxis<TweenerRotationY, 1> {};
class TweenerRotationZ final : public TweenerRotationAxis<TweenerRotationZ, 2> {};

class TweenerScale final : public TweenerBase {
public:
    engine::Vec3 from, to;

    static TweenerScale* To(engine::GameObject& go, float duration, engine::Vec3 to);
    // Multiplies the present scale axis by axis.
    static TweenerScale* By(engine::GameObject& go, float duration, engine::Vec3 by);

    engine::Vec3 scale() { return trans().localScale(); }
    void setScale(engine::Vec3 s) { trans().setLocalScale(s); }

protected:
    void onProgress(float v) override;
};

// One axis of the local scale; unlike TweenerScale::By, By adds to the axis.
template <typename Self, int Axis>
class TweenerScaleAxis : public TweenerBase {
public:
    float from = 0, to = 0;

    static Self* To(engine::GameObject& go, float duration, float to);
    static Self* By(engine::GameObject& go, float duration, float by);

protected:
    void onProgress(float v) override;
};

class TweenerScaleX final : public TweenerScaleAxis<TweenerScaleX, 0> {};
class TweenerScaleY final : public TweenerScaleAxis<TweenerScaleY, 1> {};
class TweenerScaleZ final : public TweenerScaleAxis<TweenerScaleZ, 2> {};

// Moves the local position along a curve.
class TweenerBezier final : public TweenerBase {
public:
    Bezier bezier;

    static TweenerBezier* Move(engine::GameObject& go, float duration, const Bezier& curve);

protected:
    void onProgress(float v) override;
};

// One float parameter of a material; every call adds a new tween that removes itself after
// its run, so several can run side by side on one object.
class TweenMaterialProperty final : public TweenerBase {
public:
    float from = 0, to = 0;

    // Null (nothing left on the object) for a duration of 0 or less, after applying `to`, and
    // for a missing material.
    static TweenMaterialProperty* Begin(engine::GameObject& go, float duration,
                                        std::shared_ptr<engine::Material> material,
                                        std::string_view property, float from, float to);

protected:
    void onProgress(float v) override;

private:
    std::shared_ptr<engine::Material> mMat;
    int mPropertyId = 0;
};

// ---- templates ----

namespace detail {
inline float& axisOf(engine::Vec3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}
}  // namespace detail

template <typename Self, int Axis>
Self* TweenerPositionAxis<Self, Axis>::To(engine::GameObject& go, float duration, float target) {
    Self* t = Begin<Self>(go, duration);
    if (!t) return nullptr;
    engine::Vec3 p = t->trans().localPosition();
    t->from = detail::axisOf(p, Axis);
    t->to = target;
    t->endAtOnceIfInstant(duration);
    return t;
}

template <typename Self, int Axis>
Self* TweenerPositionAxis<Self, Axis>::By(engine::GameObject& go, float duration, float by) {
    Self* t = Begin<Self>(go, duration);
    if (!t) return nullptr;
    engine::Vec3 p = t->trans().localPosition();
    t->from = detail::axisOf(p, Axis);
    t->to = t->from + by;
    t->endAtOnceIfInstant(duration);
    return t;
}

template <typename Self, int Axis>
void TweenerPositionAxis<Self, Axis>::onProgress(float v) {
    engine::Vec3 p = trans().localPosition();
    detail::axisOf(p, Axis) = from + (to - from) * v;
    trans().setLocalPosition(p);
}

template <typename Self, int Axis>
Self* TweenerScaleAxis<Self, Axis>::To(engine::GameObject& go, float duration, float target) {
    Self* t = Begin<Self>(go, duration);
    if (!t) return nullptr;
    engine::Vec3 s = t->trans().localScale();
    t->from = detail::axisOf(s, Axis);
    t->to = target;
    t->endAtOnceIfInstant(duration);
    return t;
}

template <typename Self, int Axis>
Self* TweenerScaleAxis<Self, Axis>::By(engine::GameObject& go, float duration, float by) {
    Self* t = Begin<Self>(go, duration);
    if (!t) return nullptr;
    engine::Vec3 s = t->trans().localScale();
    t->from = detail::axisOf(s, Axis);
    t->to = t->from + by;
    t->endAtOnceIfInstant(duration);
    return t;
}

template <typename Self, int Axis>
void TweenerScaleAxis<Self, Axis>::onProgress(float v) {
    engine::Vec3 s = trans().localScale();
    detail::axisOf(s, Axis) = from + (to - from) * v;
    trans().setLocalScale(s);
}

template <typename Self, int Axis>
Self* TweenerRotationAxis<Self, Axis>::begin(engine::GameObject& go, float duration) {
    // Stops a whole-rotation tween of the object and makes it remember the present angles.
    TweenerRotation* whole = TweenerRotation::By(go, 0, engine::Vec3::zero());
    Self* t = Begin<Self>(go, duration);
    if (!t) return nullptr;
    t->tr = engine::Ref<TweenerRotation>(whole);
    engine::Vec3 angles = whole ? whole->rotation() : engine::Vec3::zero();
    t->from = detail::axisOf(angles, Axis);
    return t;
}

template <typename Self, int Axis>
Self* TweenerRotationAxis<Self, Axis>::To(engine::GameObject& go, float duration, float target) {
    Self* t = begin(go, duration);
    if (!t) return nullptr;
    t->to = target;
    t->endAtOnceIfInstant(duration);
    return t;
}

template <typename Self, int Axis>
Self* TweenerRotationAxis<Self, Axis>::By(engine::GameObject& go, float duration, float by) {
    Self* t = begin(go, duration);
    if (!t) return nullptr;
    t->to = t->from + by;
    t->endAtOnceIfInstant(duration);
    return t;
}

template <typename Self, int Axis>
void TweenerRotationAxis<Self, Axis>::onProgress(float v) {
    TweenerRotation* whole = tr.get();
    if (!whole) return;
    engine::Vec3 angles = whole->rotation();
    detail::axisOf(angles, Axis) = from + (to - from) * v;
    whole->setRotation(angles);
}

}  // namespace script
