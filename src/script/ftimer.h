// One-shot timers for code that owns no component: each pending timer is a delay tween on one
// persistent scene object named "FTimer", running in scaled time. A timer bound to an owner is
// dropped when the owner is gone by the time it fires.
#pragma once

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/subscription.h"

#include <cstdint>
#include <functional>

namespace script {

class FTimer {
public:
    using Callback = std::function<void()>;

    // Runs the callback once after `delay` seconds of scaled time, or before returning when
    // the delay is 0 or less. An empty callback is ignored. Makes the persistent object when it
    // is missing, on every call.
    static void addTimer(float delay, Callback callback);
    // The same, bound to an owner through a weak handle: when the owner has been destroyed by
    // the time the timer fires, the callback is dropped unrun.
    static void addTimer(float delay, const engine::Object& owner, Callback callback);
    // The same timer held as a subscription: resetting or dropping it cancels the callback (the
    // delay itself still runs out unseen). `owner`, when given, binds it as above. Empty when
    // the callback ran at once (delay 0 or less), was empty or its owner is already gone.
    [[nodiscard]] static engine::Subscription subscribeTimer(float delay, Callback callback,
                                                             const engine::Object* owner = nullptr);

    // Fires every pending timer at once and gives how many; 0, creating nothing, when the
    // persistent object does not exist. Timers added by the callbacks wait for their time.
    static int32_t Finish();

    // The persistent object, or null while it does not exist.
    static engine::GameObject* gameObject();

private:
    static engine::Subscription add(float delay, Callback callback, const engine::Object* owner,
                                    bool hasOwner);
};

}  // namespace script
