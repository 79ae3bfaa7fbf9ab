/*
 * Turns a scene object about its x axis from the press, drag and slide gestures of a camera
 * object. ActiveVersion binds one set of handlers, and these and update branch on mActiveVersion.
 * In Loop, drags add to an unbounded angle and a slide starts a swing that update plays out. In
 * Half, each movement goes through setRotation, which reports whether the wanted angle is within
 * bounds, and springBack returns the scene to the bound it passed. start must run first, since
 * drags and slides are scaled by factors worked out there.
 */
#include "features/palace/palace_scene.h"

#include <cmath>

#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/tweens.h"
#include "ui/widgets/ui_gesture.h"

namespace features::palace {

void Palace3D::describe(engine::Fields& f) {
    f.ref("_camera", &Palace3D::_camera)
        .ref("_scene", &Palace3D::_scene)
        .value("_dragAngle", &Palace3D::_dragAngle)
        .value("_version", &Palace3D::_version)
        .value("_dampFactor", &Palace3D::_dampFactor)
        .value("_acceleration", &Palace3D::_acceleration)
        .value("_minRotation", &Palace3D::_minRotation)
        .value("_maxRotation", &Palace3D::_maxRotation)
        .value("_overflowAngle", &Palace3D::_overflowAngle);
}

// The two branches mirror each other and meet the plain angle at the bounds, so nothing jumps on
// crossing. With bounds of -90 and 90 and an overflow of 30, a wanted 120 shows 90 + 30 - 900 / 60
// = 105, and however far the drag goes the angle stays below 120.
float Palace3D::shownAngle(float r, float minRotation, float maxRotation, float overflow) {
    if (r > maxRotation) return maxRotation + overflow - overflow * overflow / (r - maxRotation + overflow);
    if (r < minRotation) return minRotation - overflow + overflow * overflow / (minRotation - r + overflow);
    return r;
}

float Palace3D::dampTurn(float d, float k, float s) {
    // With k = 5 this reaches zero after 4 seconds. At s = 0 the cosine is cos(10), about -0.84,
    // so the first turn has the opposite sign to d, which is why onSlide passes the speed without
    // the minus that onDrag applies.
    const float under = 100 - k * k * s;
    if (under < 0) return std::nanf("");
    return d * std::exp(-k * s) * std::cos(std::sqrt(under));
}

void Palace3D::start() {
    const int height = world().screenHeight();
    // A drag delta as long as the screen height turns the scene by _dragAngle degrees. A height of
    // zero gives zero factors, so drags then turn nothing instead of dividing by zero.
    mScreenFactor = height > 0 ? 1.0f / static_cast<float>(height) : 0.0f;
    mDragFactor = _dragAngle * mScreenFactor;
    ActiveVersion(static_cast<Version>(_version));
}

void Palace3D::ActiveVersion(Version version) {
    // Set before the early returns, so update follows the new version even when there is no camera
    // or gesture to bind.
    mActiveVersion = version;
    engine::GameObject* camera = _camera.get();
    if (camera == nullptr) return;
    ui::UIGesture* gesture = ui::UIGesture::Get(*camera);
    if (gesture == nullptr) return;
    // One set of handlers: each reads the version in force.
    engine::Ref<Palace3D> self(this);
    gesture->onPress_ = [self](engine::GameObject&, bool pressed) {
        if (self) self->onPress(pressed);
    };
    gesture->onDrag_ = [self](engine::GameObject&, engine::Vec2 delta) {
        if (self) self->onDrag(delta);
    };
    gesture->onSlide = [self](engine::GameObject&, ui::UIGesture::Directions, engine::Vec2 speed) {
        if (self) self->onSlide(speed);
    };
}

void Palace3D::apply(float angle) {
    if (engine::GameObject* scene = _scene.get()) scene->transform().setLocalEulerAngles({angle, 180, 0});
}

bool Palace3D::setRotation(float r) {
    // The wanted angle is kept unclamped, so a drag past a bound goes on from where it was; the
    // clamped copy is where springBack will end.
    mCurrentRotation = r;
    const bool inside = r >= _minRotation && r <= _maxRotation;
    mCurTargetRotation = r > _maxRotation ? _maxRotation : r < _minRotation ? _minRotation : r;
    apply(shownAngle(r, _minRotation, _maxRotation, _overflowAngle));
    return inside;
}

void Palace3D::springBack() {
    if (engine::GameObject* scene = _scene.get()) {
        if (gui::TweenRotation* tween =
                gui::TweenRotation::Begin(*scene, kSpringSeconds, {mCurTargetRotation, 180, 0}))
            tween->setMethod(gui::TweenMethod::EaseOut);
    }
    // The logical angle jumps to the bound at once while the tween is still moving the scene, so
    // the next drag counts from the bound.
    mCurrentRotation = mCurTargetRotation;
}

void Palace3D::stopDamping() {
    mDampStart = false;
    mSlideTime = 0;
    mSlideDistance = 0;
}

void Palace3D::onPress(bool pressed) {
    if (mActiveVersion == Version::Loop) {
        if (pressed) stopDamping();
        return;
    }
    if (pressed) {
        mSpeed = 0;
        // A running spring would otherwise keep turning the scene against the finger.
        if (engine::GameObject* scene = _scene.get())
            if (gui::TweenRotation* tween = scene->getComponent<gui::TweenRotation>()) tween->setEnabled(false);
    } else if (mOverflow) {
        springBack();
    }
}

void Palace3D::onDrag(engine::Vec2 delta) {
    if (mActiveVersion == Version::Loop) {
        const float turn = -delta.y * mDragFactor;
        // A single NaN would stay in the running sum for good.
        if (std::isnan(turn)) return;
        mCurTargetRotation += turn;
        mCurrentRotation = mCurTargetRotation;
        apply(mCurTargetRotation);
        return;
    }
    mOverflow = !setRotation(mCurrentRotation - delta.y * mDragFactor);
}

void Palace3D::onSlide(engine::Vec2 speed) {
    if (mActiveVersion == Version::Loop) {
        mDampStart = true;
        mSlideTime = 0;
        mSlideDistance = speed.y * mScreenFactor;
        return;
    }
    // A drag that ended past a bound gets no coasting; the spring takes the scene back instead.
    if (!mOverflow) mSpeed = -speed.y * mDragFactor;
}

void Palace3D::update() {
    const float dt = static_cast<float>(world().time().deltaTime());
    if (mActiveVersion == Version::Loop) {
        if (!mDampStart) return;
        const float turn = dampTurn(mSlideDistance, _dampFactor, mSlideTime);
        // The swing has run out (its term is no number past 100 / k² seconds) or died down.
        if (std::isnan(turn) || std::fabs(turn) <= 0.01f) {
            stopDamping();
            return;
        }
        mCurTargetRotation += turn;
        mCurrentRotation = mCurTargetRotation;
        apply(mCurTargetRotation);
        mSlideTime += dt;
        return;
    }
    if (mSpeed == 0) return;
    if (!setRotation(mCurrentRotation + mSpeed * dt)) {
        mSpeed = 0;
        springBack();
        return;
    }
    // Braking works against the direction of travel. When it would reverse the sign, the speed
    // becomes zero: at speed 0.1, _acceleration 10 and a 0.02 second frame, 0.1 - 0.2 is negative,
    // so the coasting ends there.
    const float slowed = mSpeed > 0 ? mSpeed - _acceleration * dt : mSpeed + _acceleration * dt;
    mSpeed = (slowed > 0) == (mSpeed > 0) ? slowed : 0;
}

}  // namespace features::palace
