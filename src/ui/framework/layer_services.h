// The ui layer's services object: the screen manager, toasts, button and tab registries (ui/framework and ui/widgets).
#pragma once

#include "core/layer_services.h"

namespace ui {

engine::Services& services();

// Files this namespace's singletons under this layer.
template <typename T>
engine::Services& layerServices(core::LayerOf<T>) {
    return services();
}

}  // namespace ui
