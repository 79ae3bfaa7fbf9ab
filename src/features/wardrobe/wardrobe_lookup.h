// Small look-ups the wardrobe's screens share: a loaded table (null before the store exists)
// and a descendant object by path.
#pragma once

#include <memory>
#include <string_view>

#include "config/proto_manager.h"
#include "engine/game_object.h"
#include "engine/transform.h"

namespace features::wardrobe {

// The card kind of a small item card (ui::CardCreater::CreateCard's third argument).
inline constexpr int kSmallItemCard = 2;

template <typename T>
std::shared_ptr<T> table() {
    return config::ProtoManager::isInstance() ? config::ProtoManager::Instance().getProto<T>() : nullptr;
}

// The object at `path` below `go`, or null (also for a null `go`).
inline engine::GameObject* child(engine::GameObject* go, std::string_view path) {
    if (!go) return nullptr;
    engine::Transform* t = go->transform().find(path);
    return t ? t->gameObject() : nullptr;
}

}  // namespace features::wardrobe
