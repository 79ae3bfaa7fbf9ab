/*
 * Drives a scene camera between a lower level, where it snaps from stop to stop, and an upper
 * level, where it pans freely between two edges. Init must run first, because it finds the camera
 * and measures how much of the world a drag covers. Drags collect distance, the release settles
 * the camera, and a vertical drag starts a fly that update() plays frame by frame and then reports
 * to _callBack. Two small components for pickable items and position by screen height are here
 * too.
 */
#include "assets/scenes/scene_input.h"

#include "core/ui_layout_root.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/tweens.h"
#include "gui/ui_camera.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace assets {

void to_json(nlohmann::json& j, const TransformInfo& info) {
    j = nlohmann::json{{"_targetPos", info._targetPos},
                       {"_targetRot", info._targetRot},
                       {"_originPos", info._originPos},
                       {"_originRot", info._originRot}};
}

void from_json(const nlohmann::json& j, TransformInfo& info) {
    // Resetting first gives absent keys their default instead of whatever the object held before.
    info = TransformInfo{};
    if (j.contains("_targetPos")) j.at("_targetPos").get_to(info._targetPos);
    if (j.contains("_targetRot")) j.at("_targetRot").get_to(info._targetRot);
    if (j.contains("_originPos")) j.at("_originPos").get_to(info._originPos);
    if (j.contains("_originRot")) j.at("_originRot").get_to(info._originRot);
}

TransformData TransformData::of(const engine::Transform& t) {
    return {t.position(), t.rotation(), t.lossyScale()};
}

// For poses given as numbers: the angles become a quaternion so that a fly can slerp them. The
// scale is one, and update() does not apply it.
TransformData TransformData::of(engine::Vec3 position, engine::Vec3 euler) {
    return {position, engine::Quat::euler(euler), engine::Vec3::one()};
}

void SceneInput::describe(engine::Fields& f) {
    f.value("_transInfo", &SceneInput::_transInfo);
    f.ref("_target", &SceneInput::_target);
    f.value("_flyTime", &SceneInput::_flyTime);
    f.value("_cameraToHeroDis", &SceneInput::_cameraToHeroDis);
    f.value("_cameraToBuildingDis", &SceneInput::_cameraToBuildingDis);
    f.value("_edgeMinPos", &SceneInput::_edgeMinPos);
    f.value("_edgeMaxPos", &SceneInput::_edgeMaxPos);
    f.value("m_EnableFly", &SceneInput::m_EnableFly);
    f.value("_track", &SceneInput::_track);
}

void SceneInput::ResetDragRoot() {
    const gui::UICamera* uiMain = gui::UICamera::mainCamera();
    const engine::Camera* uiCamera = uiMain != nullptr ? uiMain->cachedCamera() : nullptr;
    for (engine::Camera* camera : engine::Camera::allCameras()) {
        // The UI camera is left out of the search, so it cannot be taken by its name or tag.
        if (camera == uiCamera) continue;
        const engine::GameObject* go = camera->gameObject();
        if (go->tag() == "ZhuyeCamera" || go->name() == "ZhuyeCamera") {
            _currentCamera = camera;
            break;
        }
    }
    // If nothing matches, a camera found by an earlier call stays; the main camera is used only
    // when there is none. With no camera at all _dragRoot is null, and the input handlers then do
    // nothing.
    if (!_currentCamera) _currentCamera = engine::Camera::main();
    _dragRoot = _currentCamera ? &_currentCamera->transform() : nullptr;
}

void SceneInput::Init() {
    ResetDragRoot();
    _ChangeHeroPeixlWidth = 40;
    _maxIndex = static_cast<int>(_transInfo.size());
    if (_currentCamera) {
        const engine::Camera& camera = *_currentCamera;
        // The vector between opposite view corners at a given depth. Its x may be negative, so
        // Move() takes the absolute value.
        _clipDownSize = camera.viewportToWorldPoint({0, 0, _cameraToHeroDis}) -
                        camera.viewportToWorldPoint({1, 1, _cameraToHeroDis});
        _clipUpSize = camera.viewportToWorldPoint({0, 0, _cameraToBuildingDis}) -
                      camera.viewportToWorldPoint({1, 1, _cameraToBuildingDis});
    }
}

void SceneInput::OnDrag(engine::Vec2 delta) {
    if (!_dragRoot || _flying) return;
    // The larger component decides between pan and fly; equal ones count as vertical. Vertical
    // movement adds up over several calls, so steps of 8, 9 and 5 make 22 and start the fly down.
    if (std::fabs(delta.x) > std::fabs(delta.y)) {
        Move(delta.x);
        return;
    }
    _moveHight += delta.y;
    if (_moveHight > 20) {
        fly(false);
    } else if (_moveHight < -20) {
        fly(true);
    }
}

void SceneInput::Move(float pixels) {
    // At the first stop a drag ends at 300 pixels in total. From 290 a step of 10 is taken, while
    // one of 20 is refused and not added.
    if (_showIndex == 0 && _moveDistance + pixels > 300) return;
    _moveDistance += pixels;
    const float width = std::fabs(_upFlag ? _clipUpSize.x : _clipDownSize.x);
    const int screenWidth = std::max(1, engine::World::current().screenWidth());
    // Pixels are scaled so that the scene at the measured depth keeps up with the finger: with 10
    // units across a 640 pixel screen, 64 pixels move the camera by 1 unit.
    engine::Vec3 step = _moveDir * (width * pixels / static_cast<float>(screenWidth));
    if (engine::Transform* parent = _dragRoot->parent()) step = parent->inverseTransformPoint(step);
    _cachePos = step;
    _dragRoot->setLocalPosition(_dragRoot->localPosition() + step);
}

// Only a release does anything. Above, a camera dragged past an edge is brought back to it; below,
// more than 40 pixels to the right choose the previous stop, as many to the left the next, and
// less returns to the same one.
void SceneInput::OnPress(bool pressed) {
    if (pressed || !_dragRoot || _flying) return;
    if (_upFlag) {
        // Positions are compared by their projection on _moveDir, so _edgeMinPos has to lie before
        // _edgeMaxPos along that direction.
        const float p = engine::Vec3::dot(_dragRoot->localPosition(), _moveDir);
        if (p < engine::Vec3::dot(_edgeMinPos, _moveDir)) {
            tweenLocalPosition(_edgeMinPos, nullptr);
        } else if (p > engine::Vec3::dot(_edgeMaxPos, _moveDir)) {
            tweenLocalPosition(_edgeMaxPos, nullptr);
        }
    } else {
        if (_moveDistance > _ChangeHeroPeixlWidth) {
            --_showIndex;
        } else if (_moveDistance < -_ChangeHeroPeixlWidth) {
            ++_showIndex;
        }
        Change(_showIndex);
    }
    _moveDistance = 0;
    _moveHight = 0;
}

void SceneInput::Change(int index) {
    // The index held on entry, before clamping. A drag right at the first stop arrives here as -1
    // and is clamped to 0, so the two differ and the return to stop 0 is not reported as a change.
    const int asked = _showIndex;
    // With no stop allowed there is nothing to snap to: the camera stays where it is.
    if (_maxIndex <= 0 || _transInfo.empty()) {
        _moveDistance = 0;
        _moveHight = 0;
        return;
    }
    // The smaller of the allowed count and the list size rules: with 3 stops and a _maxIndex of 5
    // the last index is 2.
    const int last = std::min(_maxIndex, static_cast<int>(_transInfo.size())) - 1;
    _showIndex = std::clamp(index, 0, last);
    if (_dragRoot) {
        // The tween can finish after this component is gone, so the callback holds a reference and
        // tests it instead of capturing this.
        const engine::Ref<SceneInput> self(this);
        tweenLocalPosition(_transInfo[static_cast<size_t>(_showIndex)]._originPos, [self, asked] {
            if (self && self->_callBack != nullptr && asked == self->_showIndex) {
                self->_callBack->OnChangeHero(self->_showIndex);
            }
        });
    }
    _moveDistance = 0;
    _moveHight = 0;
}

// Both callers check _dragRoot beforehand. If no tween can be started, the camera jumps to the
// place and the callback runs before this returns.
void SceneInput::tweenLocalPosition(engine::Vec3 to, std::function<void()> finished) {
    gui::TweenPosition* tween = gui::TweenPosition::Begin(*_dragRoot->gameObject(), _time, to);
    if (tween == nullptr) {
        _dragRoot->setLocalPosition(to);
        if (finished) finished();
        return;
    }
    if (finished) tween->onFinished.addOneShot(std::move(finished));
}

void SceneInput::fly(bool up) {
    if (_upFlag == up || !m_EnableFly || !_dragRoot) return;
    _curFlyTime = 0;
    _moveHight = 0;
    _flying = true;
    _upFlag = up;
    if (up) {
        // The camera's real pose is kept in _last, while the fly up starts from the stop's own
        // pose, whatever drag was left over.
        _last = TransformData::of(*_dragRoot);
        const TransformInfo& stop = _transInfo.at(static_cast<size_t>(_showIndex));
        _from = TransformData::of(stop._originPos, stop._originRot);
        _to = TransformData::of(stop._targetPos, stop._targetRot);
    } else {
        // Panning above does not change _showIndex, so the fly down picks the nearest stop and
        // reports a new one before the movement starts.
        const int aim = GetAimIndex();
        if (aim != _showIndex) {
            _showIndex = aim;
            if (_callBack != nullptr) _callBack->OnChangeHero(aim);
        }
        _last = _from = TransformData::of(*_dragRoot);
        const TransformInfo& stop = _transInfo.at(static_cast<size_t>(_showIndex));
        _to = TransformData::of(stop._originPos, stop._originRot);
    }
}

void SceneInput::flyTo() {
    if (!_dragRoot || !_target) return;
    _last = _from = TransformData::of(*_dragRoot);
    _to = TransformData::of(*_target);
    _upFlag = true;
    startFly();
}

// Returns to the pose in _last, so a flyTo() has to come first to record it.
void SceneInput::flyBack() {
    if (!_dragRoot || !_target) return;
    _from = TransformData::of(*_target);
    _to = _last;
    _upFlag = false;
    startFly();
}

// The caller sets _from, _to and _upFlag beforehand; the next update() begins to move the camera.
void SceneInput::startFly() {
    _curFlyTime = 0;
    _moveHight = 0;
    _flying = true;
}

int SceneInput::GetAimIndex() const {
    if (!_dragRoot) return 0;
    const engine::Vec3 at = _dragRoot->localPosition();
    float best = 10000;
    int index = 0;
    const int count = std::min(_maxIndex, static_cast<int>(_transInfo.size()));
    for (int i = 0; i < count; ++i) {
        const engine::Vec3 d = _transInfo[static_cast<size_t>(i)]._targetPos - at;
        // Squared distances are compared, so the starting 10000 means 100 units: with every stop
        // that far or farther, index 0 is returned. Of two equally near stops the lower index
        // wins.
        const float distance = engine::Vec3::dot(d, d);
        if (distance < best) {
            best = distance;
            index = i;
        }
    }
    return index;
}

void SceneInput::update() {
    if (!_flying || !_dragRoot) return;
    // The end is tested before time advances, so the last pose is shown for a frame before the
    // report. With a fly of 1 second and frames of 0.4, t is 0.4, 0.8 and 1, and the fourth update
    // reports.
    if (_curFlyTime >= _flyTime) {
        // Cleared before the call, so that the receiver can start another fly from inside it.
        _flying = false;
        if (_callBack == nullptr) return;
        if (_upFlag) {
            _callBack->OnFlyUp();
        } else {
            _callBack->OnFlyDown();
        }
        return;
    }
    _curFlyTime += static_cast<float>(engine::World::current().time().deltaTime());
    // A fly of no duration lands at once.
    const float t = _flyTime > 0 ? std::clamp(_curFlyTime / _flyTime, 0.0f, 1.0f) : 1.0f;
    _current.position = engine::Vec3::lerp(_from.position, _to.position, t);
    _current.rotation = engine::Quat::slerp(_from.rotation, _to.rotation, t);
    _dragRoot->setPosition(_current.position);
    _dragRoot->setRotation(_current.rotation);
}

void ScenePickUpItem::describe(engine::Fields& f) {
    f.value("_index", &ScenePickUpItem::_index);
    f.ref("_collider", &ScenePickUpItem::_collider);
}

void SceneObjectPosition::describe(engine::Fields& f) {
    f.value("_PositonOf1136", &SceneObjectPosition::_PositonOf1136);
}

void SceneObjectPosition::start() {
    const auto* layout = gameObject()->getComponentInParent<core::IUILayoutRoot>();
    if (layout == nullptr) return;
    // The padding counts twice, for top and bottom. A canvas of 960 without padding keeps the
    // object's place; with a padding of 88 the height is 1136 and the object moves.
    const float height = static_cast<float>(layout->canvasHeight()) + 2 * layout->paddingV();
    if (height > 960) transform().setLocalPosition(_PositonOf1136);
}

void registerSceneInputComponents() {
    engine::ComponentTypes::add<SceneInput>("SceneInput");
    engine::ComponentTypes::add<ScenePickUpItem>("ScenePickUpItem");
    engine::ComponentTypes::add<SceneObjectPosition>("SceneObjectPosition");
}

}  // namespace assets
