// The ui/home layer's services object: the dots, the advice checker, the navigation actions and the home screen.
#pragma once

#include "core/layer_services.h"

namespace features::home {

engine::Services& services();

// Files this namespace's singletons under this layer.
template <typename T>
engine::Services& layerServices(core::LayerOf<T>) {
    return services();
}

}  // namespace features::home
