// The config layer's services object: the configuration managers, the loaders and the addresses.
#pragma once

#include "core/layer_services.h"

namespace config {

engine::Services& services();

// Files this namespace's singletons under this layer.
template <typename T>
engine::Services& layerServices(core::LayerOf<T>) {
    return services();
}

}  // namespace config
