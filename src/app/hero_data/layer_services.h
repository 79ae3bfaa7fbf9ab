// The app layer's services object: the player state, the game status, the start-up services and the data modules' state (the object lives in app/hero_data, the lowest module of the app layer, so the data modules file under it too).
#pragma once

#include "core/layer_services.h"

namespace app {

engine::Services& services();

// Files this namespace's singletons under this layer.
template <typename T>
engine::Services& layerServices(core::LayerOf<T>) {
    return services();
}

}  // namespace app
