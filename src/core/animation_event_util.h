// Turns moments of an animation clip into callbacks: each added event is numbered, stored on
// the clip itself (so every later playing of the clip raises it) and routed back here.
#pragma once

#include "core/callback.h"

#include "engine/component.h"

#include <functional>
#include <map>
#include <string_view>
#include <utility>

namespace engine {
class Animation;
}

namespace core {

class AnimationEventUtil : public engine::Behaviour {
public:
    static constexpr std::string_view kReceiverName = "onAnimationEvent";

    // The component beside the animation component, added when there is none.
    static AnimationEventUtil* Get(engine::Animation* anim);

    // Calls `callback` when the clip named `anim` passes `time` (its length when negative),
    // at most one frame before the clip's end. Throws std::runtime_error("animation clip not
    // found") when the object's animation has no such clip; an absent callback adds nothing.
    void AddEvent(std::string_view anim, double time, FCallBack callback);
    // The same for a callback bound to `param`; without a callback nothing at all happens.
    template <typename P>
    void AddEvent(std::string_view anim, double time, std::function<void(P)> callback, P param) {
        if (!callback) return;
        AddEvent(anim, time,
                 [callback = std::move(callback), param = std::move(param)] { callback(param); });
    }

    // Called by the animation when an added event passes.
    void onAnimationEvent(int count);
    void onMessage(std::string_view name, const engine::MessageArg& arg) override;

    int eventCount() const { return mEventCount; }

private:
    int mEventCount = 0;
    std::map<int, FCallBack> mCallbacks;
};

}  // namespace core
