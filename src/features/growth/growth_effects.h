// Timed copies of UI effects and the result popups' back light, shared by the growth screens.
// A copy is a child of the screen object it plays on, so it goes with that screen.
#pragma once

namespace engine {
class GameObject;
}

namespace features::growth {

// A copy of the UI effect `effectId` under `parent` at its origin, scale 1, no rotation, destroyed
// after `seconds` (0: kept). Null, with nothing placed, when the parent, the effect record or its
// template is missing.
engine::GameObject* playTimedUiEffect(int effectId, engine::GameObject* parent, double seconds);

// The scene effect of the result popups' back light.
inline constexpr int kResultBackLightEffect = 3000005;

// The result popups' back light: scene effect 3000005 under `parent` at (0, 100, 0), scale 1, its
// "BackLight(Clone)" child drawn at render-queue depth 1. Null without the effect.
engine::GameObject* showResultBackLight(engine::GameObject* parent);

}  // namespace features::growth
