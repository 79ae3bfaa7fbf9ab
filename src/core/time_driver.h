// A persistent per-frame driver for services that tick every frame without a scene object of
// their own (the card-draw countdowns). Later modules register hooks; the driver knows none of
// them.
#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/subscription.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace core {

class TimeDriver : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "TimeDriver";

    // The driver, creating the persistent object "TimeDriver" when it is absent or destroyed.
    static TimeDriver* Instance();
    // Nothing; callers use Instance()->Begin() to make sure the driver exists.
    void Begin() {}

    // Calls fn once per frame, in registration order, while the driver exists. Returns an id
    // for removeFrameHook. A hook that throws is logged and the others still run.
    static int addFrameHook(std::string name, std::function<void()> fn);
    // The same hook held as a subscription: it is removed when the subscription goes.
    static engine::Subscription subscribeFrameHook(std::string name, std::function<void()> fn);
    static void removeFrameHook(int id);
    static void clearFrameHooks();
    static int frameHookCount();

    void update() override;

private:
    static engine::Ref<engine::GameObject>& _go();
    static engine::Ref<TimeDriver>& _timer();
};

}  // namespace core
