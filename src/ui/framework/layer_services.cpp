/*
 * Creates the services object on the first call and never deletes it, so references stay valid
 * until exit.
 */
#include "ui/framework/layer_services.h"

namespace ui {

engine::Services& services() {
    static auto* layer = new engine::Services("ui", 50);
    return *layer;
}

}  // namespace ui
