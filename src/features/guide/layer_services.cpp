/*
 * Creates the guide layer's services object on first use and never deletes it.
 */
#include "features/guide/layer_services.h"

namespace features::guide {

engine::Services& services() {
    static auto* layer = new engine::Services("guide", 80);
    return *layer;
}

}  // namespace features::guide
