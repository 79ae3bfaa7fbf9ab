// Reports which component of type T enters and leaves the trigger volume of its object (dragged
// cards over a slot). It keeps every T inside, so the one still inside stays current when
// another leaves.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics.h"

namespace ui {

template <typename T>
class CollisionDetection : public engine::Behaviour, public engine::TriggerListener {
public:
    using CollisionDelegate = std::function<void(T&)>;

    CollisionDelegate onCollicionEnter;  // the name other code uses
    CollisionDelegate onCollicionExit;

    // The most recent T that is still inside, or null.
    T* Comp() const { return mComp ? mComp.get() : nullptr; }

    void onTriggerEnter(engine::BoxCollider& other) override {
        T* comp = other.gameObject()->getComponent<T>();
        if (!comp) {
            engine::Log::debug("CollisionDetection: '" + other.gameObject()->name() + "' has no " +
                               engine::typeName(typeid(T)));
            return;
        }
        mInside.emplace_back(comp);
        mComp = engine::Ref<T>(comp);
        if (onCollicionEnter) {
            onCollicionEnter(*comp);
        } else {
            engine::Log::debug("CollisionDetection: no enter callback");
        }
    }

    void onTriggerExit(engine::BoxCollider& other) override {
        T* comp = other.gameObject()->getComponent<T>();
        if (!comp) return;
        // The one that left is reported; the latest still inside becomes current.
        std::erase_if(mInside, [comp](const engine::Ref<T>& r) { return !r || r.get() == comp; });
        mComp = mInside.empty() ? engine::Ref<T>() : mInside.back();
        engine::Ref<CollisionDetection> self(this);
        if (onCollicionExit) onCollicionExit(*comp);
    }

private:
    std::vector<engine::Ref<T>> mInside;
    engine::Ref<T> mComp;
};

}  // namespace ui
