/*
 * Builds the services object on first call and never deletes it.
 */
#include "assets/layer_services.h"

namespace assets {

engine::Services& services() {
    static auto* layer = new engine::Services("assets", 40);
    return *layer;
}

}  // namespace assets
