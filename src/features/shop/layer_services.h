// Files the shop's singletons under the features layer's services object, so the one reset of
// that layer clears them with the other feature caches.
#pragma once

#include "features/base/layer_services.h"

namespace features::shop {

template <typename T>
engine::Services& layerServices(core::LayerOf<T>) {
    return features::base::services();
}

}  // namespace features::shop
