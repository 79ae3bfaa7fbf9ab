/*
 * Lets the first object of a name live on and destroys later ones in awake(), by looking the name
 * up in one process-wide list that the layer reset empties.
 */
#include "core/dont_destroy_component.h"

#include "core/layer_services.h"
#include "engine/game_object.h"
#include "engine/world.h"

#include <algorithm>

namespace core {

std::vector<std::string>& DontDestroyComponent::mObjects() {
    static std::vector<std::string> names;
    return names;
}

void DontDestroyComponent::awake() {
    engine::GameObject* go = gameObject();
    auto& names = mObjects();
    if (std::find(names.begin(), names.end(), go->name()) != names.end()) {
        // Returns without adding the name again, so the list holds each name once.
        engine::destroyNow(go);
        return;
    }
    engine::dontDestroyOnLoad(go);
    names.push_back(go->name());
}

}  // namespace core

// Back to its defaults with the rest of the layer (core::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledDontDestroyComponent0 = core::services().onReset(
    "core::DontDestroyComponent names", [] { core::DontDestroyComponent::clearPersistentNames(); });
}  // namespace
