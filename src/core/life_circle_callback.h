// Relays a scene object's life-cycle moments (start, update, late update, enable, disable,
// destroy) to callbacks set by whoever needs them.
#pragma once

#include "engine/component.h"

#include <functional>

namespace engine {
class GameObject;
}

namespace core {

namespace detail {
// Takes the engine's hooks under their own names, so that the relay fields of
// LifeCircleCallback can carry the same names.
class LifeCircleHooks : public engine::Behaviour {
public:
    void start() override { relayStart(); }
    void update() override { relayUpdate(); }
    void lateUpdate() override { relayLateUpdate(); }
    void onEnable() override { relayEnable(); }
    void onDisable() override { relayDisable(); }
    void onDestroy() override { relayDestroy(); }

protected:
    virtual void relayStart() = 0;
    virtual void relayUpdate() = 0;
    virtual void relayLateUpdate() = 0;
    virtual void relayEnable() = 0;
    virtual void relayDisable() = 0;
    virtual void relayDestroy() = 0;
};
}  // namespace detail

class LifeCircleCallback : public detail::LifeCircleHooks {
public:
    using Relay = std::function<void(LifeCircleCallback&)>;

    // The relay component of the object, added when there is none.
    static LifeCircleCallback* Get(engine::GameObject* go);

    // Each is called with the component when set and skipped when not.
    Relay onStart;
    Relay onUpdate;
    Relay onLateUpdate;
    Relay onEnable;
    Relay onDisable;
    Relay onDestroy;

protected:
    void relayStart() override { relay(onStart); }
    void relayUpdate() override { relay(onUpdate); }
    void relayLateUpdate() override { relay(onLateUpdate); }
    void relayEnable() override { relay(onEnable); }
    void relayDisable() override { relay(onDisable); }
    void relayDestroy() override { relay(onDestroy); }

private:
    void relay(const Relay& r) {
        // A copy, so that a relay which replaces itself runs to its end.
        if (!r) return;
        Relay copy = r;
        copy(*this);
    }
};

}  // namespace core
