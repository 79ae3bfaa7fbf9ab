/*
 * Slides a target by a running distance from its starting position. Screen drags are converted to
 * design units and go through `MoveTo`, which decides on a fling, and then `Move`, which clamps,
 * places the target and calls back. While fling time remains, `update` feeds further steps into
 * the same `Move`, so the limits hold for both.
 */
#include "ui/widgets/drag_region.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/event_listener.h"
#include "ui/framework/ui_config.h"

namespace ui {

void DragRegion::start() {
    // 1. The working position starts where the target stands, so the other axis stays put.
    if (_dragTarget) _targetCachePos = _dragTarget->localPosition();
    _targetTempPos = _targetCachePos;
    // 2.
    engine::Ref<DragRegion> self(this);
    // The listener holds a reference it checks on each drag, so an event arriving after this
    // component is gone does nothing.
    gui::UIEventListener::Get(*gameObject())
        ->setOnDrag([self](engine::GameObject&, engine::Vec2 d) {
            if (self) self->dragged(d);
        });
    // 3.
    if (_WgRect) {
        // A rectangle, when set, replaces the limits stored in the template.
        const gui::Corners c =
            _WgRect->localCorners();  // bottom-left, top-left, top-right, bottom-right
        const engine::Vec3 o = transform().localPosition();
        if (_direction == direction::horizontal) {
            _maxMoveDis = c[1].x - o.x;
            _minMoveDis = o.x - c[3].x;
        } else {
            _maxMoveDis = c[1].y - o.y;
            _minMoveDis = o.y - c[3].y;
        }
    }
}

void DragRegion::dragged(engine::Vec2 pixelDelta) {
    // 1. and 2. Screen pixels to design units.
    auto* config = getComponentInParent<UIConfig>();
    const int sw = world().screenWidth();
    const int sh = world().screenHeight();
    if (!config || sw <= 0 || sh <= 0) return;
    const float fixedHeight = config->fittedScreenHeight();
    // On a 1280 x 1920 screen fitted to 960 units the width is 640 units, so a horizontal drag of
    // 64 pixels becomes 32 units.
    const float fixedWidth = fixedHeight * static_cast<float>(sw) / static_cast<float>(sh);
    const float offset = _direction == direction::horizontal ? pixelDelta.x / sw * fixedWidth
                                                             : pixelDelta.y / sh * fixedHeight;
    // 3.
    MoveTo(offset);
}

void DragRegion::MoveTo(float offset) {
    // 1.
    _moveSpeed = offset;
    // 2.
    double elapsed = world().time().time() - _startDragTime;
    // A drag in the same instant as the press would otherwise divide by zero.
    if (elapsed <= 0) elapsed = 0.01;
    // 3.
    const double speed = std::fabs(offset) / elapsed;
    // Speed is this step over the time since the press. A step of 12 units after 0.2 s gives 60;
    // with the default limit of 30 the fling lasts 2 seconds. A slower step sets 0 and ends any
    // running fling. This comes before `Move`, which may cancel the fling at a limit.
    _accelerationTime = speed > _maxSpeed ? speed / _maxSpeed : 0;
    // 4.
    Move(offset);
}

void DragRegion::update() {
    if (_accelerationTime <= 0) return;
    const double dt = world().time().deltaTime();
    _accelerationTime -= dt;
    // The fling keeps an even pace: after a 12-unit step and with factor 20 it covers 240 units a
    // second, or 4 in a frame of 1/60 s.
    Move(static_cast<float>(_moveSpeed * dt * _speedFactor));
}

void DragRegion::Move(float offset) {
    const float old = _moveDistance;
    // 1.
    float n = old + offset;
    bool limit = false;
    float step = offset;
    // 2. and 3.
    if (n > _maxMoveDis) {
        n = _maxMoveDis;
        _accelerationTime = 0;
        limit = true;
        step = _maxMoveDis - old;
    }
    if (n < _minMoveDis) {
        n = _minMoveDis;
        _accelerationTime = 0;
        limit = true;
        step = _minMoveDis - old;
    }
    // 4.
    _moveDistance = n;
    // Pushing on against a limit already reached changes nothing, so neither callback is repeated.
    if (n == old) return;
    // 5.
    if (_direction == direction::horizontal) {
        _targetTempPos = {_targetCachePos.x + n, _targetTempPos.y, _targetCachePos.z};
    } else {
        _targetTempPos = {_targetTempPos.x, _targetCachePos.y + n, _targetCachePos.z};
    }
    // Without a target the distance is still tracked, but no callback runs.
    if (!_dragTarget) return;
    _dragTarget->setLocalPosition(_targetTempPos);
    // 6. and 7.
    engine::Ref<DragRegion> self(this);
    if (_onDragFunc) _onDragFunc(*_dragTarget->gameObject(), step);
    // The drag callback may destroy this component, so the reference is checked before the members
    // are used again.
    if (self && limit && _onDragFinishFunc) _onDragFinishFunc();
}

void DragRegion::onPress(bool pressed) {
    // Restarts the clock that the fling speed is measured against; a release only reaches the
    // callback.
    if (pressed) _startDragTime = world().time().time();
    if (_onPressFunc) _onPressFunc(pressed);
}

void DragRegion::describe(engine::Fields& f) {
    f.value("_maxMoveDis", &DragRegion::_maxMoveDis)
        .value("_minMoveDis", &DragRegion::_minMoveDis)
        .ref("_dragTarget", &DragRegion::_dragTarget)
        .value("_direction", &DragRegion::_direction)
        .value("_maxSpeed", &DragRegion::_maxSpeed)
        .value("_speedFactor", &DragRegion::_speedFactor)
        .ref("_WgRect", &DragRegion::_WgRect);
}

}  // namespace ui
