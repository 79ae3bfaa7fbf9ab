/*
 * Opens the main scene layer from a template and turns pointer clicks into picked scene items.
 * Create replaces the layer it made before and calls Init, which files the items by index for
 * GetItem. Click casts a ray through the scene camera and passes the item it hits to the click
 * callback. The last created layer is held in one reference, which Create sets and which onDestroy
 * and the services reset clear.
 */
#include "assets/scenes/main_scene_manager.h"
#include "assets/layer_services.h"

#include "assets/scenes/scene_input.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render/camera.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace assets {

namespace {

// The layer made by the last Create, so a second home-screen opening replaces it.
engine::Ref<MainSceneManager>& lastCreated() {
    static engine::Ref<MainSceneManager> manager;
    return manager;
}

}  // namespace

void registerMainSceneComponents() {
    engine::ComponentTypes::add<MainSceneManager>("MainSceneManager");
}

MainSceneManager* MainSceneManager::Create(const std::string& path) {
    // Checked before the old layer is destroyed, so a path that is no template leaves the current
    // layer standing.
    if (!engine::Resources::isTemplate(path)) return nullptr;
    if (MainSceneManager* old = lastCreated().get()) engine::destroyNow(old->gameObject());
    engine::GameObject* copy = engine::Templates::instantiate(path, nullptr);
    if (!copy) return nullptr;
    engine::Transform& t = copy->transform();
    t.setLocalPosition({0, 0, 0});
    t.setLocalEulerAngles({0, 0, 0});
    t.setLocalScale({1, 1, 1});
    auto* manager = copy->getComponent<MainSceneManager>();
    if (manager) {
        // Runs here and not only in start, so the caller can use GetItem as soon as Create
        // returns.
        manager->Init();
        lastCreated() = manager;
    }
    return manager;
}

void MainSceneManager::Init() {
    // Create and start both call this; the flag lets only the first call gather the items.
    if (_init) return;
    _init = true;
    for (ScenePickUpItem* item : gameObject()->getComponentsInChildren<ScenePickUpItem>(false))
        _itemLst[item->Index()] = item;
}

void MainSceneManager::start() {
    Init();
}

void MainSceneManager::onDestroy() {
    // Cleared only by the layer it refers to, so destroying another one does not lose track of the
    // current layer.
    if (lastCreated().get() == this) lastCreated() = nullptr;
}

ScenePickUpItem* MainSceneManager::GetItem(int index) const {
    auto it = _itemLst.find(index);
    return it == _itemLst.end() ? nullptr : it->second.get();
}

void MainSceneManager::Click(engine::GameObject*) {
    engine::Camera* camera = GetCamera();
    if (!camera) return;
    const engine::Vec2 pointer = engine::Input::current().pointerPosition();
    engine::RaycastHit hit;
    // A ray that hits nothing keeps the current item, while a hit on an object without a pick-up
    // item clears it; the callback runs in neither case.
    if (!engine::Physics::raycast(camera->screenPointToRay(pointer), hit)) return;
    _currentItem = hit.gameObject ? hit.gameObject->getComponent<ScenePickUpItem>() : nullptr;
    if (_currentItem && _clickCall) _clickCall(*_currentItem);
}

engine::Camera* MainSceneManager::GetCamera() const {
    if (engine::Camera* other = GetSceneCamera()) return other;
    return engine::Camera::main();
}

engine::Camera* MainSceneManager::GetSceneCamera() const {
    engine::Camera* main = engine::Camera::main();
    // The UI toolkit's cameras are orthographic and draw the screens, not the scene.
    for (engine::Camera* camera : engine::Camera::allCameras()) {
        // Takes the first perspective camera other than the main one; when there is none,
        // GetCamera falls back to the main camera.
        if (camera != main && !camera->orthographic()) return camera;
    }
    return nullptr;
}

}  // namespace assets

// Back to its default with the rest of the layer (assets::services().reset()).
namespace {
// The constant exists for its initializer, which registers the callback during static
// initialization. The reset only empties the reference and does not destroy the layer.
[[maybe_unused]] const bool kFiledMainSceneManager0 = assets::services().onReset(
    "assets::MainSceneManager last created", [] { assets::lastCreated() = {}; });
}  // namespace
