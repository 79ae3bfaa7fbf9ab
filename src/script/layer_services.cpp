/*
 * Creates the services object on first use and never deletes it.
 */
#include "script/layer_services.h"

namespace script {

engine::Services& services() {
    static auto* layer = new engine::Services("script", 20);
    return *layer;
}

}  // namespace script
