// Base of the game's own screen components: the component's transform and scene object,
// cached, and typed lookup of child components by path with a diagnostic when one is missing.
#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/transform.h"

#include <string>
#include <string_view>

namespace core {

class MonoBase : public engine::Behaviour {
public:
    // The cached transform, fetched again when it is gone.
    engine::Transform* cachedTransform() {
        if (!mTrans) mTrans = &transform();
        return mTrans.get();
    }
    engine::GameObject* cachedGameObject() {
        if (!mGo) mGo = gameObject();
        return mGo.get();
    }

    // The component of type T on the descendant at `path` ("Offset/Label", relative to this
    // object). Null, with an error line, when the descendant or its component is missing.
    template <typename T>
    T* FindChildComp(std::string_view path) {
        engine::Transform* child = cachedTransform()->find(path);
        const std::string& name = cachedGameObject()->name();
        if (!child) {
            engine::Log::error(name + " can not find the 'Transform' at : " + std::string(path));
            return nullptr;
        }
        T* component = child->gameObject()->template getComponent<T>();
        if (!component) {
            engine::Log::error(name + "Can not find the 'Component' at : " + std::string(path));
        }
        return component;
    }

protected:
    engine::Ref<engine::Transform> mTrans;
    engine::Ref<engine::GameObject> mGo;
};

}  // namespace core
