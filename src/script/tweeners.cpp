/*
 * Creates and applies the tweens of whole vectors, curves and material values. A creator gets a
 * prepared tween from the base and fills in its ends; the vector and curve creators then call
 * endAtOnceIfInstant(), which needs those ends because it goes through onProgress(). During a run
 * the base's step() calls the same onProgress() with the eased value. Except for the material
 * tween, an object's existing tween of the type is reused, so a new call replaces the run in
 * progress.
 */
#include "script/tweeners.h"

#include "engine/render/shader.h"

namespace script {

using engine::Vec3;

namespace {

// v is not clamped: from 10 to 30, a v of 1.1 gives 32, beyond the end.
Vec3 lerp(Vec3 a, Vec3 b, float v) {
    return a + (b - a) * v;
}

}  // namespace

// ---- position ----

TweenerPosition* TweenerPosition::To(engine::GameObject& go, float duration, Vec3 target) {
    auto* t = Begin<TweenerPosition>(go, duration);
    if (!t) return nullptr;
    // The present position is the start, so a move replaced midway goes on from where the object
    // stands.
    t->from = t->position();
    t->to = target;
    t->endAtOnceIfInstant(duration);
    return t;
}

TweenerPosition* TweenerPosition::By(engine::GameObject& go, float duration, Vec3 by) {
    auto* t = Begin<TweenerPosition>(go, duration);
    if (!t) return nullptr;
    t->from = t->position();
    t->to = t->from + by;
    t->endAtOnceIfInstant(duration);
    return t;
}

TweenerPosition* TweenerPosition::From(engine::GameObject& go, float duration, Vec3 start) {
    auto* t = Begin<TweenerPosition>(go, duration);
    if (!t) return nullptr;
    // The object is not placed at `start` here: it stays put through a delay and jumps when the
    // first step is applied.
    t->from = start;
    t->to = t->position();
    t->endAtOnceIfInstant(duration);
    return t;
}

void TweenerPosition::onProgress(float v) {
    setPosition(lerp(from, to, v));
}

// ---- rotation ----

Vec3 TweenerRotation::rotation() {
    if (!mInited) {
        // Read from the transform once; a rotation that other code writes there later is not seen,
        // and the next setRotation() overwrites it.
        mRotation = trans().localEulerAngles();
        mInited = true;
    }
    return mRotation;
}

void TweenerRotation::setRotation(Vec3 degrees) {
    mRotation = degrees;
    mInited = true;
    trans().setLocalEulerAngles(degrees);
}

TweenerRotation* TweenerRotation::To(engine::GameObject& go, float duration, Vec3 target) {
    auto* t = Begin<TweenerRotation>(go, duration);
    if (!t) return nullptr;
    t->from = t->rotation();
    t->to = target;
    t->endAtOnceIfInstant(duration);
    return t;
}

TweenerRotation* TweenerRotation::By(engine::GameObject& go, float duration, Vec3 by) {
    auto* t = Begin<TweenerRotation>(go, duration);
    if (!t) return nullptr;
    t->from = t->rotation();
    // From a remembered 350, a turn by 20 ends at 370. The axis tweens call this with zero and no
    // duration, just to store the present angles and stop the tween.
    t->to = t->from + by;
    t->endAtOnceIfInstant(duration);
    return t;
}

void TweenerRotation::onProgress(float v) {
    setRotation(lerp(from, to, v));
}

// ---- scale ----

TweenerScale* TweenerScale::To(engine::GameObject& go, float duration, Vec3 target) {
    auto* t = Begin<TweenerScale>(go, duration);
    if (!t) return nullptr;
    t->from = t->scale();
    t->to = target;
    t->endAtOnceIfInstant(duration);
    return t;
}

TweenerScale* TweenerScale::By(engine::GameObject& go, float duration, Vec3 by) {
    auto* t = Begin<TweenerScale>(go, duration);
    if (!t) return nullptr;
    t->from = t->scale();
    // A present scale of (2, 2, 2) and a `by` of (0.5, 1, 1) end at (1, 2, 2).
    t->to = Vec3::scale(t->from, by);
    t->endAtOnceIfInstant(duration);
    return t;
}

void TweenerScale::onProgress(float v) {
    setScale(lerp(from, to, v));
}

// ---- curve ----

TweenerBezier* TweenerBezier::Move(engine::GameObject& go, float duration, const Bezier& curve) {
    auto* t = Begin<TweenerBezier>(go, duration);
    if (!t) return nullptr;
    t->bezier = curve;
    t->endAtOnceIfInstant(duration);
    return t;
}

void TweenerBezier::onProgress(float v) {
    trans().setLocalPosition(bezier.getPointAt(v));
}

// ---- material ----

TweenMaterialProperty* TweenMaterialProperty::Begin(engine::GameObject& go, float duration,
                                                    std::shared_ptr<engine::Material> material,
                                                    std::string_view property, float start,
                                                    float end) {
    if (!material) return nullptr;
    const int id = engine::Shader::propertyToID(property);
    // No tween exists in this case, so a caller that waits for a finish callback must act on the
    // null result itself.
    if (duration <= 0) {
        material->setFloat(id, end);
        return nullptr;
    }
    auto* t = BeginInstance<TweenMaterialProperty>(go, duration);
    if (!t) return nullptr;
    t->mMat = std::move(material);
    t->mPropertyId = id;
    t->from = start;
    t->to = end;
    return t;
}

void TweenMaterialProperty::onProgress(float v) {
    if (mMat) mMat->setFloat(mPropertyId, from + (to - from) * v);
}

}  // namespace script
