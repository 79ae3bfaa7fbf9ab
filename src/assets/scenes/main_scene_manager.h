// The pick-up layer of the home scene: an object template placed at the scene root after the
// home scene has loaded, carrying one pickable item per team position. The manager indexes the
// items by their position index and turns a tap on the scene into a call with the item hit.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "assets/scenes/scene_input.h"
#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace assets {

// The kind of thing a scene item stands for, and its index (the use data of home items).
struct BaseSceneItemInfo {
    enum class Type : int { Default = 0, Building = 1, Hero = 2 };
    Type type = Type::Default;
    int indexFlag = 0;
};
struct MainSceneItemInfo : BaseSceneItemInfo {};

class MainSceneManager final : public engine::Behaviour {
public:
    using ClickCall = std::function<void(ScenePickUpItem&)>;

    // Places the template at the scene root and collects its items; none when the template is
    // missing or holds no manager. An earlier layer made here is destroyed first, so one tap
    // layer (and one set of colliders) stays.
    static MainSceneManager* Create(const std::string& path);

    void Init();
    ScenePickUpItem* GetItem(int index) const;
    template <typename T>
    T* GetItem(int index) const {
        ScenePickUpItem* item = GetItem(index);
        return item ? item->gameObject()->getComponent<T>() : nullptr;
    }
    ClickCall& OnClick() { return _clickCall; }
    // A tap at the current pointer position: the item hit, if any, goes to the receiver.
    void Click(engine::GameObject* sender);
    ScenePickUpItem* currentItem() const { return _currentItem.get(); }
    // The first enabled camera that is not the main camera; the main camera without another.
    engine::Camera* GetCamera() const;
    // The same, but none when there is no other camera.
    engine::Camera* GetSceneCamera() const;
    size_t itemCount() const { return _itemLst.size(); }

    void start() override;
    void onDestroy() override;
    static void describe(engine::Fields&) {}

private:
    std::map<int, engine::Ref<ScenePickUpItem>> _itemLst;
    ClickCall _clickCall;
    engine::Ref<ScenePickUpItem> _currentItem;
    bool _init = false;
};

void registerMainSceneComponents();

}  // namespace assets
