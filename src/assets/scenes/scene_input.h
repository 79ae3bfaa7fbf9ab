// Home-scene input and pickable items: `SceneInput` turns drags on a home-screen input object
// into moves of the scene camera between stops (and, when enabled, flights up to a stop's raised
// view and back); `ScenePickUpItem` marks a scene object that a tap can hit through its collider;
// `SceneObjectPosition` moves an object to a second place on tall screens.
#pragma once

#include "assets/textures/texture_tool.h"
#include "core/markers.h"
#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"

#include <nlohmann/json_fwd.hpp>

#include <any>
#include <functional>
#include <stdexcept>
#include <vector>

namespace engine {
class BoxCollider;
class Camera;
class Transform;
}  // namespace engine

namespace assets {

void to_json(nlohmann::json& j, const TransformInfo& info);
void from_json(const nlohmann::json& j, TransformInfo& info);

// A placement in world space.
struct TransformData {
    engine::Vec3 position;
    engine::Quat rotation;
    engine::Vec3 scale = engine::Vec3::one();

    static TransformData of(const engine::Transform& t);
    static TransformData of(engine::Vec3 position, engine::Vec3 euler);
};

class ISceneInput {
public:
    virtual ~ISceneInput() = default;
    virtual void OnFlyUp() = 0;
    virtual void OnFlyDown() = 0;
    virtual void OnChangeHero(int current) = 0;
};

class SceneInput final : public engine::Behaviour {
public:
    enum class Track { Line = 0 };

    // Template fields.
    std::vector<TransformInfo> _transInfo;
    engine::Ref<engine::Transform> _target;
    float _flyTime = 1;
    float _cameraToHeroDis = 10;
    float _cameraToBuildingDis = 10;
    engine::Vec3 _edgeMinPos;
    engine::Vec3 _edgeMaxPos;
    bool m_EnableFly = false;
    Track _track = Track::Line;

    static constexpr float kSnapTime = 0.2f;

    void Init();
    void setCallBack(ISceneInput* receiver) { _callBack = receiver; }
    void MaxDragIndex(int count) { _maxIndex = count; }
    engine::Transform* dragRoot() const { return _dragRoot.get(); }
    void dragRoot(engine::Transform* root) { _dragRoot = root; }

    void OnPress(bool pressed);
    void OnDrag(engine::Vec2 delta);
    void Change(int index);
    void fly(bool up);
    void flyTo();
    void flyBack();
    int GetAimIndex() const;

    int showIndex() const { return _showIndex; }
    bool isUp() const { return _upFlag; }
    bool isFlying() const { return _flying; }
    engine::Vec3 clipDownSize() const { return _clipDownSize; }

    void onPress(bool pressed) override { OnPress(pressed); }
    void onDrag(engine::Vec2 delta) override { OnDrag(delta); }
    void update() override;

    static void describe(engine::Fields& f);

private:
    void ResetDragRoot();
    void Move(float pixels);
    void tweenLocalPosition(engine::Vec3 to, std::function<void()> finished);
    void startFly();

    float _ChangeHeroPeixlWidth = 40;
    int _maxIndex = 6;
    int _showIndex = 0;
    engine::Vec3 _moveDir{1, 0, 0};
    float _moveDistance = 0;
    float _moveHight = 0;
    bool _upFlag = false;
    bool _flying = false;
    float _curFlyTime = 0;
    engine::Vec3 _clipDownSize;
    engine::Vec3 _clipUpSize;
    engine::Vec3 _cachePos;
    TransformData _last, _from, _to, _current;
    engine::Ref<engine::Camera> _currentCamera;
    engine::Ref<engine::Transform> _dragRoot;
    float _time = kSnapTime;
    ISceneInput* _callBack = nullptr;
};

// A scene object a tap can pick: its position index, its collider and what it stands for.
class ScenePickUpItem : public engine::Behaviour {
public:
    int _index = 0;
    engine::Ref<engine::BoxCollider> _collider;

    int Index() const { return _index; }
    engine::BoxCollider* collider() const { return _collider.get(); }
    const std::any& GetUseData() const { return _useData; }
    void SetUseData(std::any data) { _useData = std::move(data); }
    // The use data as T: null when unset; a use data of another type is a programming error.
    template <typename T>
    const T* GetUseData() const {
        if (!_useData.has_value()) return nullptr;
        const T* data = std::any_cast<T>(&_useData);
        if (data == nullptr) throw std::logic_error("scene item use data of another type");
        return data;
    }

    static void describe(engine::Fields& f);

private:
    std::any _useData;
};

// Moves its object to `_PositonOf1136` when the UI above it is fitted taller than 960.
class SceneObjectPosition final : public engine::Behaviour {
public:
    engine::Vec3 _PositonOf1136;
    void start() override;
    static void describe(engine::Fields& f);
};

void registerSceneInputComponents();

}  // namespace assets
