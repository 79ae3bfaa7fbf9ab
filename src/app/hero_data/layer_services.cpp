/*
 * Creates the app layer's services object on first use and leaves it allocated, so no static
 * destructor ends it at exit.
 */
#include "app/hero_data/layer_services.h"

namespace app {

engine::Services& services() {
    static auto* layer = new engine::Services("app", 60);
    return *layer;
}

}  // namespace app
