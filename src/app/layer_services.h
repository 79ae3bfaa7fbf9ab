// The app layer's services object: the player state, the game status and the start-up services.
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
