// Calls back once after a delay of scaled game time (so it stands still at time scale 0). One
// pending call per scene object: arming it again restarts the delay with the new callback.
#pragma once

#include "engine/component.h"

#include <functional>

namespace engine {
class GameObject;
}

namespace core {

class DelayCall : public engine::Behaviour {
public:
    using CallbackVoid = std::function<void()>;

    // The object's DelayCall (added when there is none), re-armed for `delay` seconds and
    // enabled. The caller sets `callback` afterwards.
    static DelayCall* Begin(engine::GameObject* go, double delay);

    CallbackVoid callback;

    bool started() const { return mStarted; }
    double delay() const { return mDelay; }

    void start() override { tick(); }
    void update() override { tick(); }
    // Disabled from outside, the call starts its full delay again when enabled.
    void onDisable() override { mStarted = false; }

private:
    void tick();

    bool mStarted = false;
    double mDelay = 0;
    double mStartTime = 0;
    int m_armings = 0;
};

}  // namespace core
