// The fixed order of one engine frame. Game code counts frames against it, so the order is part
// of the engine's contract and a test pins it.
#pragma once

#include <string_view>

namespace engine {

// One `World::step` runs these phases in this order. In every phase the frame hooks registered
// for it (`World::addFrameHook`) run first, in registration order, then the engine's own work:
//
//   Input        hooks only: injected touches and keys are dispatched here.
//   Start        `start()` of components that exist since before this frame, are active and
//                enabled and have not started; a component created in frame N starts in N + 1.
//   FixedUpdate  hooks and `fixedUpdate()` once per fixed step that fits the accumulated
//                scaled time (zero or more times; `Time::deltaTime()` reads the fixed step).
//   Update       `update()` of started, active and enabled components, in creation order.
//   Routines     web requests are polled (the world's own first hook), then delayed calls
//                (`Behaviour::invoke`) that came due, then routines waiting for a frame count,
//                scaled or real seconds, a predicate or an asynchronous operation.
//   LateUpdate   `lateUpdate()`, same rules as Update.
//   Layout       hooks only: the UI toolkit's layout and geometry pass.
//   EndOfFrame   routines waiting for the end of the frame.
//   Destroy      delayed destroys that came due, then deferred destroys (callbacks, then the
//                memory), then level swaps asked for in an earlier frame.
enum class FramePhase {
    Input,
    Start,
    FixedUpdate,
    Update,
    Routines,
    LateUpdate,
    Layout,
    EndOfFrame,
    Destroy,
};

inline constexpr int kFramePhaseCount = 9;

constexpr std::string_view toString(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input:
            return "Input";
        case FramePhase::Start:
            return "Start";
        case FramePhase::FixedUpdate:
            return "FixedUpdate";
        case FramePhase::Update:
            return "Update";
        case FramePhase::Routines:
            return "Routines";
        case FramePhase::LateUpdate:
            return "LateUpdate";
        case FramePhase::Layout:
            return "Layout";
        case FramePhase::EndOfFrame:
            return "EndOfFrame";
        case FramePhase::Destroy:
            return "Destroy";
    }
    return "?";
}

}  // namespace engine
