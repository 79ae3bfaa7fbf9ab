// The features layer's services object: every features/<role> module's managers and installed services (the object lives in features/base, which every feature links).
#pragma once

#include "core/layer_services.h"

namespace features {

engine::Services& services();

// Files this namespace's singletons under this layer.
template <typename T>
engine::Services& layerServices(core::LayerOf<T>) {
    return services();
}

}  // namespace features
