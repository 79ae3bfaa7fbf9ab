// Descendant lookup by name: the first object, in the engine's depth-first order with the root
// first, whose name matches exactly; inactive objects only when asked.
#pragma once

#include <string_view>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace ui {

class TransformUtil {
public:
    static engine::Transform* GetTransformByNameInChildren(engine::Transform* root,
                                                           std::string_view name,
                                                           bool includeInactive = false);
    static engine::GameObject* GetGameObjectByNameInChildren(engine::GameObject* root,
                                                             std::string_view name,
                                                             bool includeInactive = false);
};

}  // namespace ui
