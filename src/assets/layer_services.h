// The assets layer's services object: the loaders, atlases, pools, scenes and audio.
#pragma once

#include "core/layer_services.h"

namespace assets {

engine::Services& services();

// Files this namespace's singletons under this layer.
template <typename T>
engine::Services& layerServices(core::LayerOf<T>) {
    return services();
}

}  // namespace assets
