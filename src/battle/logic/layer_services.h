// The battle layer's services object: the fight managers of the logic and the presentation (battle/view files its pieces here too).
#pragma once

#include "core/layer_services.h"

namespace battle {

engine::Services& services();

// Files this namespace's singletons under this layer.
template <typename T>
engine::Services& layerServices(core::LayerOf<T>) {
    return services();
}

}  // namespace battle
