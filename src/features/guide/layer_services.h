// The guide layer's services object: the tutorial's state.
#pragma once

#include "core/layer_services.h"

namespace features::guide {

engine::Services& services();

// Files this namespace's singletons under this layer.
template <typename T>
engine::Services& layerServices(core::LayerOf<T>) {
    return services();
}

}  // namespace features::guide
