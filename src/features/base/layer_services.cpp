/*
 * Creates the layer's services object on first call and never destroys it.
 */
#include "features/base/layer_services.h"

namespace features::base {

engine::Services& services() {
    static auto* layer = new engine::Services("features", 70);
    return *layer;
}

}  // namespace features::base
