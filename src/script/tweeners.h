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

// Which local vector of the transform an axis tween drives.
enum class LocalVector { Position, Scale };

// One axis of the local position or scale; tweens on different axes of one object combine.
// By adds to the axis (unlike TweenerScale::By, which multiplies).
template <typename Self, int Axis, LocalVector Vector>
class TweenerLocalAxis : public TweenerBase {
public:
    float from = 0, to = 0;

    static Self* To(engine::GameObject& go, float duration, float to);
    static Self* By(engine::GameObject& go, float duration, float by);

protected:
    void onProgress(float v) override;

private:
    static Self* start(engine::GameObject& go, float duration, float target, bool relative);
    engine::Vec3 vector();
    void setVector(engine::Vec3 v);
};

template <typename Self, int Axis>
using TweenerPositionAxis = TweenerLocalAxis<Self, Axis, LocalVector::Position>;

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

template <typename Self, int Axis>
using TweenerScaleAxis = TweenerLocalAxis<Self, Axis, LocalVector::Scale>;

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

template <typename Self, int Axis, LocalVector Vector>
engine::Vec3 TweenerLocalAxis<Self, Axis, Vector>::vector() {
    return Vector == LocalVector::Position ? trans().localPosition() : trans().localScale();
}

template <typename Self, int Axis, LocalVector Vector>
void TweenerLocalAxis<Self, Axis, Vector>::setVector(engine::Vec3 v) {
    if constexpr (Vector == LocalVector::Position) {
        trans().setLocalPosition(v);
    } else {
        trans().setLocalScale(v);
    }
}

template <typename Self, int Axis, LocalVector Vector>
Self* TweenerLocalAxis<Self, Axis, Vector>::start(engine::GameObject& go, float duration,
                                                  float target, bool relative) {
    Self* t = Begin<Self>(go, duration);
    if (!t) return nullptr;
    engine::Vec3 current = t->vector();
    t->from = detail::axisOf(current, Axis);
    t->to = relative ? t->from + target : target;
    t->endAtOnceIfInstant(duration);
    return t;
}

template <typename Self, int Axis, LocalVector Vector>
Self* TweenerLocalAxis<Self, Axis, Vector>::To(engine::GameObject& go, float duration,
                                               float target) {
    return start(go, duration, target, false);
}

template <typename Self, int Axis, LocalVector Vector>
Self* TweenerLocalAxis<Self, Axis, Vector>::By(engine::GameObject& go, float duration, float by) {
    return start(go, duration, by, true);
}

template <typename Self, int Axis, LocalVector Vector>
void TweenerLocalAxis<Self, Axis, Vector>::onProgress(float v) {
    engine::Vec3 p = vector();
    detail::axisOf(p, Axis) = from + (to - from) * v;
    setVector(p);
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
