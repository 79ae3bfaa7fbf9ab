// The net layer's services object: the network client, its installed handlers and services.
#pragma once

#include "core/layer_services.h"

namespace net {

engine::Services& services();

// Files this namespace's singletons under this layer.
template <typename T>
engine::Services& layerServices(core::LayerOf<T>) {
    return services();
}

}  // namespace net
