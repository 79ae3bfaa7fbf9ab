// Places a UI effect of the effect table under a parent, at its origin, unscaled and unturned.
#pragma once

namespace engine {
class GameObject;
}

namespace features::home {

// Null when the effect has no record or its template is missing.
engine::GameObject* placeUIEffect(int effectId, engine::GameObject* parent);

}  // namespace features::home
