/*
 * Creates the home layer's services on first call, never freeing them.
 */
#include "features/home/layer_services.h"

namespace features::home {

engine::Services& services() {
    static auto* layer = new engine::Services("ui/home", 80);
    return *layer;
}

}  // namespace features::home
