// The smithy's attention pulse on a label: scale up to `peak` in `up` seconds, then back to 1
// in `down` seconds.
#pragma once

namespace engine {
class GameObject;
}

namespace features::shop {

void pulseScale(engine::GameObject* go, float peak, float up, float down);

}  // namespace features::shop
