/*
 * Builds the layer's services object on first call and never deletes it.
 */
#include "config/layer_services.h"

namespace config {

engine::Services& services() {
    static auto* layer = new engine::Services("config", 20);
    return *layer;
}

}  // namespace config
