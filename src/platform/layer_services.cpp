/*
 * Builds the layer's services object on first call; it is never destroyed.
 */
#include "platform/layer_services.h"

namespace platform {

engine::Services& services() {
    static auto* layer = new engine::Services("platform", 40);
    return *layer;
}

}  // namespace platform
