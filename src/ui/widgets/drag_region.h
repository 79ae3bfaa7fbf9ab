// A touch area that slides a target along one axis between two limits, converting screen drags
// into design units, with a short fling after a fast drag and callbacks for every step, for
// the press and for reaching a limit.
#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"
#include "gui/widget.h"

namespace ui {

class DragRegion : public engine::Behaviour {
public:
    enum class direction : int32_t { horizontal = 0, vertical = 1 };  // as the templates spell them
    using onDragDelegate = std::function<void(engine::GameObject&, float)>;
    using onPressDelegate = std::function<void(bool)>;
    using onDragFinish = std::function<void()>;

    float _maxMoveDis = 0;
    float _minMoveDis = 0;
    engine::Ref<engine::Transform> _dragTarget;
    direction _direction = direction::horizontal;
    onDragDelegate _onDragFunc;
    onPressDelegate _onPressFunc;
    onDragFinish _onDragFinishFunc;
    float _maxSpeed = 30;
    float _speedFactor = 20;
    // Optional: its corners give the limits.
    engine::Ref<gui::UIWidget> _WgRect;

    // One drag step that starts a fling when fast.
    void MoveTo(float offset);
    // One step kept within the limits.
    void Move(float offset);
    float moveDistance() const { return _moveDistance; }
    float accelerationTime() const { return _accelerationTime; }

    void start() override;
    void update() override;
    void onPress(bool pressed) override;
    static void describe(engine::Fields& f);

private:
    void dragged(engine::Vec2 pixelDelta);

    engine::Vec3 _targetCachePos;
    engine::Vec3 _targetTempPos;
    float _moveDistance = 0;
    float _moveSpeed = 0;
    double _accelerationTime = 0;
    double _startDragTime = 0;
};

}  // namespace ui
