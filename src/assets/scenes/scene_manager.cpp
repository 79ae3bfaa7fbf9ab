#include "assets/scenes/scene_manager.h"

#include <optional>

#include "assets/layer_services.h"
#include "assets/scenes/map_config.h"
#include "engine/game_object.h"
#include "engine/levels.h"
#include "engine/log.h"
#include "engine/safe_call.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace assets {

namespace {

struct SceneState {
    std::string current_scene;
    // The level swap the current scene was placed after: a level loaded by anyone else since
    // (the battle's own scenes) has destroyed it, so asking for it again loads it again.
    std::optional<uint64_t> placedAtSwap;
    uint64_t lastRequest = 0;
    // The loader of the latest request while it runs.
    engine::Ref<SceneManager> loading;
};

SceneState& state() {
    static SceneState s;
    return s;
}

}  // namespace

const std::string& SceneManager::currentScene() {
    return state().current_scene;
}

void SceneManager::resetForTests() {
    state() = SceneState{};
}

void SceneManager::request(const std::string& id, std::function<void()> onLoaded, bool reenter) {
    SceneState& s = state();
    if (!reenter && id == s.current_scene) {
        // The same scene still loading: called back once it is placed, not before.
        if (SceneManager* running = s.loading.get(); running && running->m_id == id) {
            if (onLoaded) running->m_callbacks.push_back(std::move(onLoaded));
            return;
        }
        engine::World* world = engine::World::currentOrNull();
        const bool stands = !s.placedAtSwap || !world ||
                            world->levels().swapCount() == *s.placedAtSwap;
        if (stands) {
            if (onLoaded) engine::safeCall("scene callback of " + id, onLoaded);
            return;
        }
        engine::Log::info("scene " + id + " was cleared by another level load; loading it again");
    }
    s.current_scene = id;
    engine::GameObject* go = engine::GameObject::create(kLoaderName);
    engine::dontDestroyOnLoad(go);
    auto* loader = go->addComponent<SceneManager>();
    loader->m_id = id;
    loader->m_request = ++s.lastRequest;
    if (onLoaded) loader->m_callbacks.push_back(std::move(onLoaded));
    s.loading = engine::Ref<SceneManager>(loader);
    loader->startRoutine([loader] { return loader->load(); }, "scene load");
}

engine::Routine SceneManager::load() {
    co_await world().loadLevelAsync(kEmptyLevel);
    // A newer request took over while the level loaded: its own loader places its scene, so
    // this one places nothing and only answers its requesters.
    const bool latest = m_request == state().lastRequest;
    if (latest) {
        state().placedAtSwap = world().levels().swapCount();
        const std::string path = std::string(SCENE_PERFAB_PATH) + m_id;
        const bool exists = engine::Templates::exists(path);
        engine::Log::debugf("SCENE_PERFAB_PATH = {} sid= {}   obj = {}", SCENE_PERFAB_PATH, m_id,
                           exists ? path : std::string("null"));
        if (engine::GameObject* copy = exists ? engine::Templates::instantiate(path) : nullptr) {
            engine::Log::debug("secne ------ secne name = " + copy->name());
            engine::Transform& t = copy->transform();
            t.setParent(nullptr, false);
            t.setLocalPosition({0, 0, 0});
            t.setLocalRotation(engine::Quat::identity());
            t.setLocalScale({1, 1, 1});
        } else {
            engine::Log::error("No scene template for " + m_id);
        }
        const std::optional<MapConfig> config = MapConfigManager::ReadFile(m_id);
        engine::Log::debug("mapdata -----mapData = " +
                          (config ? config->sceneName : std::string("null")));
        if (config) config->apply();
    }
    finish();
}

void SceneManager::finish() {
    if (state().loading.get() == this) state().loading = {};
    std::vector<std::function<void()>> callbacks = std::move(m_callbacks);
    m_callbacks.clear();
    for (std::function<void()>& callback : callbacks)
        engine::safeCall("scene callback of " + m_id, callback);
    engine::destroy(gameObject());
}

}  // namespace assets

// Back to its defaults with the rest of the layer (assets::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledSceneManager0 = assets::services().onReset(
    "assets::SceneManager", [] { assets::SceneManager::resetForTests(); });
}  // namespace
