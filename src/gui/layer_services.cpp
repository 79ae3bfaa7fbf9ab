/*
 * Builds the services object on first use and leaves it allocated.
 */
#include "gui/layer_services.h"

namespace gui {

engine::Services& services() {
    static auto* layer = new engine::Services("gui", 5);
    return *layer;
}

}  // namespace gui
