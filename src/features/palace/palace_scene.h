// The palace scene rotator: turns a 3D palace scene about its x axis by the vertical drags and
// slides of a camera object's gesture. `Loop` turns freely and coasts with a damped swing after
// a slide; `Half` stays between two bounds, gives way elastically past them and springs back.
// It acts only where a scene template carries it.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Fields;
class GameObject;
}

namespace features::palace {

class Palace3D : public engine::Behaviour {
public:
    enum class Version : int { Loop = 0, Half = 1 };
    static constexpr double kSpringSeconds = 0.5;

    engine::Ref<engine::GameObject> _camera;
    engine::Ref<engine::GameObject> _scene;
    float _dragAngle = 90;
    int _version = static_cast<int>(Version::Loop);
    float _dampFactor = 5;
    float _acceleration = 10;
    float _minRotation = -90;
    float _maxRotation = 90;
    float _overflowAngle = 30;

    Version ActiveVersion() const { return mActiveVersion; }
    // Rebinds the camera's press, drag and slide to the version's handlers.
    void ActiveVersion(Version version);

    // The angle shown for a wanted rotation r under the bounds (elastic past them).
    static float shownAngle(float r, float minRotation, float maxRotation, float overflow);
    // One frame of the Loop swing after a slide of distance d, s seconds in, damping k; not a
    // number once the swing has run out (the caller then stops).
    static float dampTurn(float d, float k, float s);

    void start() override;
    void update() override;
    static void describe(engine::Fields& f);

    // The gesture handlers, bound by ActiveVersion (public so a driver can feed them).
    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;
    void onSlide(engine::Vec2 speed);

    float currentRotation() const { return mCurrentRotation; }
    float targetRotation() const { return mCurTargetRotation; }
    bool damping() const { return mDampStart; }
    bool overflow() const { return mOverflow; }

private:
    void apply(float angle);
    bool setRotation(float r);
    void springBack();
    void stopDamping();

    bool mDampStart = false;
    float mSlideTime = 0;
    float mSlideDistance = 0;
    float mSpeed = 0;
    bool mOverflow = false;
    float mCurrentRotation = 0;
    float mCurTargetRotation = 0;
    float mDragFactor = 0;
    float mScreenFactor = 0;
    Version mActiveVersion = Version::Half;
};

}  // namespace features::palace
