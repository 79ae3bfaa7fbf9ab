// The platform layer's services object: the platform bridge's managers and services.
#pragma once

#include "core/layer_services.h"

namespace platform {

engine::Services& services();

// Files this namespace's singletons under this layer.
template <typename T>
engine::Services& layerServices(core::LayerOf<T>) {
    return services();
}

}  // namespace platform
